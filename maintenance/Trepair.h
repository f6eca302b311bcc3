#pragma once
// The backup and restore window. While it exists the database connection is
// closed, so data.mdb can be copied whole; closing it opens the connection
// again and hands control back to the main window.

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class QScrollArea;

namespace tolvi {

class Tdmfm;

class Trepair : public QWidget {
    Q_OBJECT
public:
    // afterReopen runs once the connection and the table datasets are open
    // again (the main window reloads its list and shows itself).
    explicit Trepair(Tdmfm* dm, QWidget* parent = nullptr, std::function<void()> afterReopen = {});

    void setAfterReopen(std::function<void()> afterReopen) {
        afterReopen_ = std::move(afterReopen);
    }

    // Runs at close, after a successful restore, once the restored file is
    // open and before afterReopen (the login log starts a new row there).
    void setAfterRestore(std::function<void()> afterRestore) {
        afterRestore_ = std::move(afterRestore);
    }

    // Asked before every restore; a restore goes ahead only on true
    // (operators of reduced rights must give the super administrator's
    // password). No guard lets everybody restore.
    void setRestoreGuard(std::function<bool()> guard) { restoreGuard_ = std::move(guard); }

    // The first text of the backup path box: "D:\beifen.mdb" on Windows,
    // elsewhere beifen.mdb in the user's documents folder.
    static QString defaultBackupPath();
    // The first text of the restore path box: the default backup elsewhere
    // than on Windows, where it is "beifen.mdb" of the working directory.
    static QString defaultRestorePath();
    // Empty when path holds a sound database of this program, else why not.
    static QString databaseFileProblem(const QString& path);

    QScrollArea* scrollArea;
    QPushButton* defaultButton;
    QLineEdit* backupPathBox;
    QPushButton* browseButton; // "…": a file-save dialog for the backup path
    QPushButton* backupButton;
    QLineEdit* restorePathBox;
    QPushButton* openBackupButton;
    QPushButton* restoreButton;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void browseButtonClick();
    void backupButtonClick();
    void openBackupButtonClick();
    void restoreButtonClick();
    void reopenDatabase();

    Tdmfm* dm_;
    std::function<void()> afterReopen_;
    std::function<void()> afterRestore_;
    std::function<bool()> restoreGuard_;
    bool restored_ = false;
    QString lastChosenFile_;
    bool connectionClosed_ = false;
};

} // namespace tolvi

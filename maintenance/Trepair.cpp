/*
 * Backs up and restores data.mdb from a small scrolling window. The first show closes the main
 * connection and every dataset under dm, so the file can be copied whole. Backup copies data.mdb
 * to the typed path; restore checks the chosen file with restoreSourceProblem, then copies it over
 * data.mdb and marks the restore. Closing reopens and checks the database, opens two tables and
 * runs the afterRestore and afterReopen callbacks; when that fails, the connection is closed again
 * and the window stays open. The backup path is written to the settings at every change and read
 * back at the first show.
 */
#include "maintenance/Trepair.h"

#include "data/Dm.h"
#include "data/Schema.h"
#include "maintenance/DatabaseCheck.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"
#include "ui/MylibForms.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>

namespace tolvi {
namespace {

// Name of the settings value, under kKeyNembraJxc, that holds the last backup path.
const QString kSaveValue = QStringLiteral("save");
const QString kDataFile = QStringLiteral("data.mdb");
// The content is 33 + 104 + 144 = 281 high, while the window and the scroll area are 137 high, so
// the restore section is reached by scrolling.
constexpr int kWidth = 345;
constexpr int kTitleHeight = 33;
constexpr int kBackupHeight = 104;
constexpr int kRestoreHeight = 144;

// Autodefault lets Enter press the focused button.
QPushButton* button(const QString& caption, QWidget* parent, const QRect& geometry) {
    auto* b = new QPushButton(caption, parent);
    b->setAccessibleName(caption);
    b->setAutoDefault(true);
    b->setGeometry(geometry);
    return b;
}

QLabel* label(const QString& text, QWidget* parent, const QRect& geometry) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}

// The old default on every system; elsewhere than on Windows it names a file
// "D:\beifen.mdb" in the working directory, so it stands for the default.
const QString kWindowsDefault = QStringLiteral("D:\\beifen.mdb");

// A typed path with "~" at its start means the home folder, as in a shell.
QString expandedPath(const QString& typed) {
    // Only "~" on its own, or "~" followed by a slash or a backslash, expands. For example
    // "~/b.mdb" becomes the home folder plus "/b.mdb", while "~x" stays unchanged.
    if (typed == QLatin1String("~"))
        return QDir::homePath();
    if (typed.startsWith(QLatin1String("~/")) || typed.startsWith(QLatin1String("~\\")))
        return QDir::homePath() + QLatin1Char('/') + typed.mid(2);
    return typed;
}

// On failure, the reason is added on a new line only when it is not empty.
void reportCopy(QWidget* parent, bool ok, const QString& success, const QString& failure,
                const QString& why) {
    if (ok)
        platform().information(parent, success);
    else
        platform().warning(parent, why.isEmpty() ? failure : failure + QLatin1Char('\n') + why);
}

} // namespace

// Because of WA_DeleteOnClose the window is freed once a close is accepted; an ignored close keeps
// it, and its state, alive.
Trepair::Trepair(Tdmfm* dm, QWidget* parent, std::function<void()> afterReopen)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), dm_(dm),
      afterReopen_(std::move(afterReopen)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("数据库备份"));
    setAccessibleName(windowTitle());

    // The content is taller than the window: the restore section below the
    // backup section is reached with the vertical scroll bar.
    scrollArea = new QScrollArea(this);
    scrollArea->setGeometry(0, 0, kWidth, 137);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With a resizable widget, the content follows the area's width, and its minimum height forces
    // the vertical scroll bar.
    scrollArea->setWidgetResizable(true);
    auto* content = new QWidget;
    content->setMinimumHeight(kTitleHeight + kBackupHeight + kRestoreHeight);
    scrollArea->setWidget(content);

    auto* title =
        label(QStringLiteral("数据库维护备份"), content, QRect(0, 0, kWidth, kTitleHeight));
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    title->setStyleSheet(QStringLiteral(
        "background-color: #2f5f9f; color: white; font-weight: bold; font-size: 15px;"));

    auto* backup = new QFrame(content);
    backup->setGeometry(0, kTitleHeight, kWidth, kBackupHeight);
    auto* caption = label(QStringLiteral("备份数据的目录:"), backup, QRect(12, 8, 200, 18));
    defaultButton = button(QStringLiteral("默认"), backup, QRect(270, 6, 40, 20));
    defaultButton->setFlat(true);
    defaultButton->setCursor(Qt::PointingHandCursor);
    defaultButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: #0000ee; text-decoration: underline; border: none; }"));
    backupPathBox = new QLineEdit(defaultBackupPath(), backup);
    backupPathBox->setGeometry(12, 28, 272, 22);
    caption->setBuddy(backupPathBox);
    backupPathBox->setAccessibleName(caption->text());
    browseButton = button(QStringLiteral("…"), backup, QRect(288, 28, 24, 22));
    browseButton->setToolTip(QStringLiteral("选择备份文件的位置"));
    browseButton->setAccessibleDescription(browseButton->toolTip());
    backupButton = button(QStringLiteral("备份数据库"), backup, QRect(112, 54, 100, 25));
    label(QStringLiteral("温馨提示：定期备份数据，维护数据安全！"), backup, QRect(12, 82, 300, 18))
        ->setStyleSheet(QStringLiteral("color: #006000;"));

    auto* restore = new QFrame(content);
    restore->setGeometry(0, kTitleHeight + kBackupHeight, kWidth, kRestoreHeight);
    restore->setFrameShape(QFrame::StyledPanel);
    restorePathBox = new QLineEdit(defaultRestorePath(), restore);
    restorePathBox->setGeometry(12, 10, 204, 22);
    restorePathBox->setAccessibleName(QStringLiteral("备份文件"));
    openBackupButton = button(QStringLiteral("打开备份文件"), restore, QRect(222, 9, 92, 24));
    restoreButton = button(QStringLiteral("恢复数据库"), restore, QRect(112, 40, 100, 25));
    auto* warning =
        label(QStringLiteral("警告：恢复数据库功能，只有当目前使用的数据库损坏或丢失时"
                             "才使用，否则旧数据库会覆盖当前的最新数据库，造成信息丢失。"),
              restore, QRect(12, 72, 302, 64));
    warning->setWordWrap(true);
    warning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    warning->setStyleSheet(QStringLiteral("color: #c00000;"));

    setFixedSize(kWidth, 137);

    // setText from the default button or from the first show also fires this handler, so those
    // paths are saved as well.
    connect(backupPathBox, &QLineEdit::textChanged, this,
            [](const QString& text) { SettingsStore::write(kKeyNembraJxc, kSaveValue, text); });
    connect(defaultButton, &QPushButton::clicked, this,
            [this] { backupPathBox->setText(defaultBackupPath()); });
    connect(browseButton, &QPushButton::clicked, this, &Trepair::browseButtonClick);
    connect(backupButton, &QPushButton::clicked, this, &Trepair::backupButtonClick);
    connect(openBackupButton, &QPushButton::clicked, this, &Trepair::openBackupButtonClick);
    connect(restoreButton, &QPushButton::clicked, this, &Trepair::restoreButtonClick);
}

QString Trepair::defaultBackupPath() {
#ifdef Q_OS_WIN
    return kWindowsDefault;
#else
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("beifen.mdb"));
#endif
}

QString Trepair::defaultRestorePath() {
#ifdef Q_OS_WIN
    return QStringLiteral("beifen.mdb");
#else
    return defaultBackupPath();
#endif
}

QString Trepair::databaseFileProblem(const QString& path) {
    return restoreSourceProblem(path);
}

namespace {
// A null dm does nothing. Every Dataset child of dm is closed, not only the tables that
// reopenDatabase opens again.
void closeConnection(Tdmfm* dm) {
    if (dm) {
        dm->ADOConnection1->close();
        // Rows read through the closed connection are no longer current.
        for (db::Dataset* d : dm->findChildren<db::Dataset*>())
            d->close();
    }
}
} // namespace

void Trepair::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The flag makes only the first show close the connection; later shows skip this step until an
    // accepted close clears it.
    if (connectionClosed_)
        return;
    connectionClosed_ = true;
    closeConnection(dm_);
    const QString saved = SettingsStore::read(kKeyNembraJxc, kSaveValue);
    // A saved "D:\beifen.mdb" is kept only where it is the default, that is on Windows. Elsewhere
    // it would be a relative file name, so the platform default stays in the box.
    if (!saved.isEmpty() && (saved != kWindowsDefault || saved == defaultBackupPath()))
        backupPathBox->setText(saved);
}

void Trepair::closeEvent(QCloseEvent* event) {
    // back is false when the reopen sequence does not complete. afterRestore runs before
    // afterReopen, and only after a restore.
    const bool back = runCommand(this, [this] {
        reopenDatabase();
        if (restored_ && afterRestore_)
            afterRestore_();
        restored_ = false; // once per restored file, even if a later step fails
        if (afterReopen_)
            afterReopen_();
    });
    if (!back) {
        // Whatever failed, the main window cannot work on this file: close
        // the connection again and stay, so that a valid copy can be
        // restored (the next close opens the file anew).
        closeConnection(dm_);
        event->ignore();
        return;
    }
    // Cleared so that a later show closes the connection again.
    connectionClosed_ = false;
    QWidget::closeEvent(event);
}

// A schema mismatch throws a DbError naming the file, which makes closeEvent keep the window open.
// ADOTable5 and ADOTable2 are opened only after the check passes. A null dm skips everything.
void Trepair::reopenDatabase() {
    Tdmfm* dm = dm_;
    if (!dm)
        return;
    dm->reopen();
    const QString why = schemaProblem(*dm->ADOConnection1);
    if (!why.isEmpty())
        throw db::DbError(QStringLiteral("数据库文件“%1”不能使用：%2")
                              .arg(QDir::toNativeSeparators(dm->ADOConnection1->path()), why));
    dm->ADOTable5->open();
    dm->ADOTable2->open();
}

void Trepair::browseButtonClick() {
    const QString chosen = platform().saveFileName(
        this, QStringLiteral("选择备份文件"), expandedPath(backupPathBox->text()),
        QStringLiteral("数据库文件 (*.mdb);;所有文件 (*)"), QStringLiteral("mdb"));
    if (!chosen.isEmpty())
        backupPathBox->setText(QDir::toNativeSeparators(chosen));
}

// A directory gets data.mdb inside it. Folders are created only for the default path; any other
// missing folder fails the copy and is reported. The source is the relative name data.mdb.
void Trepair::backupButtonClick() {
    QString target = expandedPath(backupPathBox->text());
    if (QFileInfo(target).isDir())
        target = QDir(target).filePath(kDataFile);
    // A system without a documents folder yet gets one for the default.
    if (target == defaultBackupPath())
        QDir().mkpath(QFileInfo(target).absolutePath());
    QString why;
    const bool ok = platform().copyFile(this, kDataFile, target, &why);
    reportCopy(this, ok, QStringLiteral("数据库备份成功！"), QStringLiteral("数据库备份失败！"),
               why);
}

// A cancelled dialog keeps the previously chosen file, and the box is set either way. So
// cancelling replaces typed text with the last file chosen, or with an empty text if none was
// chosen yet.
void Trepair::openBackupButtonClick() {
    const QString chosen =
        platform().openFileName(this, QStringLiteral("打开备份文件"), QString(), QString());
    if (!chosen.isEmpty())
        lastChosenFile_ = chosen;
    restorePathBox->setText(lastChosenFile_);
}

// The order is guard, then existence, then the database check, then the copy. why carries the
// reason from whichever of the check or the copy failed. restored_ makes the next close run
// afterRestore.
void Trepair::restoreButtonClick() {
    if (restoreGuard_ && !restoreGuard_())
        return;
    const QString source = expandedPath(restorePathBox->text());
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        platform().information(this, QStringLiteral("备份数据库没找到!"));
        return;
    }
    // Only a file that opens as this program's database may replace the live
    // one; the copy is written beside data.mdb and renamed over it.
    QString why = databaseFileProblem(source);
    const bool ok = why.isEmpty() && platform().copyFile(this, source, kDataFile, &why);
    if (ok)
        restored_ = true;
    reportCopy(this, ok, QStringLiteral("数据库恢复成功！"), QStringLiteral("数据库恢复失败！"),
               why);
}

} // namespace tolvi

#pragma once
// The main window: shipment list, command area with quick query, toolbar and
// print buttons, status bar, floating panels, success tip and timers.

#include "app/Command.h"
#include "operators/LoginHost.h"
#include "operators/OperatorSession.h"
#include "waybill/PrintRuns.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class QToolButton;

namespace tolvi {

class EntryPanel;
class QuickQueryPanel;
class SenderPanel;
class ShipmentList;
class Tdmfm;
class Tloginfm;
struct WaybillForms;

class TMainForm : public QWidget, public LoginHost {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The data module and the login are made after the window (start-up
    // order); the window does no database work before its first show.
    void setDataModule(Tdmfm* dm);
    void setLoginWindow(Tloginfm* login) { login_ = login; }
    // The logged-in operator and the rights, for the windows this one opens.
    OperatorSession& operatorSession() { return session_; }

    void showSuccessTip(const QString& text);

    // At most one window of type W exists: brings it up, or creates one
    // owned by the main window with make().
    template <typename W> W* openSingleWindow(const std::function<W*(QWidget*)>& make) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<W*>(w)) {
                bringUp(found);
                return found;
            }
        }
        W* created = make(this);
        created->setAttribute(Qt::WA_DeleteOnClose);
        placeOverMainWindow(created);
        created->show();
        return created;
    }
    // Centres a new top-level window over this one, inside the screen.
    void placeOverMainWindow(QWidget* window) const;

    // LoginHost
    void showAllRecords() override;
    void closeMainWindow() override;
    void operatorLoggedIn(const QString& userName) override;
    void setSessionId(int id) override { sessionId_ = id; }
    int sessionId() const { return sessionId_; }

    // The steps of the first show (also run by the first showEvent).
    void firstShow();
    void refillEmptyDates();

    ShipmentList* shipmentList() const { return list_; }
    EntryPanel* entryPanel() const { return entry_; }
    SenderPanel* senderPanel() const { return sender_; }
    QuickQueryPanel* quickQuery() const { return quickQuery_; }
    QLabel* successTip() const { return tip_; }
    QLabel* statusPanel(int index) const { return status_[index]; }
    QWidget* statusBarWidget() const { return statusBar_; }
    QMenu* listMenu() const { return listMenu_; }
    QToolBar* toolBar() const { return toolBar_; }
    QTimer* timer1() const { return timer1_; }
    QTimer* timer2() const { return timer2_; }
    QAction* action(const QString& caption) const;
    // Extra date field that Timer 1 keeps filled (the sales panel's), for as
    // long as owner lives.
    void addRefilledDateField(const QObject* owner, std::function<bool()> isEmpty,
                              std::function<void()> refill);

    // Commands that later parts of the program plug in.
    struct Commands {
        Command importOrders, optimiseImportedData, optimiseRecipientAddresses;
        Command networkPoints, backup, changePassword, userAdministration;
        Command upgrade, about, exportList, printList;
        Command firstShowSales, restoreSkin;
    };
    Commands& commands() { return commands_; }
    QMenu* settingsMenu() const { return settingsMenu_; }
    // The waybill reports this window prints with.
    WaybillForms& waybillForms() const { return *forms_; }
    // One more captioned toolbar button that opens menu.
    QAction* addToolMenu(const QString& caption, const QString& glyph, const QColor& colour,
                         const QString& hint, QMenu* menu);
    // Panels that the list commands hide with the entry panel.
    void addHiddenByListCommands(QWidget* panel);
    QMenu* supportMenu() const { return supportMenu_; }
    QMenu* importMenu() const { return importMenu_; }
    QPushButton* singlePrintButton() const { return singlePrint_; }
    QPushButton* batchPrintButton() const { return batchPrint_; }
    QMenu* singlePrintMenu() const { return singlePrintMenu_; }
    QMenu* batchPrintMenu() const { return batchPrintMenu_; }
    SenderTexts senderTexts() const;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildListMenu();
    void buildStatusBar();
    void buildPrintMenus();
    void applyRights(bool restricted);
    void bringUp(QWidget* w);
    void showLogin();
    void run(const std::function<void()>& command);
    void buildWaybillNumberEntries();

    OperatorSession session_;
    Tdmfm* dm_ = nullptr;
    Tloginfm* login_ = nullptr;
    int sessionId_ = 0;
    bool firstShown_ = false;
    bool loginShowing_ = false;
    Commands commands_;
    std::unique_ptr<WaybillForms> forms_;

    QWidget* listArea_;
    ShipmentList* list_ = nullptr;
    QuickQueryPanel* quickQuery_;
    EntryPanel* entry_ = nullptr;
    SenderPanel* sender_ = nullptr;
    QWidget* commandArea_;
    QToolBar* toolBar_;
    QMenu* importMenu_;
    QMenu* settingsMenu_;
    QMenu* supportMenu_;
    QMenu* listMenu_ = nullptr;
    QPushButton* singlePrint_;
    QPushButton* batchPrint_;
    QMenu* singlePrintMenu_ = nullptr;
    QMenu* batchPrintMenu_ = nullptr;
    QWidget* statusBar_;
    QLabel* status_[4];
    QLabel* tip_;
    QTimer* timer1_;
    QTimer* timer2_;
    struct RefilledDate {
        QPointer<const QObject> owner;
        std::function<bool()> isEmpty;
        std::function<void()> refill;
    };
    QList<RefilledDate> refilledDates_;
    QList<QPointer<QWidget>> hiddenByList_;
};

} // namespace tolvi

/*
 * Creates the feature windows that the main window does not build itself, and wires them into it:
 * the sales panel, detail and summary windows behind a toolbar menu, the about box, the
 * network-point window, the upgrade checker, the skin engine and the import window. Most features
 * are handed over as Command values stored in main.commands(). Each Command is tied to the object
 * that carries it out, so a destroyed window leaves an empty command that the main window skips.
 * Other features are added as list pop-up actions or settings menu entries. These functions need
 * the list, the list menu and the settings menu to exist, so setDataModule must have run first.
 */
#include "app/AboutBox.h"
#include "app/Form2.h"
#include "app/MainForm.h"
#include "app/Startup.h"
#include "app/SupportInfo.h"
#include "data/Dm.h"
#include "export/ExportGridToExcel.h"
#include "export/GridPrint.h"
#include "grid/DataGrid.h"
#include "import/ImportCleanup.h"
#include "import/Texcell.h"
#include "import/WorkbookLoader.h"
#include "maintenance/Trepair.h"
#include "operators/AdminPasswordDialog.h"
#include "operators/OperatorSession.h"
#include "operators/Tchangepassfm.h"
#include "operators/Tuserglfm.h"
#include "sales/Form1.h"
#include "sales/Form22.h"
#include "sales/PosSlipPanel.h"
#include "sales/SalesPanel.h"
#include "sales/StockInCommand.h"
#include "sales/StockSettings.h"
#include "sales/Txstj.h"
#include "shipments/EntryPanel.h"
#include "shipments/SenderPanel.h"
#include "shipments/ShipmentList.h"
#include "skin/SkinEngine.h"
#include "skin/SkinSettings.h"
#include "ui/MylibForms.h"
#include "upgrade/AutoUpgrade.h"
#include "waybill/CalibrationWindow.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace tolvi {

namespace {

// The sales side: its entry panel on the main window, the summary window,
// and the toolbar button "销售管理" that opens them.
void installSalesWindows(TMainForm& main, Tdmfm& dm) {
    OperatorSession* session = &main.operatorSession();
    // Every window here is a child of main, so destroying main deletes them. Each stays hidden
    // until a command shows it.
    auto* panel = new SalesPanel(&dm, &main);
    panel->move(150, 100);
    panel->hide();
    auto* stock = new StockSettings(&main);
    auto* summary = new TForm1(&dm, &main);
    summary->setWindowFlag(Qt::Window);
    summary->hide();
    auto* detail = new Txstj(&dm, &main);
    detail->hide();
    auto* slip = new Tform22(&main);
    detail->setCustomerBox(panel->customerBox());
    detail->setOnClosed([&main] { main.showAllRecords(); });
    // The inputs are gathered when a slip is printed, not at install time. The slip therefore uses
    // the operator who is logged in then, and the detail window's current customer and rows.
    detail->setSalesSlipPrinter([detail, slip, session, &dm] {
        SalesSlipInputs inputs;
        inputs.customerNumber = detail->customerNumberEdit()->text();
        inputs.details = dm.ADOQuery13;
        inputs.companyName = detail->companyName();
        inputs.addressLine = detail->addressLine();
        inputs.amountFooter = detail->grid()->footerDisplayText(6);
        inputs.operatorName = session->userName;
        slip->printSalesSlip(inputs, detail);
    });
    // Lambdas that reach a second window besides their context guard it.
    const QPointer<SalesPanel> guardedPanel = panel;
    const QPointer<Txstj> guardedDetail = detail;
    const QPointer<TForm1> guardedSummary = summary;
    // detail is captured without a guard because showDetail runs only from the detail menu action,
    // whose context is detail. The panel is a separate window and may already be gone, so it is
    // guarded.
    auto showDetail = [detail, guardedPanel, session, &main] {
        detail->setOperatorName(session->userName);
        // exec blocks until the detail dialog closes. After that, the sales panel and the main
        // entry panel are hidden.
        detail->exec();
        if (guardedPanel)
            guardedPanel->hide();
        main.entryPanel()->hide();
    };

    // Each receiver is the connection's context: a closed window stops listening.
    QObject::connect(panel, &SalesPanel::listReloadRequested, &main, &TMainForm::showAllRecords);
    QObject::connect(panel, &SalesPanel::successTip, &main, &TMainForm::showSuccessTip);
    QObject::connect(panel, &SalesPanel::summaryRefreshRequested, summary, [summary] {
        // Only a visible summary is refreshed, so a hidden summary is not rerun on every sale.
        if (summary->isVisible())
            summary->runSummary();
    });
    QObject::connect(panel, &SalesPanel::recordModifyDisabled, &main,
                     [&main] { main.entryPanel()->modifyButton()->setEnabled(false); });
    QObject::connect(panel, &SalesPanel::slipLineAdded, detail, [detail](const SlipItem& item) {
        // Copies the panel's SlipItem into the detail window's own line type, field by field, in
        // this order: code, name, model, quantity, unit price, amount.
        detail->addSaleToSlip(
            {item.code, item.name, item.model, item.quantity, item.unitPrice, item.amount});
    });
    QObject::connect(panel, &SalesPanel::slipCustomerChosen, detail, &Txstj::setSlipCustomer);
    QObject::connect(panel, &SalesPanel::thisMonthRequested, detail, &Txstj::runThisMonth);
    // A registered panel is hidden when the list asks the entry panel to hide, and when the
    // network-point toolbar button is pressed.
    main.addHiddenByListCommands(panel);
    // Main's half-second timer calls the check. The panel's date is refilled with today only while
    // its sale date is empty.
    main.addRefilledDateField(
        panel, [panel] { return panel->saleDateIsEmpty(); },
        [panel] { panel->setSaleDateToToday(); });

    // Used as a slot and also called once directly below. The summary therefore starts with the
    // current rights and then follows every later change.
    const auto summaryRights = [summary, session](bool restricted) {
        summary->setRestricted(restricted);
        summary->setOperatorName(session->userName);
    };
    QObject::connect(session, &OperatorSession::restrictedChanged, panel,
                     &SalesPanel::setSaleDateReadOnly);
    QObject::connect(session, &OperatorSession::restrictedChanged, detail, &Txstj::setRestricted);
    QObject::connect(session, &OperatorSession::restrictedChanged, summary, summaryRights);
    // The restrictedChanged connections fire only when the state changes, so each window is given
    // the current state here.
    panel->setSaleDateReadOnly(session->isRestricted());
    detail->setRestricted(session->isRestricted());
    summaryRights(session->isRestricted());

    // Any firstShowSales installed earlier is kept and runs in the middle of the new command. It
    // comes after the detail window restores its columns and runs this month, and before today's
    // date and the stock settings are set.
    auto previous = main.commands().firstShowSales;
    // The command is tied to panel. If the panel is destroyed, the command becomes empty and
    // TMainForm::firstShow skips it.
    main.commands().firstShowSales = Command(panel, [panel, stock, previous, guardedDetail] {
        panel->loadCustomerNumber();
        if (guardedDetail) {
            guardedDetail->restoreColumnChoices();
            guardedDetail->runThisMonth();
        }
        if (previous)
            previous();
        panel->setSaleDateToToday();
        stock->restore();
    });

    // The list's pop-up menu: sell the goods of the current record.
    QAction* sell = new QAction(QStringLiteral("销售此商品..."), &main);
    sell->setObjectName(QStringLiteral("popupSell"));
    QObject::connect(sell, &QAction::triggered, panel, [panel, &main] {
        runCommand(&main, [panel] {
            // The panel is raised only when openForGoodsRecord reports that it opened for the
            // current record.
            if (panel->openForGoodsRecord())
                panel->raise();
        });
    });
    // Stock received for the current record; an open sale of it sees the new stock.
    const auto stockIn = [panel, guardedSummary, &main, &dm] {
        runCommand(&main, [panel, guardedSummary, &main, &dm] {
            StockInHooks h;
            h.showAllRecords = [&main] { main.showAllRecords(); };
            h.refreshSummary = [guardedSummary] {
                if (guardedSummary && guardedSummary->isVisible())
                    guardedSummary->runSummary();
            };
            h.showSuccessTip = [&main](const QString& t) { main.showSuccessTip(t); };
            const qint64 rowid = stockInCurrentRecord(&main, &dm, h);
            if (rowid != 0 && panel->isVisible() && panel->bookedRowid() == rowid)
                panel->setGoodsValues(SalesPanel::goodsRecordOfCurrentRow(&dm), rowid);
        });
    };
    QAction* stockInEntry = new QAction(QStringLiteral("商品入库..."), &main);
    stockInEntry->setObjectName(QStringLiteral("popupStockIn"));
    QObject::connect(stockInEntry, &QAction::triggered, panel, stockIn);
    // Both actions go in just before the separator that buildListMenu named. If that separator is
    // not found, anchor is null and Qt appends the actions at the end instead.
    QAction* anchor = main.listMenu()->findChild<QAction*>(QStringLiteral("popupGoodsSeparator"));
    main.listMenu()->insertActions(anchor, {sell, stockInEntry});

    // addToolMenu below makes this menu the instant pop-up of the new toolbar button.
    auto* menu = new QMenu(&main);
    QObject::connect(menu->addAction(QStringLiteral("商品入库...")), &QAction::triggered, panel,
                     stockIn);
    QObject::connect(
        menu->addAction(QStringLiteral("商品销售")), &QAction::triggered, panel,
        [panel, &main] { runCommand(&main, [panel] { panel->openForGoodsRecord(); }); });
    QObject::connect(menu->addAction(QStringLiteral("销售明细")), &QAction::triggered, detail,
                     [showDetail, &main] { runCommand(&main, showDetail); });
    QObject::connect(menu->addAction(QStringLiteral("汇总统计")), &QAction::triggered, summary,
                     [summary, session, &main] {
                         // The operator name is refreshed each time the summary opens, since the
                         // operator can change after install. The window opens modeless, centred
                         // over main.
                         summary->setOperatorName(session->userName);
                         summary->centreOver(&main);
                         summary->show();
                         summary->raise();
                     });
    main.addToolMenu(QStringLiteral("销售管理"), QStringLiteral("售"), QColor(170, 60, 60),
                     QStringLiteral("商品入库、商品销售、销售明细和汇总统计"), menu);
}

} // namespace

void installFeatureWindows(TMainForm& main, Tdmfm& dm) {
    OperatorSession* session = &main.operatorSession();
    installWorkbookLoader();
    // The import window reloads the main list through this callback after it has imported.
    auto* importWindow = new Texcell([&main] { main.showAllRecords(); }, &main);
    importWindow->hide();

    auto* about = new TAboutBox(&main);
    auto* networkPoints = new TForm2(&main);
    networkPoints->setWindowFlag(Qt::Window);
    networkPoints->hide();
    // The checker is given the same "2.1" version string that appears in the main window's title.
    auto* upgrade =
        new AutoUpgrade(QUrl(support::kUpgradeInfoAddress), QStringLiteral("2.1"), &main);

    auto& c = main.commands();
    // The toolbar's built-in buttons already exist, so the sales button is added after them.
    installSalesWindows(main, dm);
    c.about = Command(about, [about] { about->exec(); });
    c.networkPoints = Command(networkPoints, [networkPoints] {
        networkPoints->show();
        networkPoints->raise();
        networkPoints->activateWindow();
    });
    c.upgrade = Command(upgrade, [upgrade, &main] { upgrade->checkNow(&main); });
    // Backup is tied to main itself, so it stays available for main's whole life. Main is hidden
    // while the repair window is up. That window's close callback reloads the list and shows main
    // again.
    c.backup = Command(&main, [&main, &dm, session] {
        main.openSingleWindow<Trepair>([&main, &dm, session](QWidget* p) {
            auto* window = new Trepair(&dm, p, [&main] {
                main.showAllRecords();
                main.show();
            });
            // The session's row belongs to the replaced file: the restored
            // one gets a row of its own, which the close then stamps.
            window->setAfterRestore([&main, &dm, session] {
                if (session->loggedIn)
                    main.setSessionId(writeSessionRow(*session, dm.ADOQuery1));
            });
            // A restore goes ahead only for a super administrator session, or after the
            // administrator password is confirmed in a dialog over the repair window.
            window->setRestoreGuard([window, session] {
                return session->isSuperAdministrator() ||
                       AdminPasswordDialog::confirm(window, QStringLiteral("恢复数据库"),
                                                    QStringLiteral("data.mdb"));
            });
            return window;
        });
        main.hide();
    });
    // The look at this moment is the built-in skin.
    auto* skins = new SkinEngine(&main);
    QMenu* skinMenu = createSkinMenu(*skins, &main);
    skinMenu->setTitle(QStringLiteral("皮肤界面"));
    main.settingsMenu()->addMenu(skinMenu);
    main.settingsMenu()->addSeparator();
    QObject::connect(main.settingsMenu()->addAction(QStringLiteral("打印校准")),
                     &QAction::triggered, &main,
                     [&main] { runCommand(&main, [&main] { showCalibrationWindow(&main); }); });
    // firstShow calls this command once, after the tables are opened, to restore the skin.
    c.restoreSkin = Command(skins, [skins] { restoreSkin(*skins); });
    c.importOrders = Command(importWindow, [importWindow] { importWindow->exec(); });
    // Both optimisations work on dm.ADOQuery15, the same dataset the main window prints and fills
    // from, and reload the list when they finish. The imported-data pass also takes the sender
    // panel's default courier.
    c.optimiseImportedData = Command(&main, [&main, &dm] {
        optimiseImportedData(dm.ADOQuery15, main.senderPanel()->defaultCourier(),
                             [&main] { main.showAllRecords(); });
    });
    c.optimiseRecipientAddresses = Command(&main, [&main, &dm] {
        optimiseRecipientAddresses(dm.ADOQuery15, [&main] { main.showAllRecords(); });
    });
    c.exportList = Command(&main, [&main, session] {
        exportGridToExcel(main.shipmentList()->grid(), QStringLiteral("快递单打印清单"),
                          session->userName, &main);
    });
    c.printList = Command(&main, [&main, session] {
        printGridList(main.shipmentList()->grid(), QStringLiteral("快 递 单 打 印 清 单"),
                      session->userName, QStringLiteral("%[Today1]"), &main);
    });
    c.changePassword = Command(&main, [&main, &dm] {
        // The password and user windows are built on demand by a factory that openSingleWindow
        // calls with the parent to use.
        main.openSingleWindow<Tchangepassfm>(
            [&dm](QWidget* p) { return new Tchangepassfm(&dm, p); });
    });
    c.userAdministration = Command(&main, [&main, &dm] {
        main.openSingleWindow<Tuserglfm>([&dm](QWidget* p) { return new Tuserglfm(&dm, p); });
    });
}

} // namespace tolvi

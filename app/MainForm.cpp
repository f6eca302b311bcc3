/*
 * Implements the main window: a list area on top, a command area holding the quick query panel, a
 * toolbar and two picture print buttons, and a status bar. resizeEvent positions all three by
 * hand. The constructor builds only the parts that need no data. setDataModule then creates the
 * shipment list, the entry and sender panels, the list pop-up menu and the print menus, and it
 * must run before feature installation and before the window is shown. Features plug in through
 * the Commands struct, whose empty entries are skipped, and through addToolMenu,
 * addHiddenByListCommands and addRefilledDateField. The first show restores the list, opens the
 * tables and runs the feature start-up commands. Activating the window without a session opens the
 * login, and closing stamps the session row and quits.
 */
#include "app/MainForm.h"

#include "app/SupportInfo.h"
#include "data/Dm.h"
#include "data/Mylib.h"
#include "export/ShipConfirmation.h"
#include "grid/DataGrid.h"
#include "operators/OperatorSession.h"
#include "operators/Tloginfm.h"
#include "platform/Icons.h"
#include "platform/Platform.h"
#include "shipments/EntryPanel.h"
#include "shipments/QuickQueryPanel.h"
#include "shipments/SenderPanel.h"
#include "shipments/ShipmentList.h"
#include "ui/MylibForms.h"
#include "waybill/CourierMenu.h"
#include "waybill/FillWaybillNumbers.h"
#include "waybill/PrintRuns.h"
#include "waybill/ScanWaybillNumbers.h"
#include "waybill/WaybillForms.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

namespace tolvi {
namespace {

// The fixed client size. The window can grow but cannot shrink below it.
constexpr int kClientWidth = 1058;
constexpr int kClientHeight = 636;
// Heights of the command area and the status bar. resizeEvent gives the list whatever height
// remains.
constexpr int kCommandHeight = 141;
constexpr int kStatusHeight = 22;
const QColor kHintColour(255, 194, 134);

} // namespace

// forms_ holds the waybill forms that the print menus and the sender panel share.
TMainForm::TMainForm(QWidget* parent) : QWidget(parent), forms_(std::make_unique<WaybillForms>()) {
    setWindowTitle(QStringLiteral("Tolvi快递单打印软件 V2.1"));
    setAccessibleName(windowTitle());
    setObjectName(QStringLiteral("MainForm"));
    resize(kClientWidth, kClientHeight);
    setMinimumSize(kClientWidth, kClientHeight);

    listArea_ = new QWidget(this);
    listArea_->setObjectName(QStringLiteral("listArea"));

    commandArea_ = new QWidget(this);
    quickQuery_ = new QuickQueryPanel(commandArea_);
    quickQuery_->move(4, 6);

    buildToolBar();

    singlePrint_ = new QPushButton(commandArea_);
    batchPrint_ = new QPushButton(commandArea_);
    const std::pair<QPushButton*, QString> prints[] = {{singlePrint_, QStringLiteral("单张打印")},
                                                       {batchPrint_, QStringLiteral("批量打印")}};
    // The two print buttons sit side by side, 240 pixels apart, at x 560 and x 800.
    int x = 560;
    for (const auto& [button, caption] : prints) {
        button->setGeometry(x, 76, 220, 56);
        button->setIcon(QIcon(captionPicture(caption, QColor(30, 110, 190), QSize(214, 50))));
        button->setIconSize(QSize(214, 50));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(caption);
        button->setToolTip(caption + QStringLiteral("：选择快递公司"));
        button->setStatusTip(caption == QStringLiteral("单张打印")
                                 ? QStringLiteral("打印当前选中记录的快递单")
                                 : QStringLiteral("为列表中的全部记录打印快递单"));
        x += 240;
    }

    buildStatusBar();

    // The success tip sits at the window's top-left corner and stays hidden until showSuccessTip
    // shows it.
    tip_ = new QLabel(this);
    tip_->setGeometry(0, 0, 257, 49);
    tip_->setFrameShape(QFrame::Panel);
    tip_->setFrameShadow(QFrame::Raised);
    tip_->setLineWidth(2);
    tip_->setAlignment(Qt::AlignCenter);
    tip_->setAutoFillBackground(true);
    // A skin's style sheet must not make the tip transparent.
    tip_->setStyleSheet(
        QStringLiteral("QLabel { background-color: palette(highlight); color: white; "
                       "border: 2px outset palette(highlight); }"));
    {
        // The palette is given the same colours as the style sheet, and the font is set directly
        // on the label.
        QPalette p = tip_->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::Highlight));
        p.setColor(QPalette::WindowText, Qt::white);
        tip_->setPalette(p);
        QFont f(QStringLiteral("宋体"));
        f.setPixelSize(14);
        f.setBold(true);
        tip_->setFont(f);
    }
    tip_->hide();

    // timer1_ runs for the window's whole life and refills empty date fields every 500 ms. timer2_
    // hides a visible tip once 2 s have passed and then stops itself.
    timer1_ = new QTimer(this);
    timer1_->setInterval(500);
    connect(timer1_, &QTimer::timeout, this, &TMainForm::refillEmptyDates);
    timer1_->start();
    timer2_ = new QTimer(this);
    timer2_->setInterval(2000);
    connect(timer2_, &QTimer::timeout, this, [this] {
        if (tip_->isVisible()) {
            timer2_->stop();
            tip_->hide();
        }
    });

    // Rights follow the session. applyRights does nothing until setDataModule has built the list
    // menu.
    connect(&session_, &OperatorSession::restrictedChanged, this, &TMainForm::applyRights);
}

TMainForm::~TMainForm() = default;

// Every toolbar and menu command is passed through runCommand with this window.
void TMainForm::run(const std::function<void()>& command) {
    runCommand(this, command);
}

// Searches all descendant actions for an exact caption match. The first match found wins, and
// nullptr is returned when there is none.
QAction* TMainForm::action(const QString& caption) const {
    for (QAction* a : findChildren<QAction*>())
        if (a->text() == caption)
            return a;
    return nullptr;
}

void TMainForm::buildToolBar() {
    toolBar_ = new QToolBar(commandArea_);
    toolBar_->setIconSize(QSize(32, 32));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar_->setGeometry(526, 4, 530, 66);
    toolBar_->setAccessibleName(QStringLiteral("工具栏"));
    // Eight captioned buttons share 530 pixels whatever padding a skin gives.
    toolBar_->setStyleSheet(QStringLiteral(
        "QToolButton { padding: 1px 0px; margin: 0px; }"
        "QToolButton[popupMode=\"1\"] { padding-right: 12px; }"
        // A button that is all menu keeps its arrow beside the caption.
        "QToolButton[popupMode=\"2\"] { padding-right: 9px; }"
        "QToolButton[popupMode=\"2\"]::menu-indicator { subcontrol-origin: padding; "
        "subcontrol-position: bottom right; }"
        "QToolButton::menu-button { width: 11px; border: none; background: transparent; }"));

    // call turns a pointer to a Commands member into a slot that reads that member when triggered.
    // Commands installed after the toolbar is built are therefore still reached, and empty ones
    // are ignored.
    auto call = [this](Command Commands::*member) {
        return [this, member] {
            if (commands_.*member)
                run(commands_.*member);
        };
    };
    // Returns the action together with its tool button. The button can be null when the toolbar
    // made no widget for the action, so callers test it.
    auto addButton = [this](const QString& caption, const QString& glyph, const QColor& colour,
                            const QString& hint) {
        auto* a = new QAction(toolIcon(glyph, colour), caption, this);
        a->setStatusTip(hint);
        a->setToolTip(caption);
        toolBar_->addAction(a);
        auto* b = qobject_cast<QToolButton*>(toolBar_->widgetForAction(a));
        if (b)
            b->setAccessibleName(caption);
        return std::make_pair(a, b);
    };

    // 批量导入
    importMenu_ = new QMenu(this);
    connect(importMenu_->addAction(QStringLiteral("淘宝订单批量导入")), &QAction::triggered, this,
            call(&Commands::importOrders));
    connect(importMenu_->addAction(QStringLiteral("优化导入数据")), &QAction::triggered, this,
            call(&Commands::optimiseImportedData));
    connect(importMenu_->addAction(QStringLiteral("优化收件地址")), &QAction::triggered, this,
            call(&Commands::optimiseRecipientAddresses));
    auto [importAction, importButton] =
        addButton(QStringLiteral("批量导入"), QStringLiteral("导"), QColor(60, 140, 60),
                  QStringLiteral("从淘宝订单报表批量导入收件人"));
    importAction->setMenu(importMenu_);
    // InstantPopup makes the whole import button open its menu rather than trigger the action.
    if (importButton)
        importButton->setPopupMode(QToolButton::InstantPopup);

    auto [newAction, newButton] =
        addButton(QStringLiteral("新建记录"), QStringLiteral("新"), QColor(40, 110, 200),
                  QStringLiteral("新建一条快递记录"));
    Q_UNUSED(newButton);
    connect(newAction, &QAction::triggered, this, [this] {
        // entry_ exists only after setDataModule, hence the test.
        if (entry_)
            entry_->openForNew();
    });

    auto [netAction, netButton] =
        addButton(QStringLiteral("网点查询"), QStringLiteral("网"), QColor(0, 140, 150),
                  QStringLiteral("查询各快递公司的服务网点"));
    Q_UNUSED(netButton);
    connect(netAction, &QAction::triggered, this, [this] {
        // Hides the entry panel and every registered panel that still exists before showing the
        // network points.
        if (entry_)
            entry_->hide();
        for (const QPointer<QWidget>& panel : hiddenByList_)
            if (panel)
                panel->hide();
        if (commands_.networkPoints)
            run(commands_.networkPoints);
    });

    auto [backupAction, backupButton] =
        addButton(QStringLiteral("数据备份"), QStringLiteral("备"), QColor(150, 90, 40),
                  QStringLiteral("备份或恢复数据库"));
    Q_UNUSED(backupButton);
    connect(backupAction, &QAction::triggered, this, call(&Commands::backup));

    auto [senderAction, senderButton] =
        addButton(QStringLiteral("寄件人"), QStringLiteral("寄"), QColor(180, 80, 120),
                  QStringLiteral("设置寄件人信息和默认快递"));
    Q_UNUSED(senderButton);
    connect(senderAction, &QAction::triggered, this, [this] {
        // This button reloads the sender profile before showing the panel. The settings menu entry
        // below only shows it.
        if (!sender_)
            return;
        run([this] {
            sender_->loadSenderProfile();
            sender_->show();
            sender_->raise();
        });
    });

    // 设 置: the button backs up like "数据备份"; its arrow opens the menu.
    settingsMenu_ = new QMenu(this);
    connect(settingsMenu_->addAction(QStringLiteral("寄件人信息")), &QAction::triggered, this,
            [this] {
                if (sender_) {
                    sender_->show();
                    sender_->raise();
                }
            });
    connect(settingsMenu_->addAction(QStringLiteral("修改密码")), &QAction::triggered, this,
            call(&Commands::changePassword));
    connect(settingsMenu_->addAction(QStringLiteral("用户管理")), &QAction::triggered, this,
            call(&Commands::userAdministration));
    auto [settingsAction, settingsButton] =
        addButton(QStringLiteral("设 置"), QStringLiteral("设"), QColor(90, 90, 160),
                  QStringLiteral("数据备份；点右侧箭头打开设置菜单"));
    settingsAction->setMenu(settingsMenu_);
    if (settingsButton)
        settingsButton->setPopupMode(QToolButton::MenuButtonPopup);
    connect(settingsAction, &QAction::triggered, this, call(&Commands::backup));

    supportMenu_ = new QMenu(this);
    auto openSite = [this] { openAddress(this, QUrl(support::kWebAddress)); };
    connect(supportMenu_->addAction(QStringLiteral("使用帮助")), &QAction::triggered, this,
            openSite);
    connect(supportMenu_->addAction(QStringLiteral("软件自动升级")), &QAction::triggered, this,
            call(&Commands::upgrade));
    connect(supportMenu_->addAction(QStringLiteral("官方网站")), &QAction::triggered, this,
            openSite);
    // This entry has no slot; it only displays the support line inside the menu.
    supportMenu_->addAction(support::kSupportLine);
    connect(supportMenu_->addAction(QStringLiteral("关于...")), &QAction::triggered, this,
            call(&Commands::about));
    auto [supportAction, supportButton] =
        addButton(QStringLiteral("技术支持"), QStringLiteral("助"), QColor(200, 120, 30),
                  QStringLiteral("使用帮助、官方网站、软件升级和关于"));
    supportAction->setMenu(supportMenu_);
    if (supportButton)
        supportButton->setPopupMode(QToolButton::InstantPopup);
}

// Uses list_ and entry_, so it is called from setDataModule. The two print sub-menus are left
// empty here, and buildPrintMenus fills them by object name.
void TMainForm::buildListMenu() {
    listMenu_ = new QMenu(this);
    auto* single = listMenu_->addMenu(QStringLiteral("单张打印"));
    single->setObjectName(QStringLiteral("singlePrintMenu"));
    auto* batch = listMenu_->addMenu(QStringLiteral("批量打印"));
    batch->setObjectName(QStringLiteral("batchPrintMenu"));
    buildWaybillNumberEntries();
    listMenu_->addSeparator();
    auto* import = listMenu_->addMenu(QStringLiteral("批量导入"));
    // These two do nothing: the working import commands are on the toolbar.
    import->addAction(QStringLiteral("淘宝订单批量导入"));
    import->addAction(QStringLiteral("优化导入数据"));
    QAction* newRecord = listMenu_->addAction(QStringLiteral("新建记录"));
    newRecord->setObjectName(QStringLiteral("popupNew"));
    // These pop-up slots use entry_ without testing it, because the menu is only built after
    // setDataModule has created entry_.
    connect(newRecord, &QAction::triggered, this, [this] { entry_->openForNew(); });
    QAction* modify = listMenu_->addAction(QStringLiteral("修 改"));
    modify->setObjectName(QStringLiteral("popupModify"));
    connect(modify, &QAction::triggered, this, [this] { entry_->openForModify(true); });
    QAction* remove = listMenu_->addAction(QStringLiteral("删 除"));
    remove->setObjectName(QStringLiteral("popupDelete"));
    connect(remove, &QAction::triggered, this, [this] { entry_->deleteSelected(); });
    connect(listMenu_->addAction(QStringLiteral("全部记录")), &QAction::triggered, this,
            &TMainForm::showAllRecords);
    QAction* exportList = listMenu_->addAction(QStringLiteral("导出Excel"));
    exportList->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(exportList, &QAction::triggered, this, [this] {
        if (commands_.exportList)
            run(commands_.exportList);
    });
    QAction* printList = listMenu_->addAction(QStringLiteral("打印全部清单"));
    printList->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(printList, &QAction::triggered, this, [this] {
        if (commands_.printList)
            run(commands_.printList);
    });
    // The shortcuts work while the main window is active, menu closed or not.
    for (QAction* a : {exportList, printList}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    // Other features add their entries before this separator, found by name.
    listMenu_->addSeparator()->setObjectName(QStringLiteral("popupGoodsSeparator"));
    QAction* goods = listMenu_->addAction(QStringLiteral("隐藏商品信息"));
    goods->setObjectName(QStringLiteral("popupGoods"));
    goods->setCheckable(true);
    connect(goods, &QAction::triggered, this, [this, goods] {
        // The check mark is read back from the list after the toggle rather than flipped, so it
        // always matches the list's state.
        run([this] { list_->toggleGoodsColumns(); });
        goods->setChecked(list_->goodsHidden());
    });
    // Goods columns hidden by any other route also update the check mark.
    connect(list_, &ShipmentList::goodsHiddenChanged, goods, &QAction::setChecked);
    QAction* widths = listMenu_->addAction(QStringLiteral("恢复默认列宽"));
    widths->setObjectName(QStringLiteral("popupResetWidths"));
    connect(widths, &QAction::triggered, this, [this] { list_->grid()->resetColumnWidths(); });
}

// The pre-printed forms' numbers, for the records the list shows.
void TMainForm::buildWaybillNumberEntries() {
    auto reload = [this] { showAllRecords(); };
    QAction* fill = listMenu_->addAction(QStringLiteral("填写运单号…"));
    fill->setObjectName(QStringLiteral("popupFillWaybillNumbers"));
    connect(fill, &QAction::triggered, this, [this, reload] {
        run([this, reload] {
            db::Dataset* list = dm_->ADOQuery15;
            // Collects the rowid of every record in the list dataset, or none when the dataset is
            // closed.
            QList<qint64> rowids;
            if (list->isOpen())
                for (int r = 0; r < list->recordCount(); ++r)
                    rowids.append(list->rowid(r));
            fillWaybillNumbers(this, dm_->ADOConnection1, rowids, std::nullopt, reload);
        });
    });
    QAction* scan = listMenu_->addAction(QStringLiteral("扫描运单号"));
    scan->setObjectName(QStringLiteral("popupScanWaybillNumbers"));
    connect(scan, &QAction::triggered, this, [this, reload] {
        run([this, reload] { scanWaybillNumbers(this, dm_->ADOQuery15, reload); });
    });
    QAction* ship = listMenu_->addAction(QStringLiteral("导出发货单…"));
    ship->setObjectName(QStringLiteral("popupExportShipConfirmation"));
    connect(ship, &QAction::triggered, this,
            [this] { run([this] { exportShipConfirmation(this, dm_->ADOQuery15); }); });
}

// Read when each print runs, so edits made in the sender panel apply to the next print.
SenderTexts TMainForm::senderTexts() const {
    return {sender_->senderName(), sender_->senderMobile(), sender_->senderAddress()};
}

void TMainForm::buildPrintMenus() {
    // Single and batch printing differ only in the form set and the print function. Both reload
    // the list afterwards.
    auto single = [this](Courier c) {
        run([this, c] {
            printSingleWaybill(this, forms_->single, c, dm_->ADOQuery15, senderTexts(),
                               [this] { showAllRecords(); });
        });
    };
    auto batch = [this](Courier c) {
        run([this, c] {
            printBatchWaybills(this, forms_->batch, c, dm_->ADOQuery15, senderTexts(),
                               [this] { showAllRecords(); });
        });
    };
    // The same courier entries fill the list's two sub-menus and the two separate menus popped by
    // the picture buttons.
    fillCourierMenu(listMenu_->findChild<QMenu*>(QStringLiteral("singlePrintMenu")), single);
    fillCourierMenu(listMenu_->findChild<QMenu*>(QStringLiteral("batchPrintMenu")), batch);
    singlePrintMenu_ = new QMenu(this);
    fillCourierMenu(singlePrintMenu_, single);
    batchPrintMenu_ = new QMenu(this);
    fillCourierMenu(batchPrintMenu_, batch);
    // The picture buttons pop their menus up where the mouse is.
    connect(singlePrint_, &QPushButton::clicked, this,
            [this] { singlePrintMenu_->popup(QCursor::pos()); });
    connect(batchPrint_, &QPushButton::clicked, this,
            [this] { batchPrintMenu_->popup(QCursor::pos()); });
}

void TMainForm::buildStatusBar() {
    statusBar_ = new QWidget(this);
    statusBar_->setObjectName(QStringLiteral("statusBar"));
    statusBar_->setAccessibleName(QStringLiteral("状态栏"));
    statusBar_->setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(statusBar_);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(2);
    // Four panes of 350, 200, 200 and 300 pixels. They show status tips, the operator, today's
    // date and the web address; event, operatorLoggedIn and firstShow write the first three.
    const int widths[4] = {350, 200, 200, 300};
    const Qt::Alignment aligns[4] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter,
                                     Qt::AlignCenter, Qt::AlignRight | Qt::AlignVCenter};
    const QString texts[4] = {QString(), QStringLiteral("操作员："), QStringLiteral("今天："),
                              support::kWebAddress};
    for (int i = 0; i < 4; ++i) {
        status_[i] = new QLabel(texts[i], statusBar_);
        status_[i]->setFixedWidth(widths[i]);
        status_[i]->setAlignment(aligns[i]);
        status_[i]->setFrameShape(QFrame::StyledPanel);
        status_[i]->setFrameShadow(QFrame::Sunken);
        layout->addWidget(status_[i]);
    }
    layout->addStretch();
    // The bar and its four labels report mouse releases to eventFilter, which opens the web
    // address.
    statusBar_->installEventFilter(this);
    for (QLabel* l : status_)
        l->installEventFilter(this);
}

void TMainForm::setDataModule(Tdmfm* dm) {
    dm_ = dm;
    list_ = new ShipmentList(dm, quickQuery_, listArea_);
    list_->view()->setToolTip(QStringLiteral("点列标题进行排序，双击进行修改"));
    list_->view()->setStatusTip(QStringLiteral("点列标题进行排序，双击进行修改"));
    EntryPanel::Queries queries;
    // The entry panel asks for the default courier when it needs one, and gets an empty string
    // while there is no sender panel.
    queries.defaultCourier = [this] { return sender_ ? sender_->defaultCourier() : QString(); };
    queries.selectedRows = [this] { return list_->selectedRows(); };
    entry_ = new EntryPanel(dm->ADOQuery15, dm->ADOTable5, queries, this);
    entry_->hide();
    connect(entry_, &EntryPanel::listReloadRequested, this, &TMainForm::showAllRecords);
    connect(entry_, &EntryPanel::successTip, this, &TMainForm::showSuccessTip);
    sender_ = new SenderPanel(
        dm->ADOQuery7, dm->ADOTable6, *forms_, [this](const QString& t) { showSuccessTip(t); },
        this);
    sender_->hide();
    // The list's hide request reaches the entry panel here, and reaches the panels added through
    // addHiddenByListCommands.
    connect(list_, &ShipmentList::hideEntryPanel, entry_, &QWidget::hide);
    connect(list_, &ShipmentList::rowDoubleClicked, this, [this] { entry_->openForModify(false); });
    entry_->setCourierNames(courierListNames());
    sender_->setCourierNames(courierListNames());
    buildListMenu();
    buildPrintMenus();
    connect(list_, &ShipmentList::contextMenuRequested, this,
            [this](const QPoint& global) { listMenu_->popup(global); });
    // The tip is raised after the panels are created, so it shows above them.
    tip_->raise();
    // Applies the current rights now that the list menu exists, since earlier session changes
    // returned early.
    applyRights(session_.isRestricted());
}

// The button is appended after the built-in ones, and InstantPopup makes it open the menu on any
// click.
QAction* TMainForm::addToolMenu(const QString& caption, const QString& glyph, const QColor& colour,
                                const QString& hint, QMenu* menu) {
    auto* a = new QAction(toolIcon(glyph, colour), caption, this);
    a->setStatusTip(hint);
    a->setToolTip(caption);
    a->setMenu(menu);
    toolBar_->addAction(a);
    if (auto* b = qobject_cast<QToolButton*>(toolBar_->widgetForAction(a))) {
        b->setAccessibleName(caption);
        b->setPopupMode(QToolButton::InstantPopup);
    }
    return a;
}

void TMainForm::addHiddenByListCommands(QWidget* panel) {
    // Connects to list_, so it must be called after setDataModule.
    hiddenByList_.append(panel);
    connect(list_, &ShipmentList::hideEntryPanel, panel, &QWidget::hide);
}

void TMainForm::addRefilledDateField(const QObject* owner, std::function<bool()> isEmpty,
                                     std::function<void()> refill) {
    refilledDates_.append({owner, std::move(isEmpty), std::move(refill)});
}

// Called every 500 ms by timer1_ and once from firstShow. An entry whose owner is gone, or that
// has no isEmpty test, is skipped but stays in the list.
void TMainForm::refillEmptyDates() {
    if (entry_)
        entry_->refillEmptyDate();
    for (const RefilledDate& date : refilledDates_)
        if (date.owner && date.isEmpty && date.isEmpty())
            date.refill();
}

void TMainForm::showSuccessTip(const QString& text) {
    tip_->setText(text);
    tip_->show();
    tip_->raise();
    // A second tip while the timer runs keeps the running two seconds.
    if (!timer2_->isActive())
        timer2_->start();
}

void TMainForm::showAllRecords() {
    // Does nothing before setDataModule has created the list.
    if (list_)
        list_->showAllRecords();
}

void TMainForm::closeMainWindow() {
    close();
}

void TMainForm::operatorLoggedIn(const QString& userName) {
    activateWindow();
    setFocus();
    // The operator's name goes into the second status pane, replacing its caption.
    status_[1]->setText(userName);
}

void TMainForm::applyRights(bool restricted) {
    if (!listMenu_)
        return;
    // A restricted operator loses the new, modify, delete and goods-hiding pop-up entries, the
    // password change entry and the operator columns. They all come back when the restriction is
    // lifted.
    for (const char* name : {"popupNew", "popupModify", "popupDelete", "popupGoods"})
        if (auto* a = findChild<QAction*>(QString::fromLatin1(name)))
            a->setVisible(!restricted);
    if (QAction* change = action(QStringLiteral("修改密码")))
        change->setVisible(!restricted);
    if (list_)
        list_->setOperatorColumnsHidden(restricted);
}

void TMainForm::firstShow() {
    // Runs only once, and only after setDataModule. A show without the data module does nothing,
    // so a later show tries again.
    if (firstShown_ || !dm_)
        return;
    firstShown_ = true;
    run([this] {
        list_->restoreColumns();
        // The order matters: feature start-up commands run before the three tables open and the
        // sender profile loads, and the skin is restored only after the date fields are filled.
        if (commands_.firstShowSales)
            commands_.firstShowSales();
        for (db::Dataset* t : {dm_->ADOTable5, dm_->ADOTable6, dm_->ADOTable2})
            t->open();
        sender_->loadSenderProfile();
        entry_->hide();
        entry_->setDateToNow();
        refillEmptyDates();
        if (commands_.restoreSkin)
            commands_.restoreSkin();
        status_[2]->setText(QStringLiteral("今天：") +
                            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    });
}

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    firstShow();
}

void TMainForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The login is wanted only when the window becomes active with no session, a login dialog set,
    // and none showing. It is queued with a zero timer so it opens after the activation event has
    // returned.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && sessionId_ == 0 &&
        login_ && !loginShowing_)
        QTimer::singleShot(0, this, &TMainForm::showLogin);
}

void TMainForm::showLogin() {
    if (sessionId_ != 0 || !login_ || loginShowing_ || !isVisible())
        return;
    // loginShowing_ blocks re-entry, because exec runs a nested event loop that delivers further
    // activation changes.
    loginShowing_ = true;
    login_->exec();
    loginShowing_ = false;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // When a session is open, its row in rz gets the closing time written to jtime before the
    // program quits.
    if (sessionId_ != 0 && dm_) {
        run([this] {
            execQuery(dm_->ADOQuery1, QStringLiteral("update rz set jtime='") + sessionTimeText() +
                                          QStringLiteral("'") + QStringLiteral("where id=") +
                                          QString::number(sessionId_));
        });
    }
    event->accept();
    // Quitting the application means closing the main window ends the program, even while other
    // top-level windows are open.
    QApplication::quit();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The list takes what the command area and status bar leave.
    const int listHeight = std::max(100, height() - kCommandHeight - kStatusHeight);
    listArea_->setGeometry(0, 0, width(), listHeight);
    if (list_)
        list_->view()->setGeometry(listArea_->rect());
    commandArea_->setGeometry(0, listHeight, width(), kCommandHeight);
    statusBar_->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);
}

bool TMainForm::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        // A status tip from any child lands in the first pane and is consumed here.
        status_[0]->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QWidget::event(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == statusBar_ || qobject_cast<QLabel*>(watched))) {
        openAddress(this, QUrl(support::kWebAddress));
        // Returning true consumes the release, so the label or bar does not also handle it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::placeOverMainWindow(QWidget* window) const {
    // Centres the window on the main window, then clamps it into the screen's free area. Right and
    // bottom are clamped first, so a window larger than the free area keeps its top-left corner,
    // and with it the title bar, on screen.
    QRect r(QPoint(), window->size());
    r.moveCenter(geometry().center());
    // Keep the title bar reachable when the main window sits near an edge.
    if (const QScreen* screen = this->screen()) {
        const QRect free = screen->availableGeometry();
        r.moveRight(std::min(r.right(), free.right()));
        r.moveBottom(std::min(r.bottom(), free.bottom()));
        r.moveLeft(std::max(r.left(), free.left()));
        r.moveTop(std::max(r.top(), free.top()));
    }
    window->move(r.topLeft());
}

void TMainForm::bringUp(QWidget* w) {
    // A minimised window is restored. Any other window is shown without taking activation, then
    // raised, activated and focused explicitly.
    if (w->isMinimized())
        w->showNormal();
    else {
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->show();
        w->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
    if (w->isHidden())
        w->setVisible(true);
    w->raise();
    w->activateWindow();
    w->setFocus();
}

} // namespace tolvi

// The main window's life: first show, login hand-over, tip, timers, close.
#include "app/AboutBox.h"
#include "app/MainForm.h"
#include "app/ProgramFixture.h"
#include "app/Startup.h"
#include "data/Dm.h"
#include "data/Schema.h"
#include "grid/DataGrid.h"
#include "operators/OperatorSession.h"
#include "operators/Tloginfm.h"
#include "platform/SettingsStore.h"
#include "sales/SalesPanel.h"
#include "shipments/EntryPanel.h"
#include "shipments/SenderPanel.h"
#include "shipments/ShipmentList.h"
#include "skin/SkinEngine.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QTranslator>

using namespace tolvi;

namespace {

using test::Program;

} // namespace

// A bare dialog type of its own, so openSingleWindow has a class to look up and
// findChildren<OneWindow*> counts only the windows this test makes.
class OneWindow : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
};

class TestMain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every test, setting up the running application the way the program does at
    // start.
    void initTestCase() {
        int argc = 0;
        Q_UNUSED(argc);
        initialiseApplication(*qApp);
    }
    void layoutAndFirstShow();
    void salesEntriesKeepTheirPlaceAmongOtherEntries();
    void deletedFeatureWindowsAreLeftAlone();
    void loginShowsNameAndClosingStampsTheSessionRow();
    void cancelledLoginWritesNothing();
    void ordinaryOperatorLosesEntries();
    void successTipStaysTwoSeconds();
    void timer1RefillsAnEmptiedDate();
    void openSingleWindowKeepsOne();
    void statusBarClickOpensSite();
    void qtDialogsSpeakChinese();
    void hintsKeepTheirLookUnderEverySkin_data();
    void hintsKeepTheirLookUnderEverySkin();
    void onDemandWindowsOpenOverTheMainWindow_data();
    void onDemandWindowsOpenOverTheMainWindow();
    void exportAndPrintTheList();
};

// A fresh Program shows the main window without logging in; this checks the first look: title,
// size, status panels, toolbar and list menu order.
void TestMain::layoutAndFirstShow() {
    Program p;
    QCOMPARE(p.main->windowTitle(), QStringLiteral("Tolvi快递单打印软件 V2.1"));
    QCOMPARE(p.main->size(), QSize(1058, 636));
    QCOMPARE(p.main->statusPanel(1)->text(), QStringLiteral("操作员："));
    QCOMPARE(p.main->statusPanel(2)->text(),
             QStringLiteral("今天：") + QDate::currentDate().toString("yyyy-MM-dd"));
    // Status panels 0 to 3 have fixed widths, from left to right.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(p.main->statusPanel(i)->width(), (QList<int>{350, 200, 200, 300}[i]));
    QStringList captions;
    for (QAction* a : p.main->toolBar()->actions())
        captions << a->text();
    QCOMPARE(captions, (QStringList{"批量导入", "新建记录", "网点查询", "数据备份", "寄件人",
                                    "设 置", "技术支持", "销售管理"}));
    QStringList entries;
    for (QAction* a : p.main->listMenu()->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(entries, (QStringList{"单张打印", "批量打印", "填写运单号…", "扫描运单号",
                                   "导出发货单…", "-", "批量导入", "新建记录", "修 改", "删 除",
                                   "全部记录", "导出Excel", "打印全部清单", "销售此商品...",
                                   "商品入库...", "-", "隐藏商品信息", "恢复默认列宽"}));
    QVERIFY(!p.main->entryPanel()->isVisible());
    QVERIFY(!p.main->successTip()->isVisible());
    // The list stays empty until the login closes.
    QVERIFY(!p.dm->ADOQuery15->isOpen());
    // The lookup tables open at start, unlike the list query.
    QVERIFY(p.dm->ADOTable5->isOpen() && p.dm->ADOTable6->isOpen() && p.dm->ADOTable2->isOpen());
    // Maximising gives the list the room; the command area stays visible.
    const int before = p.main->shipmentList()->view()->height();
    p.main->resize(1200, 800);
    // Growing the height from 636 to 800 adds 164 pixels, and the list view must take all of them.
    QCOMPARE(p.main->shipmentList()->view()->height(), before + 164);
}

// An entry added above "隐藏商品信息" beforehand must not pull the sales
// entries below the separator.
void TestMain::salesEntriesKeepTheirPlaceAmongOtherEntries() {
    // The callback runs on the form before the sales entries are placed; it puts "其他" in front of
    // the popupGoods action, which the expected list shows is "隐藏商品信息".
    Program p([](TMainForm& main) {
        QAction* goods = main.listMenu()->findChild<QAction*>(QStringLiteral("popupGoods"));
        main.listMenu()->insertAction(goods, new QAction(QStringLiteral("其他"), &main));
    });
    QStringList entries;
    for (QAction* a : p.main->listMenu()->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Only the tail from "打印全部清单" is compared, so the entries before it don't matter.
    QCOMPARE(entries.mid(entries.indexOf(QStringLiteral("打印全部清单"))),
             (QStringList{"打印全部清单", "销售此商品...", "商品入库...", "-", "其他",
                          "隐藏商品信息", "恢复默认列宽"}));
}

// Feature windows deleted before the main window: its timer, toolbar and
// commands pass them by instead of reaching into freed memory.
void TestMain::deletedFeatureWindowsAreLeftAlone() {
    Program p;
    // Both feature windows are children of the main window and are freed here while it lives on.
    delete p.main->findChild<SalesPanel*>();
    delete p.main->findChild<TAboutBox*>();
    // The date refill is the timer's work, so this runs the timer's path by hand.
    p.main->refillEmptyDates();
    p.main->action(QStringLiteral("网点查询"))->trigger();
    // Once the about box is gone its command reads as unset, and calling it is expected to return
    // without reaching the freed box; backup, whose window was not deleted, stays set.
    QVERIFY(!p.main->commands().about);
    p.main->commands().about();
    QVERIFY(p.main->commands().backup);
}

void TestMain::loginShowsNameAndClosingStampsTheSessionRow() {
    Program p;
    // An older session row without a leave time; it must keep its null jtime after this session
    // closes.
    p.dm->ADOConnection1->exec("insert into rz (username,btime) values ('old','2020-01-01')");
    p.dm->ADOConnection1->exec(
        "insert into data (a,b,c,d,g) values ('王五','139','地址','申通快递','未打印')");
    p.login(kSuperAdministrator, kInitialPassword);
    QCOMPARE(p.main->statusPanel(1)->text(), kSuperAdministrator);
    const int id = p.main->sessionId();
    // The older row comes first, so this session's row must have an id above 1.
    QVERIFY(id > 1);
    QCOMPARE(p.dm->ADOQuery15->recordCount(), 1); // the login loaded the list
    p.main->close();
    // Closing stamps jtime on this session's row only: two rows, the old one still null, the new
    // one dated today.
    const auto rz = p.dm->ADOConnection1->select("select id, jtime from rz order by id");
    QCOMPARE(rz.rows.size(), size_t(2));
    QVERIFY(rz.rows[0].values[1].isNull());
    QCOMPARE(rz.rows[1].values[0].toInt(), id);
    QVERIFY(
        rz.rows[1].values[1].toString().startsWith(QDate::currentDate().toString("yyyy-MM-dd")));
}

void TestMain::cancelledLoginWritesNothing() {
    Program p;
    {
        // The login dialog is built straight over the main form and destroyed at the end of this
        // block, after being cancelled.
        Tloginfm login(p.dm.get(), &p.main->operatorSession(), p.main.get(), p.main.get());
        login.show();
        login.reject();
    }
    // A cancelled login leaves the main window hidden, session id 0 and no row in rz.
    QVERIFY(!p.main->isVisible());
    QCOMPARE(p.main->sessionId(), 0);
    QCOMPARE(p.dm->ADOConnection1->select("select count(*) from rz").rows[0].values[0].toInt(), 0);
}

void TestMain::ordinaryOperatorLosesEntries() {
    Program p;
    // An ordinary operator with password 123, outside the administrator account.
    p.dm->ADOConnection1->exec("insert into userdb values ('店员','123')");
    p.login("店员", "123");
    QCOMPARE(p.main->statusPanel(1)->text(), QStringLiteral("店员"));
    // Only visible, non-separator entries count; for this operator edit, delete, new record and
    // hide goods drop out of the list menu.
    QStringList visible;
    for (QAction* a : p.main->listMenu()->actions())
        if (a->isVisible() && !a->isSeparator())
            visible << a->text();
    QCOMPARE(visible,
             (QStringList{"单张打印", "批量打印", "填写运单号…", "扫描运单号", "导出发货单…",
                          "批量导入", "全部记录", "导出Excel", "打印全部清单", "销售此商品...",
                          "商品入库...", "恢复默认列宽"}));
    // This operator loses the password change but keeps user administration.
    QVERIFY(!p.main->action("修改密码")->isVisible());
    QVERIFY(p.main->action("用户管理")->isVisible());
    auto* grid = p.main->shipmentList()->grid();
    // Fields day1, h and z are hidden from this operator, while a, 1, 2, i and j stay shown.
    for (const char* f : {"day1", "h", "z"})
        QVERIFY(!grid->isColumnVisible(grid->columnOfField(f)));
    for (const char* f : {"a", "1", "2", "i", "j"})
        QVERIFY(grid->isColumnVisible(grid->columnOfField(f)));
    // the toolbar's new record stays available
    QVERIFY(p.main->action("新建记录")->isVisible());
}

void TestMain::successTipStaysTwoSeconds() {
    Program p;
    // The tip shows and starts timer2, which hides it after about two seconds.
    p.main->showSuccessTip("新建记录成功...");
    QVERIFY(p.main->successTip()->isVisible());
    QTest::qWait(1000);
    // A second tip one second later only swaps the text.
    p.main->showSuccessTip("修改记录成功...");
    QCOMPARE(p.main->successTip()->text(), QStringLiteral("修改记录成功..."));
    // the running timer is not restarted: hidden about two seconds after the first
    QTRY_VERIFY_WITH_TIMEOUT(!p.main->successTip()->isVisible(), 1500);
    // Once the tip is hidden, timer2 must have stopped.
    QVERIFY(!p.main->timer2()->isActive());
}

void TestMain::timer1RefillsAnEmptiedDate() {
    Program p;
    QLineEdit* date = p.main->entryPanel()->dateEdit();
    // Clearing the field leaves only the input mask's blanks, which the panel treats as an empty
    // date.
    date->clear();
    QVERIFY(p.main->entryPanel()->dateIsEmpty());
    QCOMPARE(date->displayText(), QStringLiteral("    -  -  "));
    // Timer1 must put today's date back within 700 ms.
    QTRY_COMPARE_WITH_TIMEOUT(date->text(), QDate::currentDate().toString("yyyy-MM-dd"), 700);
}

void TestMain::openSingleWindowKeepsOne() {
    Program p;
    int made = 0;
    // The factory counts its calls, so the test can tell a reused window from a new one.
    auto make = [&](QWidget* parent) {
        ++made;
        auto* w = new OneWindow(parent);
        w->setWindowTitle("one");
        return w;
    };
    OneWindow* first = p.main->openSingleWindow<OneWindow>(make);
    first->hide();
    // The hidden first window is found again, shown, and the factory is not called.
    OneWindow* second = p.main->openSingleWindow<OneWindow>(make);
    QCOMPARE(second, first);
    QCOMPARE(made, 1);
    QVERIFY(second->isVisible());
    // The window is destroyed on close; QTRY_VERIFY polls until it is gone from the main window's
    // children.
    second->close(); // destroyed on close
    QTRY_VERIFY(p.main->findChildren<OneWindow*>().isEmpty());
    // With none left, opening builds a new one, so the count reaches 2.
    p.main->openSingleWindow<OneWindow>(make)->close();
    QCOMPARE(made, 2);
}

// Qt's file and print dialogs and standard buttons come in Chinese.
void TestMain::qtDialogsSpeakChinese() {
    // Returns the installed translator, or null when Qt's zh_CN translations are missing.
    QTranslator* translator = installQtTranslation(*qApp);
    QVERIFY2(translator, "Qt's zh_CN translations are not installed");
    // Both strings are looked up before the translator is removed and deleted, so later tests run
    // untranslated.
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    const QString open = QCoreApplication::translate("QFileDialog", "Look in:");
    QCoreApplication::removeTranslator(translator);
    delete translator;
    QCOMPARE(cancel, QStringLiteral("取消"));
    // The file dialog text is only required to differ from the English; the failing message shows
    // what came back.
    QVERIFY2(open != QLatin1String("Look in:"), qPrintable(open));
}

void TestMain::statusBarClickOpensSite() {
    Program p;
    // Panel 3 is the site link; the test platform records each URL it is asked to open instead of
    // opening it.
    QTest::mouseClick(p.main->statusPanel(3), Qt::LeftButton);
    QCOMPARE(p.env.platform()->openedUrls.size(), 1);
    QCOMPARE(p.env.platform()->openedUrls[0].host(), QStringLiteral("www.tolvi.example"));
    QVERIFY(p.env.platform()->messages.isEmpty());
    // No browser set up: the seller learns why nothing opened.
    p.env.platform()->openUrlSucceeds = false;
    QTest::mouseClick(p.main->statusPanel(3), Qt::LeftButton);
    // Exactly one message, the failure text for the second URL, shown as a warning that mentions
    // the browser.
    QCOMPARE(p.env.platform()->texts(),
             QStringList{openAddressFailedText(p.env.platform()->openedUrls[1])});
    QCOMPARE(p.env.platform()->messages[0].kind, test::Message::Warning);
    QVERIFY(p.env.platform()->lastText().contains(QStringLiteral("浏览器")));
}

void TestMain::hintsKeepTheirLookUnderEverySkin_data() {
    // Five skins times two built-in styles makes ten rows, named like "0 on Fusion".
    QTest::addColumn<int>("skin");
    QTest::addColumn<QString>("builtIn"); // the look the program starts with
    for (int n = 0; n < 5; ++n)
        for (const char* style : {"Fusion", "Windows"})
            QTest::addRow("%d on %s", n, style) << n << QString::fromLatin1(style);
}

// A skin changes the look, not the hints: they still come at once, in the
// footer's colour; the skin menu ticks the skin in use.
void TestMain::hintsKeepTheirLookUnderEverySkin() {
    QFETCH(int, skin);
    QFETCH(QString, builtIn);
    // The built-in style is set before the application setup runs again, as at program start.
    QApplication::setStyle(builtIn);
    initialiseApplication(*qApp);
    // The guard puts back Fusion and reruns the setup when the test returns, also when a check
    // fails early.
    const auto restoreStyle = qScopeGuard([] {
        QApplication::setStyle(QStringLiteral("Fusion"));
        initialiseApplication(*qApp);
    });
    Program p;
    auto* engine = p.main->findChild<SkinEngine*>();
    QVERIFY(engine);
    QMenu* menu = nullptr;
    for (QMenu* m : p.main->findChildren<QMenu*>())
        if (m->title() == QStringLiteral("皮肤界面"))
            menu = m;
    QVERIFY(menu);
    // The skin menu's actions are in skin order, so index n picks skin n.
    menu->actions().at(skin)->trigger();
    QCOMPARE(engine->currentSkin(), skin);
    // Every entry is checkable and only the chosen skin is ticked.
    for (int n = 0; n < menu->actions().size(); ++n) {
        QVERIFY(menu->actions().at(n)->isCheckable());
        QCOMPARE(menu->actions().at(n)->isChecked(), n == skin);
    }
    // A wake-up delay of 0 means hints show at once.
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);

    QWidget* view = p.main->shipmentList()->view();
    QToolTip::showText(view->mapToGlobal(QPoint(20, 20)), view->toolTip(), view);
    QWidget* tip = nullptr;
    // Polls the top-level windows until Qt's tooltip label is visible.
    QTRY_VERIFY((tip = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible())
                return w;
        return static_cast<QWidget*>(nullptr);
    }()));
    const QImage image = tip->grab().toImage();
    // Samples 3 pixels in from the right edge at mid-height, clear of the hint text.
    const QColor background = image.pixelColor(image.width() - 3, image.height() / 2);
    // The tip is hidden and the skin restored before comparing, so a failed comparison leaves
    // neither behind.
    QToolTip::hideText();
    engine->restoreBuiltIn();
    QCOMPARE(background, QColor(255, 194, 134));
    for (QAction* a : menu->actions())
        QVERIFY(!a->isChecked());
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
    // After restoring, the style is a QProxyStyle over the built-in style the test started with.
    auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    QVERIFY(proxy);
    QCOMPARE(proxy->baseStyle()->name().toLower(), builtIn.toLower());
}

void TestMain::onDemandWindowsOpenOverTheMainWindow_data() {
    // Each row names a command whose window opens only when asked for.
    QTest::addColumn<QString>("command");
    QTest::newRow("backup") << "数据备份";
    QTest::newRow("user administration") << "用户管理";
    QTest::newRow("password change") << "修改密码";
}

void TestMain::onDemandWindowsOpenOverTheMainWindow() {
    QFETCH(QString, command);
    Program p;
    // Waits until the main window is on screen so its geometry is final.
    QVERIFY(QTest::qWaitForWindowExposed(p.main.get()));
    const QRect main = p.main->geometry();
    // Taken before the command, so the opened window is the new visible top-level owned by the
    // main window.
    const QList<QWidget*> before = QApplication::topLevelWidgets();
    p.main->action(command)->trigger();
    QWidget* opened = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w) && w->isVisible() && w->parentWidget() == p.main.get())
            opened = w;
    QVERIFY(opened);
    const QRect r = opened->geometry();
    opened->close();
    // The main window is shown again before the geometry checks.
    p.main->show();
    QVERIFY2(
        main.contains(r),
        qPrintable(
            QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    // As near the middle as the screen allows.
    const QPoint off = r.center() - main.center();
    QVERIFY2(std::abs(off.x()) < main.width() / 4 && std::abs(off.y()) < main.height() / 4,
             qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
}

void TestMain::exportAndPrintTheList() {
    Program p;
    // Two shipments, one unprinted and one printed, with values in columns 1 and 2.
    p.dm->ADOConnection1->exec("insert into data (a,b,c,d,g,[1],[2]) values "
                               "('王五','13700003333','北京市 朝阳区','申通快递','未打印',2,30)");
    p.dm->ADOConnection1->exec(
        "insert into data (a,b,c,d,g,[1],[2]) values "
        "('赵六','13600004444','上海市 浦东新区','圆通速递','已打印',1,12.5)");
    p.login(kSuperAdministrator, kInitialPassword);
    const QString xls = p.env.path("清单.xls");
    // The test platform hands this path to the save dialog the export asks for.
    p.env.platform()->fileNames.enqueue(xls);
    p.main->action("导出Excel")->trigger();
    QVERIFY(QFileInfo(xls).size() > 0);
    // After writing the file the export asks to open it.
    QCOMPARE(p.env.platform()->openedUrls.last(), QUrl::fromLocalFile(xls));
    const QString pdf = p.env.path("list.pdf");
    // The print preview writes its output to this queued PDF path.
    p.env.platform()->previewPdfPaths.enqueue(pdf);
    p.main->action("打印全部清单")->trigger();
    // pdftotext loosens letter-spaced and wrapped text: compare without blanks
    QString text = test::readPdfText(pdf);
    text.remove(QRegularExpression("\\s"));
    for (const char* expected :
         {"快递单打印清单", "收货信息", "王五", "赵六", "制表人：", "Page.1", "共2条记录"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // The list names the logged-in operator as its maker.
    QVERIFY(text.contains(kSuperAdministrator));
}

// Creates the application and runs each private slot as a test; the moc include is needed because
// the Q_OBJECT classes live in this file.
QTEST_MAIN(TestMain)
#include "tst_main.moc"

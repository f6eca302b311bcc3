// The import window against a real data.mdb, real .xls workbooks and real
// CSV reports in the shop's encodings.
#include "data/Schema.h"
#include "data/db/Connection.h"
#include "import/Texcell.h"
#include "import/WorkbookLoader.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tolvi;

namespace {

// First line of every successful import message; imported() adds the count line below it.
const QString kSuccess = QStringLiteral("批量EXCEL导入成功！请退出在主界面中点全部记录查看");
const QString kFailure = QStringLiteral("批量EXCEL导入失败！请联系官网技术QQ客服");
const QString kNoPath = QStringLiteral("请正确选择相关路径！");
const QString kNoAccess = QStringLiteral("连接ACCESS失败！请联系技术客服QQ:") + kSupportQq;

// Message for a successful import of n orders with nothing skipped; a skip adds a different second
// line (importingTwiceAsks).
QString imported(int n) {
    return kSuccess + QStringLiteral("\n本次导入了 %1 个订单。").arg(n);
}

// Fixtures are read from the source tree, so tests copy them before writing anything.
QString fixture(const QString& name) {
    return QStringLiteral(TOLVI_SOURCE_DIR "/tests/fixtures/import/") + name;
}

// Every column the import writes, in a fixed order, as stored.
QList<QVariantList> dataRows(const QString& mdb) {
    // A separate connection from the window's, so it reads what is stored in the file.
    db::Connection c;
    c.open(mainConnectionString(mdb));
    // The bracketed [1] and [2] are column names. typeof(j) adds the stored type of the order
    // number, which the tests expect to be text even for long digit strings.
    const db::ResultSet rs =
        c.selectBound(QStringLiteral("select a,b,c,d,g,[1],[2],h,i,j,k,day1,z,typeof(j) from data "
                                     "order by rowid"),
                      {});
    QList<QVariantList> out;
    for (const auto& row : rs.rows)
        out.append(row.values);
    return out;
}

// A record without an order number, so the checks on unchanged data have something to compare and
// the duplicate count never includes it.
void seedOneRecord(const QString& mdb) {
    db::Connection c;
    c.open(mainConnectionString(mdb));
    c.exec(QStringLiteral("insert into data (a,b,c,d,g,[1],[2]) values "
                          "('老客户','13000000000','上海市','申通快递','已打印',1,10)"));
}

} // namespace

class TestImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test, so every Texcell built later reads workbooks through the
    // installed loader.
    void initTestCase() { installWorkbookLoader(); }
    void windowLayout();
    void fileDialogsFillTheFields();
    void helpLinkOpensMakerSite();
    void importsEveryColumn_data();
    void importsEveryColumn();
    void failuresLeaveDataUnchanged_data();
    void failuresLeaveDataUnchanged();
    void importingTwiceAsks_data();
    void importingTwiceAsks();
    void spreadsheetProgramWorkbooks_data();
    void spreadsheetProgramWorkbooks();
    void badValuesAreRefused_data();
    void badValuesAreRefused();
    void awkwardFilesImport_data();
    void awkwardFilesImport();
};

void TestImport::windowLayout() {
    test::TestEnv env;
    Texcell w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Excel导入数据库"));
    QVERIFY(w.isModal());
    // Equal minimum and maximum sizes keep the window fixed at 419 by 366.
    QCOMPARE(w.size(), QSize(419, 366));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(w.warningLabel->text(), QStringLiteral("警告：导入前请您务必先备份数据库"));
    QCOMPARE(w.workbookLabel->text(), QStringLiteral("Execl路径："));
    QCOMPARE(w.workbookPath->accessibleName(), QStringLiteral("Execl路径："));
    QCOMPARE(w.databasePath->accessibleName(), QStringLiteral("数据库路径："));
    QCOMPARE(w.openWorkbookButton->text(), QStringLiteral("打开Excel文件"));
    QCOMPARE(w.chooseDatabaseButton->text(), QStringLiteral("选择数据库"));
    QCOMPARE(w.importButton->accessibleName(), QStringLiteral("Excel自动导入"));
    QCOMPARE(w.instructions->title(), QStringLiteral("导入使用说明"));
    QStringList lines;
    for (const QLabel* l : w.instructions->findChildren<QLabel*>())
        lines.append(l->text());
    QCOMPARE(lines, QStringList(
                        {QStringLiteral("1、将淘宝中成功付款等待发货打印的订单生成报表保存到电脑上"
                                        "，文件为CSV格式"),
                         QStringLiteral("2、将文件用EXCEL打开，右键左下角的工作表重命名为brimvale，"
                                        "然后另存为普通的xls格式。"),
                         QStringLiteral("3、导入成功后，到主界面点“全部记录”进行查看，然后分别点批"
                                        "量导入下面的按钮进行优化。")}));
    // Every control lies inside the fixed client area.
    for (const QWidget* child : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(w.rect().contains(child->geometry()), qPrintable(child->objectName()));
}

// The test platform hands out queued file names; a click with the queue empty acts as a cancelled
// dialog. Each dialog's title and filter are recorded, even the cancelled one's, so the third
// entry is the database dialog.
void TestImport::fileDialogsFillTheFields() {
    test::TestEnv env;
    Texcell w;
    auto* p = env.platform();
    p->fileNames.enqueue(QStringLiteral("/tmp/a.xls"));
    w.openWorkbookButton->click();
    QCOMPARE(w.workbookPath->text(), QStringLiteral("/tmp/a.xls"));
    w.openWorkbookButton->click(); // cancelled: the field keeps its text
    QCOMPARE(w.workbookPath->text(), QStringLiteral("/tmp/a.xls"));
    p->fileNames.enqueue(QStringLiteral("/tmp/b.mdb"));
    w.chooseDatabaseButton->click();
    QCOMPARE(w.databasePath->text(), QStringLiteral("/tmp/b.mdb"));
    QCOMPARE(p->dialogTitles, QStringList({QStringLiteral("请选择相应的Excel文件"),
                                           QStringLiteral("请选择相应的Excel文件"),
                                           QStringLiteral("请选择相应的MDB文件")}));
    QVERIFY(p->dialogFilters.at(0).contains(QStringLiteral("*.xls")));
    QVERIFY(p->dialogFilters.at(0).contains(QStringLiteral("*.csv")));
    QVERIFY(p->dialogFilters.at(0).contains(QStringLiteral("*.xlsx")));
    QCOMPARE(p->dialogFilters.at(2), QStringLiteral("access (*.mdb)"));
}

void TestImport::helpLinkOpensMakerSite() {
    test::TestEnv env;
    Texcell w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Clicked 20 pixels in and halfway down, on the link text, so the label's link handling is
    // what opens the address.
    QTest::mouseClick(w.helpLink, Qt::LeftButton, {}, QPoint(20, w.helpLink->height() / 2));
    QCOMPARE(env.platform()->openedUrls, QList<QUrl>({QUrl(kImportHelpUrl)}));
}

void TestImport::importsEveryColumn_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("xls") << "orders.xls";
    QTest::newRow("csv gbk") << "orders_gbk.csv";
    QTest::newRow("csv utf-8 bom") << "orders_utf8_bom.csv";
    QTest::newRow("csv utf-8") << "orders_utf8.csv";
}

// The same two orders from an .xls and three CSV encodings must be stored with identical values.
void TestImport::importsEveryColumn() {
    QFETCH(QString, file);
    test::TestEnv env;
    // A path with a blank inside, typed with blanks around it.
    const QString copy = env.path(QStringLiteral("我的 订单.") + QFileInfo(file).suffix());
    QVERIFY(QFile::copy(fixture(file), copy));
    int reloads = 0;
    Texcell w([&] { ++reloads; });
    // Blanks around both paths are trimmed before the files are opened.
    w.workbookPath->setText(QStringLiteral("  ") + copy + QStringLiteral(" "));
    w.databasePath->setText(QStringLiteral(" ") + env.dataMdb() + QStringLiteral("  "));
    w.importButton->click();
    QCOMPARE(env.platform()->texts(), QStringList{imported(2)});
    QCOMPARE(env.platform()->messages.at(0).caption, QStringLiteral("警告"));
    // The callback given to Texcell runs once, after a successful import.
    QCOMPARE(reloads, 1);

    const QString status = QStringLiteral("买家已付款，等待卖家发货");
    // Quantity and amount are stored as numbers, the long order number as text. Quotes and a line
    // break inside the message survive, and an empty message becomes NULL. z repeats the status.
    const QList<QVariantList> expected = {
        {QStringLiteral("张三"), QStringLiteral("13925130165"),
         QStringLiteral("广东省 广州市 越秀区 黄花岗街道环市东路3101号(510180)"),
         QStringLiteral("快递"), status, 1.0, 201.12, QStringLiteral("纯棉T恤 \"白色\" XL"),
         QStringLiteral("tb_小明"), QStringLiteral("35153131473293579"),
         QStringLiteral("请发顺丰,\n谢谢"), QStringLiteral("2017-07-08 00:42:39"), status,
         QStringLiteral("text")},
        {QStringLiteral("李四"), QStringLiteral("13800138000"),
         QStringLiteral("浙江省 杭州市 西湖区 浙江省杭州市西湖区某某路8号"), QStringLiteral("快递"),
         status, 2.0, 88.0, QStringLiteral("帆布鞋"), QStringLiteral("李四2017"),
         QStringLiteral("35153131473293580"), QVariant(), QStringLiteral("2017-07-09 10:05:00"),
         status, QStringLiteral("text")},
    };
    const QList<QVariantList> rows = dataRows(env.dataMdb());
    QCOMPARE(rows.size(), expected.size());
    // Compared cell by cell, so a failure names the row and the column with the stored value.
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < expected.at(r).size(); ++c)
            QVERIFY2(rows.at(r).at(c) == expected.at(r).at(c),
                     qPrintable(QStringLiteral("row %1 column %2: %3")
                                    .arg(r)
                                    .arg(c)
                                    .arg(rows.at(r).at(c).toString())));
}

// Each row gives the first line of the one warning, and part of its second line if there is one.
void TestImport::failuresLeaveDataUnchanged_data() {
    QTest::addColumn<QString>("workbook"); // a fixture, "dir:" a file of the test, "text:" as typed
    QTest::addColumn<QString>("database"); // "data.mdb", "other.mdb" (another password)...
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason"); // the second line, in part; empty: no second line
    QTest::newRow("sheet not named brimvale")
        << "wrong_sheet.xls"
        << "data.mdb" << kFailure
        << "没有名为“brimvale”的工作表，文件中的工作表是：ExportOrderList201707081230、Sheet2。";
    QTest::newRow("no 买家留言 column")
        << "no_message.xls"
        << "data.mdb" << kFailure << "工作表的第1行缺少这些列标题：买家留言。";
    QTest::newRow("quantity not a number")
        << "bad_number.xls"
        << "data.mdb" << kFailure << "第3行“宝贝总数量”的值“两件”不能保存：不是有效的数字。";
    QTest::newRow("workbook missing") << "dir:nothere.xls"
                                      << "data.mdb" << kFailure << "找不到文件";
    QTest::newRow("unclosed quote in csv") << "dir:broken.csv"
                                           << "data.mdb" << kFailure << "有一个引号没有结束";
    QTest::newRow("not a workbook") << "dir:picture.xls"
                                    << "data.mdb" << kFailure << "不支持这种文件";
    QTest::newRow("damaged xls") << "dir:damaged.xls"
                                 << "data.mdb" << kFailure << "无法读取Excel文件";
    QTest::newRow("damaged xlsx") << "dir:damaged.xlsx"
                                  << "data.mdb" << kFailure << "无法读取Excel文件";
    // other.mdb is created below with another password.
    QTest::newRow("other password") << "orders.xls"
                                    << "other.mdb" << kNoAccess << "数据库密码不正确";
    QTest::newRow("database missing") << "orders.xls"
                                      << "missing.mdb" << kNoAccess << "找不到数据库文件";
    // Blanks alone count as no path once trimmed.
    QTest::newRow("workbook path blank") << "text:   "
                                         << "data.mdb" << kNoPath << "";
    QTest::newRow("database path empty") << "orders.xls"
                                         << "" << kNoPath << "";
}

void TestImport::failuresLeaveDataUnchanged() {
    QFETCH(QString, workbook);
    QFETCH(QString, database);
    QFETCH(QString, message);
    QFETCH(QString, reason);
    test::TestEnv env;
    seedOneRecord(env.dataMdb());
    QFile picture(env.path(QStringLiteral("picture.xls")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    // Bytes that are not a workbook, saved under an .xls name.
    static const char png[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0";
    // sizeof counts the whole array, embedded NULs included; the minus one drops only the NUL the
    // literal adds at its end.
    picture.write(png, sizeof png - 1);
    picture.close();
    // The first kilobyte of a real workbook, then nothing.
    QFile damagedXls(env.path(QStringLiteral("damaged.xls")));
    QVERIFY(damagedXls.open(QIODevice::WriteOnly));
    QFile orders(fixture(QStringLiteral("orders.xls")));
    QVERIFY(orders.open(QIODevice::ReadOnly));
    // A real workbook cut after its first 1024 bytes; the .xlsx below is cut the same way.
    damagedXls.write(orders.read(1024));
    damagedXls.close();
    QFile damagedXlsx(env.path(QStringLiteral("damaged.xlsx")));
    QVERIFY(damagedXlsx.open(QIODevice::WriteOnly));
    QFile shop(fixture(QStringLiteral("libreoffice/shop.xlsx")));
    QVERIFY(shop.open(QIODevice::ReadOnly));
    damagedXlsx.write(shop.read(1024));
    damagedXlsx.close();
    // Taken after seeding, so any write by a failed import shows up as a difference.
    const QList<QVariantList> before = dataRows(env.dataMdb());
    db::Connection::createFile(env.path(QStringLiteral("other.mdb")), QStringLiteral("wrong"));
    QFile broken(env.path(QStringLiteral("broken.csv")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The second line opens a quote that never closes.
    broken.write("\"收货人姓名\",\"联系手机\"\r\n\"张三,13925130165\r\n");
    broken.close();

    int reloads = 0;
    Texcell w([&] { ++reloads; });
    if (workbook.startsWith(QLatin1String("dir:")))
        w.workbookPath->setText(env.path(workbook.mid(4)));
    else if (workbook.startsWith(QLatin1String("text:")))
        w.workbookPath->setText(workbook.mid(5));
    else
        w.workbookPath->setText(fixture(workbook));
    // An empty column stays an empty field rather than becoming a path in the test directory.
    w.databasePath->setText(database.isEmpty() ? QString() : env.path(database));
    w.importButton->click();
    const QStringList texts = env.platform()->texts();
    QCOMPARE(texts.size(), 1);
    const QStringList lines = texts.at(0).split(QLatin1Char('\n'));
    QCOMPARE(lines.at(0), message);
    if (reason.isEmpty())
        QCOMPARE(lines.size(), 1);
    else
        QVERIFY2(lines.size() == 2 && lines.at(1).contains(reason), qPrintable(texts.at(0)));
    QCOMPARE(env.platform()->messages.at(0).caption, QStringLiteral("警告"));
    // A failed import never asks the main list to reload.
    QCOMPARE(reloads, 0);
    QCOMPARE(dataRows(env.dataMdb()), before);
}

// After a first import of two orders on top of the seeded record: 是 adds only the new order (1 + 2
// + 1 = 4), 否 adds all three again (1 + 2 + 3 = 6), 取消 adds nothing and shows only the question.
void TestImport::importingTwiceAsks_data() {
    QTest::addColumn<int>("answer"); // MsgButton
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("records");
    QTest::newRow("是: skip them")
        << int(MsgButton::Yes)
        << kSuccess + QStringLiteral("\n本次导入了 1 个订单，跳过了 2 个已经导入过的订单。") << 4;
    QTest::newRow("否: import all") << int(MsgButton::No) << imported(3) << 6;
    QTest::newRow("取消: nothing") << int(MsgButton::Cancel) << QString() << 3;
}

void TestImport::importingTwiceAsks() {
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(int, records);
    test::TestEnv env;
    seedOneRecord(env.dataMdb()); // no order number: never counted
    Texcell w;
    w.workbookPath->setText(fixture(QStringLiteral("orders_gbk.csv")));
    w.databasePath->setText(env.dataMdb());
    w.importButton->click();
    QCOMPARE(env.platform()->texts(), QStringList{imported(2)});
    // The same two orders and a new one, its number with blanks around it.
    const QString again = env.path(QStringLiteral("again.csv"));
    QFile in(fixture(QStringLiteral("orders_utf8.csv")));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    // The appended copy starts at the last order number and swaps it for a new number padded with
    // blanks, giving the third order.
    const qsizetype last = bytes.lastIndexOf("=\"35153131473293580\"");
    QVERIFY(last > 0);
    bytes += bytes.mid(last).replace("=\"35153131473293580\"", "\" 35153131473293599 \"");
    QFile out(again);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    // Clears the first import's messages, so only this import's question and result are checked.
    env.platform()->clear();
    // Answers the duplicate question that the click below raises.
    env.platform()->answers.enqueue(MsgButton(answer));
    w.workbookPath->setText(again);
    w.importButton->click();
    const QList<test::Message>& shown = env.platform()->messages;
    QCOMPARE(shown.at(0).kind, test::Message::Question);
    QCOMPARE(shown.at(0).text, QStringLiteral("有 2 个订单已经导入过，是否跳过这些订单？"));
    QCOMPARE(shown.size(), message.isEmpty() ? 1 : 2);
    if (!message.isEmpty())
        QCOMPARE(shown.at(1).text, message);
    QCOMPARE(dataRows(env.dataMdb()).size(), records);
    // The window keeps its connection until it closes.
    QVERIFY(w.ADOConnection1->isOpen());
    w.show();
    // Closing the shown window is what closes the connection.
    w.close();
    QVERIFY(!w.ADOConnection1->isOpen());
}

void TestImport::spreadsheetProgramWorkbooks_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("xls") << "libreoffice/shop.xls";
    QTest::newRow("xlsx") << "libreoffice/shop.xlsx";
}

// The shop's CSV saved by a spreadsheet program: order numbers are formulas
// with their text as cached result, amounts numbers, times date cells, and
// one buyer's message is as long as a cell can be.
void TestImport::spreadsheetProgramWorkbooks() {
    QFETCH(QString, file);
    test::TestEnv env;
    // A bracket in the folder and the file name, as sellers name their files.
    QVERIFY(QDir().mkpath(env.path(QStringLiteral("订单[备份]"))));
    const QString copy =
        env.path(QStringLiteral("订单[备份]/订单[12月].") + QFileInfo(file).suffix());
    QVERIFY(QFile::copy(fixture(file), copy));
    Texcell w;
    w.workbookPath->setText(copy);
    w.databasePath->setText(env.dataMdb());
    w.importButton->click();
    QCOMPARE(env.platform()->texts(), QStringList{imported(3)});
    const QString status = QStringLiteral("买家已付款，等待卖家发货");
    // The six-character phrase repeated 6000 times gives 36000 characters, cut to 32766, plus one
    // more makes 32767.
    const QString longMessage =
        QString(QStringLiteral("请周末送货，")).repeated(6000).left(32766) + QStringLiteral("末");
    // Unlike the CSV, the item title has no quotes. The third order holds 10 items for 0.5 and the
    // longest message.
    const QList<QVariantList> expected = {
        {QStringLiteral("张三"), QStringLiteral("13925130165"),
         QStringLiteral("广东省 广州市 越秀区 黄花岗街道环市东路3101号(510180)"),
         QStringLiteral("快递"), status, 1.0, 201.12, QStringLiteral("纯棉T恤 白色 XL"),
         QStringLiteral("tb_小明"), QStringLiteral("35153131473293579"), QStringLiteral("请发顺丰"),
         QStringLiteral("2017-07-08 00:42:39"), status, QStringLiteral("text")},
        {QStringLiteral("李四"), QStringLiteral("13800138000"),
         QStringLiteral("浙江省 杭州市 西湖区 某某路8号"), QStringLiteral("快递"), status, 2.0,
         88.0, QStringLiteral("帆布鞋"), QStringLiteral("李四2017"),
         QStringLiteral("35153131473293580"), QVariant(), QStringLiteral("2017-07-09 10:05:00"),
         status, QStringLiteral("text")},
        {QStringLiteral("王五"), QStringLiteral("13700137000"),
         QStringLiteral("北京 北京市 朝阳区 建国路1号"), QStringLiteral("EMS"), status, 10.0, 0.5,
         QStringLiteral("袜子"), QStringLiteral("王五"), QStringLiteral("35153131473293581"),
         longMessage, QStringLiteral("2017-07-10 08:01:02"), status, QStringLiteral("text")},
    };
    const QList<QVariantList> rows = dataRows(env.dataMdb());
    QCOMPARE(rows.size(), expected.size());
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < expected.at(r).size(); ++c)
            QVERIFY2(rows.at(r).at(c) == expected.at(r).at(c),
                     qPrintable(QStringLiteral("row %1 column %2: %3")
                                    .arg(r)
                                    .arg(c)
                                    .arg(rows.at(r).at(c).toString().left(60))));
}

namespace {

// A UTF-8 report with the import's columns; {Q}, {A}, {T}, {M} are the
// second order's quantity, amount, payment time and message.
QByteArray reportCsv(const QByteArray& quantity, const QByteArray& amount, const QByteArray& time,
                     const QByteArray& message) {
    // Twelve column titles, then two orders with order numbers in ="..." form. The title is row 1
    // and the substituted second order row 3, which is the row the refusal messages name.
    return "订单编号,买家会员名,买家实际支付金额,订单状态,买家留言,收货人姓名,收货地址,运送方式,"
           "联系手机,订单付款时间,宝贝标题,宝贝总数量\r\n"
           "=\"1001\",甲,10.5,已付款,,张三,北京市,快递,13900000000,2024-01-02 03:04:05,书,1\r\n"
           "=\"1002\",乙," +
           amount + ",已付款," + message + ",李四,上海市,快递,13900000001," + time + ",笔," +
           quantity + "\r\n";
}

} // namespace

void TestImport::badValuesAreRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray t = "2024-01-02 03:04:05";
    // 1e999 overflows a double, so it is refused like the literal texts inf and nan.
    QTest::newRow("1e999") << reportCsv("1", "1e999", t, "")
                           << "第3行“买家实际支付金额”的值“1e999”不能保存：不是有效的数字。";
    QTest::newRow("inf") << reportCsv("inf", "1", t, "")
                         << "第3行“宝贝总数量”的值“inf”不能保存：不是有效的数字。";
    QTest::newRow("nan") << reportCsv("1", "nan", t, "")
                         << "第3行“买家实际支付金额”的值“nan”不能保存：不是有效的数字。";
    QTest::newRow("impossible date")
        << reportCsv("1", "1", "2024-13-45 25:61:61", "")
        << "第3行“订单付款时间”的值“2024-13-45 25:61:61”不能保存：不是有效的日期时间。";
    QTest::newRow("25 o'clock") << reportCsv("1", "1", "2024-02-29 25:00:00", "")
                                << "第3行“订单付款时间”的值“2024-02-29 25:00:00”不能保存";
    // The length is given, so the NUL is kept: 6 + 1 + 6 = 13 UTF-8 bytes. The message shows it as
    // \x00.
    QTest::newRow("text cut at a NUL")
        << reportCsv("1", "1", t, QByteArray("请发\0顺丰", 13))
        << "第3行“买家留言”的值“请发\\x00顺丰”不能保存：含有空字符（NUL）";
    // A byte after the last line ending makes a fourth row of one field.
    QTest::newRow("stray byte at the end") << reportCsv("1", "1", t, "") + "\xff"
                                           << "第4行只有1个字段，比标题行的12个少";
    QTest::newRow("row with fewer fields")
        << reportCsv("1", "1", t, "") + "=\"1003\",丙,5\r\n"
        << "第4行只有3个字段，比标题行的12个少：“=\"1003\",丙,5”。";
    QTest::newRow("control character") << reportCsv("1", "1", t, "\x1a")
                                       << "第3行“买家留言”的值“\\x1a”不能保存：含有无法识别的字符";
}

// Only the start is compared, since the reason may be followed by more text.
void TestImport::badValuesAreRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    test::TestEnv env;
    seedOneRecord(env.dataMdb());
    const QList<QVariantList> before = dataRows(env.dataMdb());
    QFile f(env.path(QStringLiteral("orders.csv")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    Texcell w;
    w.workbookPath->setText(f.fileName());
    w.databasePath->setText(env.dataMdb());
    w.importButton->click();
    const QStringList texts = env.platform()->texts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.at(0).startsWith(kFailure + QLatin1Char('\n') + reason),
             qPrintable(texts.at(0)));
    QCOMPARE(dataRows(env.dataMdb()), before);
}

void TestImport::awkwardFilesImport_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("records");
    // The second order's time has slashes, no leading zeros and no seconds.
    const QByteArray good = reportCsv("2", "20", "2024/1/2 3:04", "");
    QByteArray semicolons = good;
    // Every comma becomes a semicolon, none of the values holds one, so the whole report uses the
    // other separator.
    semicolons.replace(',', ';');
    QTest::newRow("semicolons") << semicolons << imported(2) << 2;
    // Only the title line with its line ending: no order is imported, and the message has no
    // success line.
    QTest::newRow("titles only") << good.left(good.indexOf("\r\n") + 2)
                                 << "文件中没有找到订单（只有标题行），没有导入任何订单。" << 0;
}

void TestImport::awkwardFilesImport() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(int, records);
    test::TestEnv env;
    QFile f(env.path(QStringLiteral("orders.csv")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    Texcell w;
    w.workbookPath->setText(f.fileName());
    w.databasePath->setText(env.dataMdb());
    w.importButton->click();
    QCOMPARE(env.platform()->texts(), QStringList{message});
    const QList<QVariantList> rows = dataRows(env.dataMdb());
    QCOMPARE(rows.size(), records);
    if (records > 0) {
        // The ="1002" form is stored as the bare number text.
        QCOMPARE(rows.at(1).at(9), QVariant(QStringLiteral("1002")));
        QCOMPARE(rows.at(0).at(11), QVariant(QStringLiteral("2024-01-02 03:04:05")));
        // The short time gets zero seconds and leading zeros.
        QCOMPARE(rows.at(1).at(11), QVariant(QStringLiteral("2024-01-02 03:04:00")));
    }
}

// QTEST_MAIN, not the GUI-less form, since these tests build and show widgets.
QTEST_MAIN(TestImport)
#include "tst_import.moc"

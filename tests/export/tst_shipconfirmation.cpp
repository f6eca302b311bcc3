// "导出发货单": the shop's bulk-shipping file, read back as GBK CSV by Python's
// csv module (a reader that is not ours).

#include "data/Dm.h"
#include "data/Schema.h"
#include "data/db/Dataset.h"
#include "export/ShipConfirmation.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

using namespace tolvi;

namespace {

// The rows of a GBK CSV file as Python reads them; an error text on failure.
QList<QStringList> readGbkCsv(const QString& path, QString* error) {
    // Python opens the file as GBK with newline='' so that the csv module handles quoting and line
    // ends itself. Bytes that are not valid GBK raise an error and give a nonzero exit.
    static const char* script = R"(
import csv, json, sys
with open(sys.argv[1], encoding='gbk', newline='') as f:
    json.dump(list(csv.reader(f)), sys.stdout)
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(script), path});
    QList<QStringList> rows;
    // On a timeout after 60 s or a nonzero exit, the rows come back empty and error holds Python's
    // stderr.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return rows;
    }
    // The script prints one JSON array of rows, each an array of cell strings.
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells.append(cell.toString());
        rows.append(cells);
    }
    return rows;
}

} // namespace

class TestShipConfirmation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void writesTheListedRecordsWithNumbers();
    void nothingToWrite();
    void cancelledOrUnwritable();

private:
    void insert(const QString& a, const QString& d, const QString& g, const QString& j,
                const QString& ydh);

    // Both are rebuilt before each test by init and released by cleanup in reverse order: the data
    // module before the environment that holds its file.
    std::unique_ptr<test::TestEnv> env_;
    std::unique_ptr<Tdmfm> dm_;
};

void TestShipConfirmation::init() {
    env_ = std::make_unique<test::TestEnv>();
    // The data module opens the data.mdb of this test's environment.
    dm_ = std::make_unique<Tdmfm>(mainConnectionString(env_->dataMdb()));
    const QString printed = QStringLiteral("已打印");
    insert(QStringLiteral("张三"), QStringLiteral("申通快递"), printed,
           QStringLiteral("3581234567890123456"), QStringLiteral("773000000098"));
    insert(QStringLiteral("李四"), QStringLiteral("EMS邮政快递"), printed,
           QStringLiteral("3581234567890123457"), QStringLiteral("EE123456785CN"));
    insert(QStringLiteral("王五"), QStringLiteral("申通快递"), printed,
           QStringLiteral("3581234567890123458"), QString());
    insert(QStringLiteral("赵六"), QStringLiteral("申通快递"), printed, QString(),
           QStringLiteral("773000000099"));
    // not listed: the filter leaves it out
    insert(QStringLiteral("钱七"), QStringLiteral("申通快递"), QStringLiteral("未打印"),
           QStringLiteral("3581234567890123459"), QStringLiteral("773000000100"));
    // the same order and parcel on a second record (two goods of one order)
    insert(QStringLiteral("张三"), QStringLiteral("申通快递"), printed,
           QStringLiteral("3581234567890123456"), QStringLiteral("773000000098"));
    // a courier name with a comma is quoted, not split
    insert(QStringLiteral("孙八"), QStringLiteral("德邦,物流"), printed,
           QStringLiteral("3581234567890123460"), QStringLiteral("DPK20000000001"));
    // Only 已打印 records are listed, which leaves 钱七 out.
    dm_->ADOQuery15->setSql(QStringLiteral("select * from data where g='已打印'"));
    dm_->ADOQuery15->open();
    // Sorting j descending gives the order the expected CSV rows follow.
    dm_->ADOQuery15->sort(QStringLiteral("j DESC"));
}

void TestShipConfirmation::cleanup() {
    dm_.reset();
    env_.reset();
}

void TestShipConfirmation::insert(const QString& a, const QString& d, const QString& g,
                                  const QString& j, const QString& ydh) {
    // A null QString becomes a null QVariant, so a missing j or ydh is stored as NULL rather than
    // as empty text.
    auto orNull = [](const QString& v) { return v.isNull() ? QVariant() : QVariant(v); };
    dm_->ADOConnection1->execBound(
        QStringLiteral("INSERT INTO data (a, d, g, j, ydh) VALUES (?, ?, ?, ?, ?)"),
        {a, d, g, orNull(j), orNull(ydh)});
}

void TestShipConfirmation::writesTheListedRecordsWithNumbers() {
    const QString path = env_->path(QStringLiteral("发货单.csv"));
    // The enqueued name answers the save dialog.
    env_->platform()->fileNames.enqueue(path);
    exportShipConfirmation(nullptr, dm_->ADOQuery15);

    QString error;
    const QList<QStringList> rows = readGbkCsv(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // In list order (order number descending); one line for the repeated parcel.
    const QList<QStringList> expected{
        {"订单编号", "物流公司", "运单号"},
        {"=\"3581234567890123460\"", "德邦,物流", "DPK20000000001"},
        {"=\"3581234567890123457\"", "EMS邮政快递", "EE123456785CN"},
        {"=\"3581234567890123456\"", "申通快递", "773000000098"},
    };
    // Order numbers come back as the text ="…". 德邦,物流 stays one cell, and the two 张三 records give
    // a single line.
    QCOMPARE(rows, expected);

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xB6\xA9\xB5\xA5\xB1\xE0\xBA\xC5,")); // 订单编号 in GBK, no BOM
    // Lines end with CRLF.
    QVERIFY(bytes.endsWith("\r\n"));

    QCOMPARE(env_->platform()->dialogTitles, QStringList{QStringLiteral("导出发货单")});
    QCOMPARE(env_->platform()->messages.size(), 1);
    const test::Message& m = env_->platform()->messages.first();
    QCOMPARE(m.kind, test::Message::Information);
    // Three records are written and two are reported as skipped, each with its reason. 钱七 is not
    // in the list and so is not mentioned.
    QVERIFY2(m.text.startsWith(QStringLiteral("已导出 3 条发货记录到")), qPrintable(m.text));
    QVERIFY2(m.text.contains(QStringLiteral("以下 2 条记录没有订单编号、运单号或快递方式，未写入："
                                            "\n王五（无运单号）\n赵六（无订单编号）")),
             qPrintable(m.text));
    QVERIFY(!m.text.contains(QStringLiteral("钱七")));
}

void TestShipConfirmation::nothingToWrite() {
    // Only the two incomplete records are listed, so no record qualifies.
    dm_->ADOQuery15->setSql(QStringLiteral("select * from data where a in ('王五','赵六')"));
    dm_->ADOQuery15->open();
    exportShipConfirmation(nullptr, dm_->ADOQuery15);
    // Nothing to write is found before any file is asked for, so no save dialog appears.
    QVERIFY(env_->platform()->dialogTitles.isEmpty()); // no file asked for
    QCOMPARE(env_->platform()->messages.size(), 1);
    QCOMPARE(env_->platform()->messages.first().kind, test::Message::Warning);
    QCOMPARE(env_->platform()->lastText(),
             QStringLiteral("列表中没有同时具有订单编号和运单号的记录，未导出发货单。\n\n"
                            "未写入的记录：\n王五（无运单号）\n赵六（无订单编号）"));
}

void TestShipConfirmation::cancelledOrUnwritable() {
    // No name is enqueued, so the dialog is cancelled and nothing is reported.
    exportShipConfirmation(nullptr, dm_->ADOQuery15); // the dialog cancelled
    QVERIFY(env_->platform()->messages.isEmpty());

    // The folder does not exist: one warning, and no file is created.
    const QString nowhere = env_->path(QStringLiteral("no/such/folder/发货单.csv"));
    env_->platform()->fileNames.enqueue(nowhere);
    exportShipConfirmation(nullptr, dm_->ADOQuery15);
    QCOMPARE(env_->platform()->messages.size(), 1);
    QCOMPARE(env_->platform()->messages.first().kind, test::Message::Warning);
    QVERIFY(env_->platform()->lastText().startsWith(QStringLiteral("导出失败：无法创建文件")));
    QVERIFY(!QFile::exists(nowhere));
}

QTEST_MAIN(TestShipConfirmation)
#include "tst_shipconfirmation.moc"

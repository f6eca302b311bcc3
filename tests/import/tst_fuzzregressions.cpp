// Inputs the fuzz targets (fuzz/) found faults with, kept so they stay fixed.
#include "data/db/DbError.h"
#include "import/CsvTable.h"
#include "import/FreeXlGuard.h"
#include "import/WorkbookLoader.h"

#include <QTest>
#include <QtEndian>

using namespace tolvi;

class TestFuzzRegressions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void damagedWorkbookIsRefused_data();
    void damagedWorkbookIsRefused();
    void freexlGuard_data();
    void freexlGuard();
    void goodWorkbookStillReads();
};

void TestFuzzRegressions::damagedWorkbookIsRefused_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    // The directory sector holds text, so an entry's name length is 11,832
    // bytes: FreeXL converted that much of its stack (stack-buffer-underflow).
    QTest::newRow("FreeXL directory name length")
        << "xls-freexl-overread.xls" << QStringLiteral("文件的目录已损坏");
    // A cell in column 65,289: the statement matched 65,289 column names
    // against each other for minutes (a fuzzer time-out).
    QTest::newRow("cell past column IV")
        << "xls-too-many-columns.xls" << QStringLiteral("工作表“brimvale”超过256列");
}

void TestFuzzRegressions::damagedWorkbookIsRefused() {
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const QString path = QStringLiteral(TOLVI_SOURCE_DIR "/tests/fixtures/fuzz/") + file;
    QVERIFY(QFile::exists(path));
    try {
        loadOrderSheet(path, QStringLiteral("brimvale"));
        QFAIL("a damaged workbook was read");
    } catch (const db::DbError& e) {
        QVERIFY2(e.message().contains(QStringLiteral("无法读取Excel文件")) &&
                     e.message().contains(reason),
                 qPrintable(e.message()));
    }
}

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// orders.xls with the name length of directory entry `entry` (of its first
// directory sector, sector 9 of 512 bytes) set.
QByteArray withNameLength(int entry, quint16 length) {
    QByteArray file =
        readFile(QStringLiteral(TOLVI_SOURCE_DIR "/tests/fixtures/import/orders.xls"));
    qToLittleEndian(length, file.data() + (9 + 1) * 512 + entry * 128 + 64);
    return file;
}

} // namespace

// FreeXL is not called for a directory it would read past; every workbook
// a spreadsheet program writes still reaches it.
void TestFuzzRegressions::freexlGuard_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("mayOpen");
    const QString fixtures = QStringLiteral(TOLVI_SOURCE_DIR "/tests/fixtures/");
    for (const char* name : {"orders.xls", "sparse_rows.xls", "wrong_sheet.xls", "bad_number.xls",
                             "no_message.xls", "libreoffice/shop.xls"})
        QTest::newRow(name) << readFile(fixtures + "import/" + name) << true;
    QTest::newRow("fuzz finding") << readFile(fixtures + "fuzz/xls-freexl-overread.xls") << false;
    QTest::newRow("full 64-byte name") << withNameLength(2, 64) << true;
    QTest::newRow("name past its field") << withNameLength(2, 66) << false;
    QTest::newRow("last entry of the sector") << withNameLength(3, 0xFFFF) << false;
    QTest::newRow("not a compound file") << QByteArray("PK\x03\x04") << true;
}

void TestFuzzRegressions::freexlGuard() {
    QFETCH(QByteArray, file);
    QFETCH(bool, mayOpen);
    QVERIFY(!file.isEmpty());
    QCOMPARE(freexlMayOpen(file), mayOpen);
}

// The reading in the reader process hands back every value intact.
void TestFuzzRegressions::goodWorkbookStillReads() {
    const db::ExternalTable t = loadOrderSheet(
        QStringLiteral(TOLVI_SOURCE_DIR "/tests/fixtures/import/orders.xls"), "brimvale");
    QVERIFY(t.columns.contains(QStringLiteral("收货人姓名")));
    QVERIFY(!t.rows.empty());
    const qsizetype name = t.columns.indexOf(QStringLiteral("收货人姓名"));
    QVERIFY(!t.rows[0].at(name).toString().isEmpty());
    try {
        loadOrderSheet(QStringLiteral(TOLVI_SOURCE_DIR "/tests/fixtures/import/wrong_sheet.xls"),
                       "brimvale");
        QFAIL("a missing sheet was read");
    } catch (const db::DbError& e) {
        QVERIFY2(e.message().contains(QStringLiteral("没有名为“brimvale”的工作表")),
                 qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "tst_fuzzregressions.moc"

// The .xls reader process: the import's readings go through it, a reader
// that crashes, hangs or answers nonsense makes the file unreadable, and a
// sanitizer report from it fails a sanitizer build.
#include "data/db/DbError.h"
#include "import/WorkbookLoader.h"
#include "import/XlsReaderProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvi;

namespace {

// Workbook read by the tests below; each read asks for the sheet brimvale in it.
const QString kOrders = QStringLiteral(TOLVI_SOURCE_DIR "/tests/fixtures/import/orders.xls");
// Part of the error text that every faulty-reader case, and the fake-report case, must end up
// showing.
const QString kUnreadable = QStringLiteral("文件已损坏或不是Excel 97-2003工作簿");
// In the C++ string, \\n is a backslash followed by an n. printf in the script turns it into a
// newline, so the report reaches the reader's error output as two lines.
const char kFakeReport[] = "==4242==ERROR: AddressSanitizer: stack-buffer-underflow on address "
                           "0x7ffe9dbfc540\\nSUMMARY: AddressSanitizer: stack-buffer-underflow";

// A shell script standing in for the reader.
QString script(const QTemporaryDir& dir, const QString& body) {
    // The script always gets the same name in dir. An empty path comes back when the file cannot
    // be opened for writing.
    const QString path = dir.filePath(QStringLiteral("reader.sh"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write("#!/bin/sh\n" + body.toUtf8() + "\n");
    f.close();
    // Owner execute permission is added to the permissions the file already has, because the
    // reader is started by its path and not through sh.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

// Runs read and returns the message of a db::DbError it throws, or an empty string when it returns
// normally. Exceptions of other types pass through.
QString errorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const db::DbError& e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestXlsReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importReadsThroughTheReader();
    void faultyReader_data();
    void faultyReader();
    void sanitizerReports_data();
    void sanitizerReports();
    void reportFromTheReaderFailsSanitizerBuild();
    void readWithFakeReport();
};

// The import's reading is the reader process's: without the program it
// fails, and the column filter is asked there about every column.
void TestXlsReader::importReadsThroughTheReader() {
    QVERIFY(defaultXlsReader().program.endsWith(QStringLiteral("tolvi-xlsreader")));
    QStringList asked;
    const db::ExternalTable t =
        loadOrderSheet(kOrders, QStringLiteral("brimvale"), [&](int c, const QString& title) {
            asked.append(QString::number(c) + QLatin1Char(':') + title);
            return title == QStringLiteral("收货人姓名");
        });
    // There is one recorded call per column of the result, so the filter was asked once for each
    // column.
    QCOMPARE(asked.size(), t.columns.size());
    const qsizetype name = t.columns.indexOf(QStringLiteral("收货人姓名"));
    // The call at the column's own position carries that index, so the calls came in column order
    // with matching indices.
    QCOMPARE(asked.at(name), QString::number(name) + QStringLiteral(":收货人姓名"));
    QCOMPARE(t.rows.size(), size_t(2));
    QCOMPARE(t.rows.at(1).at(name).toString(), QStringLiteral("李四"));
    // Picks a column other than the kept one: column 1 when the kept one is 0, else column 0. Its
    // cell is a null QVariant because the filter returned false for it.
    QCOMPARE(t.rows.at(1).at(name == 0 ? 1 : 0), QVariant()); // not wanted

    // The variable overrides the program path. It is removed straight after so that later tests
    // use the default reader again.
    qputenv(kXlsReaderVariable, "/nonexistent/tolvi-xlsreader");
    const QString error = errorOf([] { loadOrderSheet(kOrders, QStringLiteral("brimvale")); });
    qunsetenv(kXlsReaderVariable);
    QVERIFY2(error.contains(QStringLiteral("找不到读取程序tolvi-xlsreader")), qPrintable(error));
}

void TestXlsReader::faultyReader_data() {
    QTest::addColumn<QString>("body");
    // Each row is a script body run as the reader. $$ is the shell's own pid, so kill -SEGV $$
    // makes the reader itself die by a signal.
    QTest::newRow("crashes") << "kill -SEGV $$";
    QTest::newRow("fails") << "exit 3";
    QTest::newRow("answers nonsense") << "printf 'garbage'";
    QTest::newRow("cuts its table short") << "printf '\\000\\002\\000\\000\\000\\001'";
    QTest::newRow("asks, then dies") << "printf '\\002\\000\\000\\000\\000\\000\\000\\000\\000'; "
                                        "head -c 1 >/dev/null; kill -SEGV $$";
    // exec replaces the shell with sleep under the same pid, so the pid written first is the
    // hanging process. It sleeps far past the 1000 ms limit.
    QTest::newRow("hangs") << "exec sleep 60";
}

// Whatever the reader does, the import says the file is unreadable, within
// its time limit, and leaves no reader behind.
void TestXlsReader::faultyReader() {
#ifdef Q_OS_WIN
    QSKIP("shell scripts stand in for the reader");
#endif
    QFETCH(QString, body);
    QTemporaryDir dir;
    XlsReader reader;
    // The script first writes its own pid to dir/pid, so the test can later check that this
    // process is gone.
    reader.program = script(dir, QStringLiteral("echo $$ > %1/pid\n").arg(dir.path()) + body);
    reader.timeoutMs = 1000;
    QElapsedTimer timer;
    timer.start();
    const QString error = errorOf([&] {
        readXlsSheet(reader, kOrders, QStringLiteral("brimvale"),
                     [](int, const QString&) { return true; });
    });
    QVERIFY2(error.contains(QStringLiteral("无法读取Excel文件")) && error.contains(kUnreadable),
             qPrintable(error));
    // The limit is well under the 60 s sleep of the hang case, so a hanging reader must be ended
    // by the timeout rather than waited out.
    QVERIFY(timer.elapsed() < 30000);
    QFile pid(dir.filePath(QStringLiteral("pid")));
    QVERIFY(pid.open(QIODevice::ReadOnly));
    const QByteArray id = pid.readAll().trimmed();
    QVERIFY(!id.isEmpty());
    // On Linux a /proc entry remains until a process is reaped, so a missing entry means the
    // reader was ended and collected.
    QVERIFY2(!QFile::exists(QStringLiteral("/proc/") + QString::fromLatin1(id)),
             "the reader is still running");
}

void TestXlsReader::sanitizerReports_data() {
    QTest::addColumn<QByteArray>("errors");
    QTest::addColumn<bool>("report");
    // Each input is error output from the reader, and report says whether holdsSanitizerReport
    // must find a report in it.
    QTest::newRow("address") << QByteArray("=================\n==12637==ERROR: AddressSanitizer: "
                                           "stack-buffer-underflow on address 0x7ffe\n")
                             << true;
    QTest::newRow("undefined behaviour")
        << QByteArray("import/XlsSheet.cpp:40:12: runtime error: signed integer overflow\n")
        << true;
    QTest::newRow("leak") << QByteArray("==1==ERROR: LeakSanitizer: detected memory leaks\n")
                          << true;
    QTest::newRow("a Qt warning") << QByteArray("QFile::open: No file name specified\n") << false;
    QTest::newRow("nothing") << QByteArray() << false;
}

void TestXlsReader::sanitizerReports() {
    QFETCH(QByteArray, errors);
    QFETCH(bool, report);
    QCOMPARE(holdsSanitizerReport(errors), report);
}

// A reader whose error output holds a sanitizer report: the report shows,
// and in a sanitizer build the program stops there, so no test passes over
// it. Run in a process of its own, readWithFakeReport.
void TestXlsReader::reportFromTheReaderFailsSanitizerBuild() {
#ifdef Q_OS_WIN
    QSKIP("shell scripts stand in for the reader");
#endif
    // The test binary starts itself with one test function as argument, so only readWithFakeReport
    // runs in the child, and a crash there cannot end this process.
    QProcess self;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without this variable readWithFakeReport skips, so ordinary runs of the suite pass over it.
    env.insert(QStringLiteral("TOLVI_TEST_FAKE_REPORT"), QStringLiteral("1"));
    self.setProcessEnvironment(env);
    self.start(QCoreApplication::applicationFilePath(), {QStringLiteral("readWithFakeReport")});
    QVERIFY(self.waitForFinished(60000));
    const QByteArray errors = self.readAllStandardError() + self.readAllStandardOutput();
    QVERIFY2(errors.contains("tolvi-xlsreader reported a fault") &&
                 errors.contains("ERROR: AddressSanitizer: stack-buffer-underflow"),
             errors.constData());
    // A sanitizer build must die on the report. Any other build must finish normally with exit
    // code 0, which means readWithFakeReport passed.
    if (sanitizerBuild()) {
        QCOMPARE(self.exitStatus(), QProcess::CrashExit);
    } else {
        QCOMPARE(self.exitStatus(), QProcess::NormalExit);
        QVERIFY2(self.exitCode() == 0, errors.constData());
    }
}

void TestXlsReader::readWithFakeReport() {
    if (qEnvironmentVariableIsEmpty("TOLVI_TEST_FAKE_REPORT"))
        QSKIP("run by reportFromTheReaderFailsSanitizerBuild");
    QTemporaryDir dir;
    XlsReader reader;
    reader.program =
        script(dir, QStringLiteral("printf '%1\\n' >&2; exit 1").arg(QLatin1String(kFakeReport)));
    const QString error =
        errorOf([&] { readXlsSheet(reader, kOrders, QStringLiteral("brimvale")); });
    // Outside a sanitizer build, the read still fails with the usual unreadable-file text.
    QVERIFY2(error.contains(kUnreadable), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestXlsReader)
#include "tst_xlsreader.moc"

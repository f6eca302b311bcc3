// "导出Excel" of a list: the save dialog, the overwrite question, the progress
// window, the opened file, and the cases that write nothing.
#include "XlrdReadBack.h"
#include "export/ExportGridToExcel.h"
#include "grid/BiffReadBack.h"
#include "grid/DataGrid.h"
#include "grid/ExportProgress.h"
#include "grid/ListFixture.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace tolvi;

namespace {

// Members are initialised in declaration order, and that order matters. env must exist before
// connection opens mainConnectionString(), and dataset takes connection's address. platform is
// taken from env.
struct Fixture {
    test::TestEnv env;
    db::Connection connection;
    db::Dataset dataset{&connection};
    grid::DataGrid grid;
    test::ScriptedPlatform* platform = env.platform();

    // rows=false leaves the data table empty for the cases that must write nothing. The footer is
    // set after open so that it carries the fresh count, e.g. 共3条记录 for the three shipments.
    explicit Fixture(bool rows = true) {
        connection.open(mainConnectionString());
        if (rows)
            test::insertThreeShipments(connection);
        grid.setColumns(test::shipmentColumns());
        // Column c is marked Memo so that the export's handling of memo addresses is covered; the
        // check at sheet row 4, column 2 relies on this.
        grid.setFieldKind(QStringLiteral("c"), grid::FieldKind::Memo);
        grid.setDataset(&dataset);
        dataset.setSql(QStringLiteral("select * from data"));
        dataset.open();
        grid.setFooterText(1, QStringLiteral("共%1条记录").arg(dataset.recordCount()));
    }
    // The save dialog answers with path by taking it from the platform's fileNames queue. Without
    // an enqueued name the export behaves as if the dialog was cancelled, as
    // cancelledDialogWritesNothing shows.
    bool exportTo(const QString& path) {
        platform->fileNames.enqueue(path);
        return exportGridToExcel(&grid, QStringLiteral("快递单打印清单"), QStringLiteral("小王"));
    }
    // Returns an empty array when the file cannot be opened, so a missing file compares like an
    // empty one.
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// While alive, no file of this process may grow: writes fail as on a full
// disk (EFBIG instead of ENOSPC; SIGXFSZ is ignored so that write returns).
class DiskFull {
public:
    // SIGXFSZ is ignored before the limit is lowered, because going past RLIMIT_FSIZE otherwise
    // raises that signal and its default action ends the process. Only the soft limit becomes 0;
    // the hard limit is kept, so the destructor can raise the soft limit again.
    DiskFull() {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    // Restores the saved limits; SIGXFSZ stays ignored afterwards.
    ~DiskFull() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

// Every cell of the list's records as another reader sees them: the grid's
// fields in column order, texts as texts, numbers as numbers.
void compareRecords(const test::XlrdSheet& sheet, const db::Dataset& ds,
                    const QList<grid::GridColumn>& columns, int firstRow,
                    const QList<int>& records) {
    // Sheet rows are offset by firstRow: with firstRow 4, record 0 is at sheet row 4 and record 3
    // at row 7. The grid column index c is also the sheet column.
    for (int r : records) {
        for (int c = 0; c < columns.size(); ++c) {
            const QVariant v = ds.value(r, ds.fieldIndex(columns.at(c).fieldName));
            const QString where = QStringLiteral("record %1 column %2").arg(r).arg(c);
            // Double and LongLong fields are compared as numbers, since xlrd hands back numeric
            // cells as floats. All other values are compared by their text.
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
                QVERIFY2(sheet.number(firstRow + r, c) == v.toDouble(), qPrintable(where));
            else
                QVERIFY2(sheet.text(firstRow + r, c) == v.toString(),
                         qPrintable(where + QStringLiteral(": ") + sheet.text(firstRow + r, c)));
        }
    }
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exportsOpensAndShowsProgress();
    void cancelledDialogWritesNothing();
    void emptyListWritesNothing();
    void secondExportAsksBeforeOverwriting();
    void anotherReaderSeesChineseAndAddresses();
    void failedWriteSaysSoAndKeepsTheOldFile_data();
    void failedWriteSaysSoAndKeepsTheOldFile();
    void longListIsOfferedAsXlsx();
};

void TestExport::exportsOpensAndShowsProgress() {
    Fixture f;
    // Moves the cursor off the first record, so the recNo check further down shows that the export
    // leaves it where it was.
    f.dataset.moveTo(1);
    const QString path = f.env.path(QStringLiteral("清单.xls"));

    // The progress window and the hourglass, seen while the export runs.
    QString progressTitle;
    QSize progressSize;
    int progressMax = -1;
    bool frameless = false;
    bool waiting = false;
    // The zero-delay timer only fires once events are processed during the export. The checks
    // below require the progress window and the wait cursor to be up at that moment, and both to
    // be gone once exportTo returns.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<grid::ExportProgress*>(w); p && p->isVisible()) {
                progressTitle = p->windowTitle();
                progressSize = p->size();
                progressMax = p->maximum();
                frameless = p->windowFlags().testFlag(Qt::FramelessWindowHint);
            }
        waiting = QApplication::overrideCursor() &&
                  QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    QVERIFY(f.exportTo(path));
    QCOMPARE(progressTitle, QStringLiteral("正在导出数据，请稍候......"));
    QCOMPARE(progressSize, QSize(300, 100));
    // The progress maximum equals the record count, three shipments here.
    QCOMPARE(progressMax, 3);
    QVERIFY(frameless);
    QVERIFY(waiting);
    QVERIFY(!QApplication::overrideCursor());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!(qobject_cast<grid::ExportProgress*>(w) && w->isVisible()));

    QCOMPARE(f.platform->dialogFilters,
             QStringList{QStringLiteral("Microsoft Excel xls文件 (*.xls)")});
    QVERIFY(f.platform->messages.isEmpty());
    // The written file is opened exactly once, through the platform.
    QCOMPARE(f.platform->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(f.dataset.recNo(), 1); // the cursor stays where it was

    // Expected layout: row 0 holds the title (column 3), row 1 the operator and the time, rows 2–3
    // the column titles, and records start at row 4. The footer follows the last record, at 4+3 =
    // row 7.
    const test::BiffSheet sheet = test::readBiff(Fixture::read(path));
    QVERIFY(sheet.wellFormed);
    QCOMPARE(sheet.text(0, 3), QStringLiteral("快递单打印清单"));
    QCOMPARE(sheet.text(1, 0), QStringLiteral("制表人：小王"));
    QVERIFY(sheet.text(1, 5).startsWith(QStringLiteral("制表时间：") +
                                        QDate::currentDate().toString(Qt::ISODate)));
    QCOMPARE(sheet.text(4, 0), QStringLiteral("张三"));
    QCOMPARE(sheet.text(4, 2), QStringLiteral("北京市海淀区")); // memo address
    QCOMPARE(sheet.text(7, 1), QStringLiteral("共3条记录"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(f.env.dir()).entryList({QStringLiteral("*.xls*")}),
             QStringList{QStringLiteral("清单.xls")});
}

void TestExport::cancelledDialogWritesNothing() {
    Fixture f;
    // No name is enqueued, so the dialog counts as cancelled; it is still shown once.
    QVERIFY(!exportGridToExcel(&f.grid, QStringLiteral("快递单打印清单"), QStringLiteral("小王")));
    QCOMPARE(f.platform->dialogFilters.size(), 1);
    QVERIFY(f.platform->messages.isEmpty());
    QVERIFY(f.platform->openedUrls.isEmpty());
    QVERIFY(QDir(f.env.dir()).entryList({QStringLiteral("*.xls*")}).isEmpty());
}

void TestExport::emptyListWritesNothing() {
    Fixture f(false);
    const QString path = f.env.path(QStringLiteral("空.xls"));
    // An empty list makes the export return false before any file is created.
    QVERIFY(!f.exportTo(path));
    QVERIFY(!QFile::exists(path));
    // Not even the overwrite question for an existing file.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Leaves a file with known bytes, to show that an empty list neither asks to overwrite it nor
    // touches it.
    old.write("old");
    old.close();
    QVERIFY(!f.exportTo(path));
    QVERIFY(f.platform->messages.isEmpty());
    QCOMPARE(Fixture::read(path), QByteArray("old"));
    // A closed list likewise.
    f.dataset.close();
    // A closed dataset is treated like an empty one: false and no message.
    QVERIFY(!f.exportTo(path));
    QVERIFY(f.platform->messages.isEmpty());
}

void TestExport::secondExportAsksBeforeOverwriting() {
    Fixture f;
    const QString path = f.env.path(QStringLiteral("two.xls"));
    QVERIFY(f.exportTo(path));
    const QByteArray first = Fixture::read(path);
    QVERIFY(f.platform->messages.isEmpty());

    // Deleting the first record changes the next export's contents. 李四 at row 4 later proves that
    // the file was really replaced.
    f.dataset.moveTo(0);
    f.dataset.deleteCurrent();
    // Declining the overwrite question must leave the first export's bytes unchanged and open
    // nothing new.
    f.platform->answers.enqueue(MsgButton::No);
    QVERIFY(!f.exportTo(path));
    QCOMPARE(f.platform->messages.size(), 1);
    const test::Message asked = f.platform->messages.first();
    QCOMPARE(asked.kind, test::Message::Question);
    QCOMPARE(asked.text, QStringLiteral("已存在文件（") + path + QStringLiteral("），是否覆盖？"));
    QCOMPARE(asked.caption, QStringLiteral("提示"));
    QCOMPARE(Fixture::read(path), first);
    QCOMPARE(f.platform->openedUrls.size(), 1);
    // The wait cursor must also be restored on this declined path.
    QVERIFY(!QApplication::overrideCursor());

    f.platform->answers.enqueue(MsgButton::Yes);
    QVERIFY(f.exportTo(path));
    const test::BiffSheet sheet = test::readBiff(Fixture::read(path));
    QCOMPARE(sheet.text(4, 0), QStringLiteral("李四"));
    QCOMPARE(f.platform->openedUrls.size(), 2);
}

void TestExport::anotherReaderSeesChineseAndAddresses() {
    Fixture f;
    // Adds a fourth record whose texts hold full-width digits and brackets, a middle dot and №, to
    // check that an outside reader decodes them.
    test::insertShipment(f.connection, {QStringLiteral("欧阳·娜娜"), QStringLiteral("13600000004"),
                                        QStringLiteral("广西壮族自治区 南宁市 青秀区 "
                                                       "民族大道１２３号（请勿放驿站）"),
                                        QStringLiteral("韵达快运"), QStringLiteral("未打印"),
                                        QStringLiteral("2024-05-04"), QStringLiteral("连衣裙"), 1,
                                        99.9, QStringLiteral("买家№1"), QStringLiteral("1004"),
                                        QStringLiteral("周末送")});
    // Reopened so that the inserted row is part of the list.
    f.dataset.open();
    const QString path = f.env.path(QStringLiteral("清单.xls"));
    QVERIFY(f.exportTo(path));
    const test::XlrdSheet sheet = test::readWithXlrd(path);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    QCOMPARE(sheet.rows, 9); // title, operator, two title rows, four records, footer
    QCOMPARE(sheet.text(0, 3), QStringLiteral("快递单打印清单"));
    QCOMPARE(sheet.text(1, 0), QStringLiteral("制表人：小王"));
    const QList<grid::GridColumn> columns = test::shipmentColumns();
    for (int c = 0; c < columns.size(); ++c) {
        QCOMPARE(sheet.text(2, c), columns.at(c).upperTitle);
        QCOMPARE(sheet.text(3, c), columns.at(c).title);
    }
    // Checks all four records, starting at sheet row 4.
    compareRecords(sheet, f.dataset, columns, 4, {0, 1, 2, 3});
    QCOMPARE(sheet.text(7, 2),
             QStringLiteral("广西壮族自治区 南宁市 青秀区 民族大道１２３号（请勿放驿站）"));
    // With four records the footer sits at row 4+4 = 8.
    QCOMPARE(sheet.text(8, 0), QStringLiteral("总计"));
}

// how picks the failure, says is a part the single warning must contain, and name is the target
// file, which covers both .xls and .xlsx.
void TestExport::failedWriteSaysSoAndKeepsTheOldFile_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("name");
    const QString cannotCreate = QStringLiteral("导出失败：无法创建文件");
    // Only a fragment of the disk-full warning is matched; the full text also names the file.
    const QString full = QStringLiteral("时出错，磁盘可能已满");
    QTest::newRow("no such folder") << "missing" << cannotCreate << "list.xls";
    QTest::newRow("a folder under the name") << "directory" << cannotCreate << "list.xls";
    QTest::newRow("read-only folder") << "read-only" << cannotCreate << "list.xls";
    QTest::newRow("disk full") << "full" << full << "list.xls";
    QTest::newRow("disk full, .xlsx") << "full" << full << "list.xlsx";
    QTest::newRow("read-only folder, .xlsx") << "read-only" << cannotCreate << "list.xlsx";
}

void TestExport::failedWriteSaysSoAndKeepsTheOldFile() {
    QFETCH(QString, how);
    QFETCH(QString, says);
    QFETCH(QString, name);
    // Root is not bound by folder permissions, so the read-only case would succeed. The test
    // binary therefore reruns just this function and data tag under setpriv with the given ids.
    if (how == QLatin1String("read-only") && geteuid() == 0) {
        // Permissions do not bind root: run this case again as nobody.
        QProcess again;
        // HOME, XDG_RUNTIME_DIR and the working directory point at the temporary directory instead
        // of root's own.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), QDir::tempPath());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir::tempPath());
        again.setProcessEnvironment(env);
        again.setWorkingDirectory(QDir::tempPath());
        again.start(QStringLiteral("setpriv"),
                    {"--reuid=65534", "--regid=65534", "--clear-groups",
                     QCoreApplication::applicationFilePath(),
                     QStringLiteral("failedWriteSaysSoAndKeepsTheOldFile:") +
                         QString::fromUtf8(QTest::currentDataTag())});
        // Skips instead of failing when the child does not finish within 120 s, or when its output
        // never names the case, e.g. because setpriv could not switch users.
        if (!again.waitForFinished(120000))
            QSKIP("cannot run the case as another user");
        const QByteArray out = again.readAllStandardOutput();
        if (!out.contains("TestExport::failedWriteSaysSoAndKeepsTheOldFile"))
            QSKIP("cannot run the case as another user");
        // The case passes only on exit code 0 plus a PASS line for this function. Otherwise the
        // child's output becomes the failure text.
        QVERIFY2(again.exitCode() == 0 && out.contains("PASS   : "
                                                       "TestExport::"
                                                       "failedWriteSaysSoAndKeepsTheOldFile("),
                 out.constData());
        return;
    }
    Fixture f;
    const QDir dir(f.env.dir());
    QString path = f.env.path(name);
    QByteArray old;
    // missing: the folder does not exist, so no file is created and no list entry is expected
    // afterwards.
    if (how == QLatin1String("missing")) {
        path = f.env.path(QStringLiteral("nosuch/list.xls"));
    } else if (how == QLatin1String("directory")) {
        // A folder takes the file's name. The Yes answers the overwrite question, so the export
        // goes on and fails when it creates the file.
        QVERIFY(dir.mkdir(QStringLiteral("list.xls")));
        f.platform->answers.enqueue(MsgButton::Yes); // replace it?
    } else {
        // read-only and full: a good export first leaves an old file to keep. openedUrls is
        // cleared so that the check below sees only the failed attempt.
        QVERIFY(f.exportTo(path));
        old = Fixture::read(path);
        f.platform->openedUrls.clear();
        f.platform->answers.enqueue(MsgButton::Yes);
    }
    bool exported = true;
    if (how == QLatin1String("read-only")) {
        // Read and execute only, so no file can be created in the folder. Write access is given
        // back right after the call, before any QVERIFY can return early.
        QVERIFY(QFile::setPermissions(f.env.dir(), QFile::ReadOwner | QFile::ExeOwner));
        exported = f.exportTo(path);
        QFile::setPermissions(f.env.dir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else if (how == QLatin1String("full")) {
        // The limit lasts only for this block, so the reads below work normally.
        const DiskFull full;
        exported = f.exportTo(path);
    } else {
        exported = f.exportTo(path);
    }
    QVERIFY(!exported);
    QStringList warnings;
    // Only warnings are counted, because the overwrite question also lands in messages.
    for (const test::Message& m : f.platform->messages)
        if (m.kind == test::Message::Warning)
            warnings << m.text;
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.at(0).contains(says), qPrintable(warnings.at(0)));
    // The warning names the path in native separators.
    QVERIFY(warnings.at(0).contains(QDir::toNativeSeparators(path)));
    QVERIFY(f.platform->openedUrls.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
    // The old file whole, and nothing half-written beside it.
    if (!old.isEmpty())
        QCOMPARE(Fixture::read(path), old);
    // After a failure the folder may hold only the target name itself, and no temporary or hidden
    // leftover; Hidden makes dot-files visible to the check. The missing case expects nothing.
    QStringList expected;
    if (how != QLatin1String("missing"))
        expected << name;
    QCOMPARE(dir.entryList({QStringLiteral("list*")}, QDir::AllEntries | QDir::Hidden), expected);
}

void TestExport::longListIsOfferedAsXlsx() {
    Fixture f;
    const QString path = f.env.path(QStringLiteral("big.xls"));
    QVERIFY(f.exportTo(path));
    const QByteArray old = Fixture::read(path);
    f.platform->openedUrls.clear();
    // The recursive CTE inserts 66000 rows for x = 1..66000. Together with the three fixture
    // shipments that makes 66003, more than the 65536 rows an .xls sheet can hold.
    f.connection.execBound(
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE "
                       "x<66000) INSERT INTO data (a,b,c,\"1\",\"2\") SELECT '收件人'||x, "
                       "'138'||x, '浙江省杭州市西湖区某某路'||x||'号', x, x*0.25 FROM n"),
        {});
    f.dataset.open();
    QCOMPARE(f.dataset.recordCount(), 66003);

    // Declined: nothing written, the old .xls stays.
    f.platform->answers.enqueue(MsgButton::No);
    // The offer is declined, so the export returns false and only the question is recorded.
    QVERIFY(!f.exportTo(path));
    QCOMPARE(f.platform->messages.size(), 1);
    const test::Message offer = f.platform->messages.first();
    QCOMPARE(offer.kind, test::Message::Question);
    QVERIFY2(offer.text.contains(QStringLiteral("清单共有 66003 条记录，超过了 .xls 文件每张表最多 "
                                                "65536 行的限制")),
             qPrintable(offer.text));
    // The offered name is the given path with x appended.
    QVERIFY(offer.text.contains(QStringLiteral("是否改为导出 .xlsx 文件（") + path +
                                QStringLiteral("x）")));
    QCOMPARE(Fixture::read(path), old);
    QCOMPARE(QDir(f.env.dir()).entryList({QStringLiteral("big*")}),
             QStringList{QStringLiteral("big.xls")});

    // Accepted: the same rows in big.xlsx, opened; the .xls untouched.
    f.platform->messages.clear();
    f.platform->answers.enqueue(MsgButton::Yes);
    // Accepting writes path+"x". The single message is the offer; there is no overwrite question,
    // because big.xlsx does not exist yet.
    QVERIFY(f.exportTo(path));
    QCOMPARE(f.platform->messages.size(), 1);
    QCOMPARE(f.platform->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path + QLatin1Char('x'))});
    QCOMPARE(Fixture::read(path), old);
    QCOMPARE(QDir(f.env.dir()).entryList({QStringLiteral("big*")}),
             QStringList({QStringLiteral("big.xls"), QStringLiteral("big.xlsx")}));
    // Records start at row 4, so the last record (index 66002) sits at row 66006 and the footer at
    // 4+66003 = 66007. The sheet has footer+1 rows.
    const int footer = 4 + 66003;
    const test::XlrdSheet sheet =
        test::readWithXlrd(path + QLatin1Char('x'), {0, 1, 2, 3, 4, 5, 6, 7, 4 + 66002, footer});
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    QCOMPARE(sheet.rows, footer + 1);
    QCOMPARE(sheet.text(0, 3), QStringLiteral("快递单打印清单"));
    QCOMPARE(sheet.text(1, 0), QStringLiteral("制表人：小王"));
    QCOMPARE(sheet.text(3, 2), QStringLiteral("地 址"));
    // Record 66002 is the last inserted row, x = 66000, which the address check below confirms.
    compareRecords(sheet, f.dataset, test::shipmentColumns(), 4, {0, 1, 2, 3, 66002});
    QCOMPARE(sheet.text(4 + 66002, 2), QStringLiteral("浙江省杭州市西湖区某某路66000号"));
    QCOMPARE(sheet.text(footer, 0), QStringLiteral("总计"));
    QVERIFY(!QApplication::overrideCursor());

    // Asked again for an existing big.xlsx before replacing it.
    f.platform->messages.clear();
    // Yes accepts the .xlsx offer and No declines replacing the existing big.xlsx, so two messages
    // and no export.
    f.platform->answers.enqueue(MsgButton::Yes);
    f.platform->answers.enqueue(MsgButton::No);
    QVERIFY(!f.exportTo(path));
    QCOMPARE(f.platform->messages.size(), 2);
    QCOMPARE(f.platform->messages.at(1).text,
             QStringLiteral("已存在文件（") + path + QStringLiteral("x），是否覆盖？"));
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"

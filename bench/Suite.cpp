/*
 * Builds one data.mdb of n generated orders and opens the real shipment list over it in a window.
 * It then times each selected operation group and, where there is one, a baseline done directly:
 * raw selects, a plain sort, fwrite, a bare PDF or raw inserts. Each measurement becomes one row
 * in the result table. The groups run in a fixed order and share the list, its query ADOQuery15
 * and the raw connection, so each group first reloads or closes the list as it needs. Errors
 * collected by the bench platform are checked after the groups that report through it. Any failure
 * throws std::runtime_error out of runSuite.
 */
#include "Suite.h"

#include "BenchPlatform.h"
#include "Orders.h"
#include "RawBaseline.h"
#include "WaybillNumbersBench.h"
#include "data/Dm.h"
#include "data/Mylib.h"
#include "data/Pinyin.h"
#include "data/Schema.h"
#include "export/ExportGridToExcel.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "import/ImportCleanup.h"
#include "import/Texcell.h"
#include "shipments/QuickQueryPanel.h"
#include "shipments/ShipmentList.h"
#include "waybill/PrintRuns.h"
#include "waybill/WaybillForms.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelection>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace bench {
namespace {

// Runs pending events once, so queued model updates, resets and paints are handled before the next
// step is timed or checked.
void settle() {
    QApplication::processEvents();
}

// The list "shows" the rows once its model holds them and a paint ran.
void waitForRows(tolvi::grid::DataGrid* grid, int rows) {
    // Spins the event loop until the model's row count equals rows, and throws after about a
    // thousand spins so a wrong expected count cannot hang the bench. The extra settle afterwards
    // lets the paint for the final count run.
    for (int spins = 0; grid->model()->rowCount() != rows; ++spins) {
        if (spins > 1000)
            throw std::runtime_error("the grid never held the expected rows");
        settle();
    }
    settle();
}

// Removes the target first because QFile::copy does not overwrite an existing file. A failed copy
// throws rather than letting a run time against a stale database.
void freshCopy(const QString& templ, const QString& path) {
    QFile::remove(path);
    if (!QFile::copy(templ, path))
        throw std::runtime_error("cannot copy the empty database");
}

// Turns any errors the platform collected into one exception that names the group, with the
// messages joined by newlines.
void checkNoErrors(BenchPlatform* platform, const char* what) {
    const QStringList errors = platform->takeErrors();
    if (!errors.isEmpty())
        throw std::runtime_error(std::string(what) + ": " + errors.join('\n').toStdString());
}

// The importer's own connection and dialog, pointed at a fresh database.
double timeImport(const QString& source, const QString& templ, const QString& target, int runs,
                  int expected, BenchPlatform* platform) {
    // The dialog's paths are set once and every timed run imports with them. Between runs the
    // reset step closes the dialog's own connection before the target is replaced by a fresh empty
    // copy.
    tolvi::Texcell dialog;
    dialog.workbookPath->setText(source);
    dialog.databasePath->setText(target);
    const double ms = medianMs(
        runs, [&] { dialog.importOrders(); },
        [&] {
            dialog.ADOConnection1->close();
            freshCopy(templ, target);
        });
    // Verification runs once, after timing: a separate connection counts the rows in data. Any
    // count other than expected throws, and the message carries the platform's last warning.
    checkNoErrors(platform, "import");
    tolvi::db::Connection check;
    check.openFile(target, tolvi::kDatabasePassword);
    const auto count = check.select(QStringLiteral("select count(*) from data")).rows;
    if (count.empty() || count.front().values.value(0).toInt() != expected)
        throw std::runtime_error("the import did not store every order: " +
                                 platform->lastWarning().toStdString());
    return ms;
}

// Baseline for all three imports: each run inserts the same orders through RawDb into a fresh copy
// of the empty database, with no file parsing or dialog involved.
double timeRawInsert(const std::vector<Order>& orders, const QString& templ, const QString& target,
                     int runs) {
    return medianMs(
        runs,
        [&] {
            RawDb db(target, tolvi::kDatabasePassword);
            db.insertOrders(orders);
        },
        [&] { freshCopy(templ, target); });
}

} // namespace

void runSuite(int n, const SuiteOptions& options, const QString& dir, BenchPlatform* platform,
              ResultTable* table) {
    const int runs = options.runs;
    const QDir d(dir);
    const QString templ = d.filePath(QStringLiteral("empty.mdb"));
    const QString dataMdb = d.filePath(QStringLiteral("data.mdb"));
    // The empty template is created only once per directory and is then copied for every size and
    // every fresh database.
    if (!QFile::exists(templ))
        tolvi::createNewDatabase(templ);
    std::fprintf(stderr, "N=%d: generating\n", n);
    // generateOrders uses its default seed, so the same n always yields the same orders and
    // results compare across runs.
    const std::vector<Order> orders = generateOrders(n);
    freshCopy(templ, dataMdb);
    insertOrders(dataMdb, tolvi::kDatabasePassword, orders);

    // The main connection string relies on dir being the current directory, as Suite.h states, to
    // reach data.mdb.
    tolvi::Tdmfm dm(tolvi::mainConnectionString());
    // The panel takes the top 100 pixels of the 1100 by 700 window and the grid the remaining 600,
    // so the grid has a real viewport to paint.
    QWidget window;
    window.resize(1100, 700);
    auto* panel = new tolvi::QuickQueryPanel(&window);
    panel->setGeometry(0, 0, 1100, 100);
    tolvi::ShipmentList list(&dm, panel, &window);
    list.grid()->setGeometry(0, 100, 1100, 600);
    window.show();
    settle();
    RawDb raw(dataMdb, tolvi::kDatabasePassword);

    // Memory first, while nothing else has grown the process.
    if (options.measureMemory) {
        // Closing the list query and settling first keeps loaded rows out of before. after minus
        // before is then the cost of one full load, set against the bytes the raw select held
        // until raw.clear frees them.
        dm.ADOQuery15->close();
        settle();
        const qint64 before = residentBytes();
        list.showAllRecords();
        waitForRows(list.grid(), n);
        const qint64 after = residentBytes();
        const qint64 peak = peakResidentBytes();
        raw.selectAll("select * from data");
        const qint64 rawBytes = raw.lastRawBytes();
        raw.clear();
        const double mib = 1024.0 * 1024.0;
        table->add({QStringLiteral("list memory MiB (vs raw)"), n, (after - before) / mib,
                    rawBytes / mib});
        table->add({QStringLiteral("peak RSS MiB (vs raw)"), n, peak / mib, rawBytes / mib});
    }

    // List load.
    if (options.wants("list")) {
        // Each run reloads every record and waits until the grid holds n rows. The baseline is a
        // plain select of the whole table, dropped by raw.clear afterwards.
        table->add({QStringLiteral("list load"), n,
                    medianMs(runs,
                             [&] {
                                 list.showAllRecords();
                                 waitForRows(list.grid(), n);
                             }),
                    medianMs(runs, [&] { raw.selectAll("select * from data"); })});
        raw.clear();
    }

    // Quick query: one character typed into the name box.
    if (options.wants("query")) {
        // The expected match count comes from the same filter run raw, which tells the wait how
        // many rows the quick query must yield. The blocker stops setText from emitting the box's
        // signals, so the query runs only inside the timed runQuickQuery.
        const QString typed = QString::fromUtf8("张");
        const size_t matches =
            raw.selectAll("select * from data where \"a\"<>'' and a like '%张%'");
        raw.clear();
        {
            const QSignalBlocker block(panel->nameBox());
            panel->nameBox()->setText(typed);
        }
        table->add({QStringLiteral("quick query"), n,
                    medianMs(runs,
                             [&] {
                                 list.runQuickQuery();
                                 waitForRows(list.grid(), static_cast<int>(matches));
                             }),
                    medianMs(runs, [&] {
                        raw.selectAll("select * from data where \"a\"<>'' and a like '%张%'");
                    })});
        raw.clear();
        {
            // Clearing the box under a blocker leaves an empty filter for later groups without
            // running a query.
            const QSignalBlocker block(panel->nameBox());
            panel->nameBox()->clear();
        }
    }

    // Sort by the amount column.
    if (options.wants("sort")) {
        // The list is loaded in full before sorting. The title "2" is the column Orders.h marks
        // for amount, and the baseline sorts the generated amounts in memory.
        list.showAllRecords();
        waitForRows(list.grid(), n);
        std::vector<double> amounts;
        amounts.reserve(orders.size());
        for (const Order& o : orders)
            amounts.push_back(o.amount);
        table->add({QStringLiteral("sort by amount"), n,
                    medianMs(runs,
                             [&] {
                                 list.sortByTitle(QStringLiteral("2"));
                                 settle();
                             }),
                    medianMs(runs, [&] { stableSortDescending(amounts); })});
        checkNoErrors(platform, "sort");
    }

    // Export of the whole list; an .xls sheet holds at most 65,536 rows.
    if (options.wants("export")) {
        // Before timing, the bench platform is given export.xls as its save path. The baseline
        // writes that same file's bytes again with fwrite, so it covers only the writing, not
        // building the workbook.
        if (n <= 65000) {
            list.showAllRecords();
            waitForRows(list.grid(), n);
            const QString exported = d.filePath(QStringLiteral("export.xls"));
            platform->setSavePath(exported);
            const double exportMs = medianMs(runs, [&] {
                if (!tolvi::exportGridToExcel(list.grid(), QStringLiteral("快递单"),
                                              tolvi::kSuperAdministrator, &window))
                    throw std::runtime_error("the export wrote no file");
            });
            QFile exportFile(exported);
            exportFile.open(QIODevice::ReadOnly);
            const QByteArray exportBytes = exportFile.readAll();
            exportFile.close();
            const QString copy = d.filePath(QStringLiteral("export-copy.xls"));
            table->add({QStringLiteral("export xls"), n, exportMs,
                        medianMs(runs, [&] { writeWithFwrite(copy, exportBytes); })});
        }
    }

    if (options.wants("waybill"))
        runWaybillNumbersBench(dm, dir, runs, table);

    // Batch print.
    if (options.wants("print")) {
        // Page counts of 100 and 1,000 are tried, and any count larger than n is skipped. The
        // query takes rows with rowid up to pages, and printed holds the same number of generated
        // orders for the baseline.
        if (options.printRuns) {
            tolvi::WaybillForms forms;
            const tolvi::SenderTexts sender{QString::fromUtf8("布林小店"),
                                            QStringLiteral("13800138000"),
                                            QString::fromUtf8("广东省 广州市 越秀区 环市东路1号")};
            for (int pages : {100, 1000}) {
                if (pages > n)
                    continue;
                tolvi::openQuery(dm.ADOQuery15,
                                 QStringLiteral("select * from data where rowid <= %1").arg(pages));
                const std::vector<Order> printed(orders.begin(), orders.begin() + pages);
                const QString pdf = d.filePath(QStringLiteral("batch.pdf"));
                platform->setPdfPath(pdf);
                platform->setPreviewMode(BenchPlatform::PreviewMode::Pdf);
                // At 1,000 pages half the runs are used, at least one; for example, runs=5 gives
                // 5/2=2.
                const int printRuns = pages >= 1000 ? std::max(1, runs / 2) : runs;
                const double ours = medianMs(printRuns, [&] {
                    tolvi::printBatchWaybills(&window, forms.batch, tolvi::Courier::YTO,
                                              dm.ADOQuery15, sender);
                });
                checkNoErrors(platform, "batch print");
                // The preview must have produced pages. The baseline then renders that same page
                // count with the page layout the preview last used, so both sides draw the same
                // paper.
                if (platform->previewPages() <= 0)
                    throw std::runtime_error("the batch preview has no pages");
                const QPageLayout layout = platform->lastLayout();
                const QString barePdf = d.filePath(QStringLiteral("bare.pdf"));
                table->add(
                    {QStringLiteral("batch print pdf"), pages, ours, medianMs(printRuns, [&] {
                         bareWaybillPdf(barePdf, layout, printed, platform->previewPages());
                     })});
                if (pages == 1000) {
                    // The preview's first page against rendering every page.
                    platform->setPreviewMode(BenchPlatform::PreviewMode::FirstPage);
                    QElapsedTimer clock;
                    platform->setClock(&clock);
                    std::vector<double> firstPage;
                    for (int i = 0; i < runs; ++i) {
                        clock.start();
                        tolvi::printBatchWaybills(&window, forms.batch, tolvi::Courier::YTO,
                                                  dm.ADOQuery15, sender);
                        firstPage.push_back(platform->firstPageNs() / 1e6);
                    }
                    std::sort(firstPage.begin(), firstPage.end());
                    table->add({QStringLiteral("preview first page (vs all)"), pages,
                                firstPage[firstPage.size() / 2], ours});
                    // The clock and PDF mode are restored so the 100-page loop state is not left
                    // altered.
                    platform->setClock(nullptr);
                    platform->setPreviewMode(BenchPlatform::PreviewMode::Pdf);
                }
            }
        }
    }

    // Address clean-up over the whole list (the reload left to the caller).
    if (options.wants("cleanup")) {
        list.showAllRecords();
        waitForRows(list.grid(), n);
        // Clean-up uses half the runs, at least one, over the fully loaded list. The row has no
        // baseline figure.
        const int cleanRuns = std::max(1, runs / 2);
        table->add({QStringLiteral("address clean-up"), n, medianMs(cleanRuns, [&] {
                        tolvi::optimiseRecipientAddresses(dm.ADOQuery15, {});
                    })});
        checkNoErrors(platform, "address clean-up");
    }

    // Pinyin initials of the goods names.
    if (options.wants("pinyin")) {
        // Goods names are collected before timing. A total of zero throws, since it means no name
        // produced any initials.
        QStringList goods;
        goods.reserve(n);
        for (const Order& o : orders)
            goods.append(o.goods);
        table->add({QStringLiteral("pinyin initials"), n, medianMs(runs, [&] {
                        qsizetype total = 0;
                        for (const QString& g : goods)
                            total += tolvi::pinyinInitials(g).size();
                        if (total == 0)
                            throw std::runtime_error("no pinyin keys");
                    })});
    }

    // Deleting 1,000 selected rows of the list (one transaction, one reset).
    if (options.wants("delete") && n >= 2000) {
        // Each run removes 1,000 rows and needs 2,000 to select from. Capping the runs at n/2000
        // keeps at least 2,000 rows before every run: with n=10,000 and runs=5 that is min(5,5)=5,
        // and before the fifth run 6,000 rows remain.
        const int deleteRuns = std::max(1, std::min(runs, n / 2000));
        auto* grid = list.grid();
        table->add(
            {QStringLiteral("delete 1000 selected"), 1000,
             medianMs(
                 deleteRuns,
                 [&] {
                     dm.ADOQuery15->deleteRows(list.selectedRows());
                     settle();
                 },
                 [&] {
                     // Before each run the list reloads whatever records remain, then rows 0, 2,
                     // up to 1998 are selected: 1,000 rows replacing any earlier selection.
                     list.showAllRecords();
                     waitForRows(grid, dm.ADOQuery15->recordCount());
                     QItemSelection every;
                     for (int r = 0; r < 2000; r += 2)
                         every.select(grid->model()->index(r, 0), grid->model()->index(r, 0));
                     grid->view()->selectionModel()->select(
                         every, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                 })});
        checkNoErrors(platform, "delete");
    }

    // Import of the shop's report, as CSV and as .xls.
    if (options.wants("import")) {
        // The CSV written from the orders is the CSV import's source and also the input
        // writeOrderXls converts. All three imports share the one raw-insert baseline, and each
        // checks that n rows arrived.
        dm.ADOQuery15->close();
        const QString csv = d.filePath(QStringLiteral("orders.csv"));
        writeOrderCsv(csv, orders);
        const QString importMdb = d.filePath(QStringLiteral("import.mdb"));
        const QString rawMdb = d.filePath(QStringLiteral("raw.mdb"));
        // Every run: on shared cores two runs were too few for a steady median.
        const int importRuns = runs;
        const double rawInsert = timeRawInsert(orders, templ, rawMdb, importRuns);
        table->add({QStringLiteral("import csv"), n,
                    timeImport(csv, templ, importMdb, importRuns, n, platform), rawInsert});
        if (n <= 65000) {
            const QString xls = d.filePath(QStringLiteral("orders.xls"));
            if (writeOrderXls(xls, csv))
                table->add({QStringLiteral("import xls"), n,
                            timeImport(xls, templ, importMdb, importRuns, n, platform), rawInsert});
            else
                std::fprintf(stderr,
                             "  import xls skipped: /usr/bin/python3 with xlwt is missing\n");
        }
        const QString xlsx = d.filePath(QStringLiteral("orders.xlsx"));
        writeOrderXlsx(xlsx, orders);
        table->add({QStringLiteral("import xlsx"), n,
                    timeImport(xlsx, templ, importMdb, importRuns, n, platform), rawInsert});
    }
}

} // namespace bench

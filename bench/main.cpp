// tolvi-bench [--sizes 1000,10000,100000] [--csv PATH] [--runs R]
// Times the list, quick query, sort, import, clean-up, export, batch print
// and pinyin paths on generated data.mdb files and prints one table.

#include "BenchPlatform.h"
#include "Measure.h"
#include "Suite.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    // Uses the offscreen platform unless the caller already chose one, so windows and printing
    // need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tolvi benchmark"));
    parser.addHelpOption();
    const QCommandLineOption sizesOption(
        QStringLiteral("sizes"), QStringLiteral("Record counts, comma separated."),
        QStringLiteral("list"), QStringLiteral("1000,10000,100000"));
    const QCommandLineOption csvOption(QStringLiteral("csv"),
                                       QStringLiteral("Also write the table as CSV to PATH."),
                                       QStringLiteral("PATH"));
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Timed runs per operation (median)."),
                                        QStringLiteral("R"), QStringLiteral("5"));
    const QCommandLineOption onlyOption(
        QStringLiteral("only"),
        QStringLiteral(
            "Run only these groups: list,query,sort,export,print,cleanup,pinyin,delete,import,"
            "waybill."),
        QStringLiteral("groups"));
    parser.addOptions({sizesOption, csvOption, runsOption, onlyOption});
    parser.process(app);

    QList<int> sizes;
    // Empty entries are skipped. Any entry that is not a positive integer exits with code 2 before
    // any work starts.
    for (const QString& s : parser.value(sizesOption).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = s.trimmed().toInt(&ok);
        if (!ok || n <= 0) {
            std::fprintf(stderr, "tolvi-bench: bad size \"%s\"\n", qPrintable(s));
            return 2;
        }
        sizes.append(n);
    }
    // A run count below 1, or one that is not a number (toInt gives 0), becomes 1.
    const int runs = qMax(1, parser.value(runsOption).toInt());
    // Resolved against the starting directory now, because the current directory changes to the
    // temporary one below.
    const QString csvPath = parser.isSet(csvOption)
                                ? QDir::current().absoluteFilePath(parser.value(csvOption))
                                : QString();

    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        std::fprintf(stderr, "tolvi-bench: no temporary directory\n");
        return 1;
    }
    // Relative database paths such as data.mdb land in the temporary directory, and settings are
    // rooted inside it too.
    QDir::setCurrent(tmp.path());
    tolvi::SettingsStore::setRootForTesting(tmp.filePath(QStringLiteral("settings")));
    bench::BenchPlatform* platform = bench::installBenchPlatform();

    bench::ResultTable table;
    const int largest = *std::max_element(sizes.begin(), sizes.end());
    bool printed = false;
    try {
        for (int n : sizes) {
            bench::SuiteOptions options;
            // The largest list gets fewer runs so the whole run stays short.
            options.runs = n >= 100000 ? qMax(1, (runs + 1) / 2) : runs;
            options.only = parser.value(onlyOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
            // Memory is measured only at the largest size, and only when the list group is wanted.
            options.measureMemory = n == largest && options.wants("list");
            // Batch printing runs once, at the first size of at least 1,000; smaller sizes and all
            // later sizes skip it.
            options.printRuns = !printed && n >= 1000;
            printed = printed || options.printRuns;
            bench::runSuite(n, options, tmp.path(), platform, &table);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tolvi-bench: %s\n", e.what());
        return 1;
    }
    table.print();
    if (!csvPath.isEmpty() && !table.writeCsv(csvPath)) {
        std::fprintf(stderr, "tolvi-bench: cannot write %s\n", qPrintable(csvPath));
        return 1;
    }
    // Clears the installed bench platform before the application object goes away.
    tolvi::setPlatform(nullptr);
    return 0;
}

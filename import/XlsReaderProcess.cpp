/*
 * Runs the tolvi-xlsreader program on one sheet and turns what it writes into a table or a
 * DbError. defaultXlsReader picks the program from an environment variable, then the application's
 * folder, then a build-time path. readXlsSheet starts the program with the path and sheet. While
 * collecting its standard output, it answers each column question with one byte, and a single
 * deadline bounds the start, the exchange and the waits. After the process ends, standard error is
 * checked for a sanitizer report, then the exit status, and only then is the final wire message
 * decoded by xlswire::readResult.
 */
#include "import/XlsReaderProcess.h"

#include "data/db/DbError.h"
#include "import/XlsReaderWire.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

namespace tolvi {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// True when compiled with AddressSanitizer, detected through the GCC macro or Clang's
// __has_feature; it decides whether surfaceReport aborts.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

#ifdef Q_OS_WIN
const QString kProgramName = QStringLiteral("tolvi-xlsreader.exe");
#else
const QString kProgramName = QStringLiteral("tolvi-xlsreader");
#endif

// Only a regular file with execute permission counts, so a folder or a non-executable file of that
// name is passed over and the search goes on.
bool isProgram(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The reader's findings must not pass as an unreadable file: the report is
// shown, and a sanitizer build stops here so that the test fails.
void surfaceReport(const QString& path, const QByteArray& errors) {
    std::fprintf(stderr, "tolvi-xlsreader reported a fault reading %s:\n%s\n",
                 qPrintable(QDir::toNativeSeparators(path)), errors.constData());
    std::fflush(stderr);
    // Outside a sanitizer build the report is only printed, and the caller still throws its
    // unreadable-file error.
    if (kSanitized)
        std::abort();
}

} // namespace

XlsReader defaultXlsReader() {
    XlsReader reader;
    // A set variable wins even when it names no program; starting then fails and readXlsSheet
    // throws the missing-reader error.
    const QString named = qEnvironmentVariable(kXlsReaderVariable);
    if (!named.isEmpty()) {
        reader.program = named;
        return reader;
    }
    // applicationDirPath needs a QCoreApplication, so without one this step is skipped.
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(kProgramName);
        if (isProgram(beside)) {
            reader.program = beside;
            return reader;
        }
    }
#ifdef TOLVI_XLSREADER_BUILD_PATH
    // When this path is not a program either, program stays empty and readXlsSheet throws the
    // missing-reader error at once.
    if (isProgram(QStringLiteral(TOLVI_XLSREADER_BUILD_PATH)))
        reader.program = QStringLiteral(TOLVI_XLSREADER_BUILD_PATH);
#endif
    return reader;
}

db::ExternalTable readXlsSheet(const QString& path, const QString& sheet,
                               const db::ColumnFilter& wanted) {
    return readXlsSheet(defaultXlsReader(), path, sheet, wanted);
}

db::ExternalTable readXlsSheet(const XlsReader& reader, const QString& path, const QString& sheet,
                               const db::ColumnFilter& wanted) {
    const QString shown = QDir::toNativeSeparators(path);
    // Built up front so each failure below throws one of two messages: missing when the program is
    // unset or cannot start, unreadable for crashes, time-outs, bad exits and malformed output.
    const db::DbError unreadable(
        QStringLiteral("无法读取Excel文件“%1”：文件已损坏或不是Excel 97-2003工作簿。").arg(shown));
    const db::DbError missing(
        QStringLiteral("无法读取Excel文件“%1”：找不到读取程序tolvi-xlsreader，请重新安装本软件。")
            .arg(shown));
    if (reader.program.isEmpty())
        throw missing;
    QProcess process;
    process.setProgram(reader.program);
    QStringList arguments{path, sheet};
    // Without a filter, --ask is left off; any question that still arrives is answered 0 below.
    if (wanted)
        arguments.append(QStringLiteral("--ask"));
    process.setArguments(arguments);
    // One deadline, started before the process, bounds starting, every wait and every answer
    // written; remainingTime shrinks toward 0.
    const QDeadlineTimer deadline(reader.timeoutMs);
    process.start();
    if (!process.waitForStarted(int(deadline.remainingTime())))
        throw missing;

    // The reader asks about each column as it comes to the titles and waits
    // for the answer; its table follows when it is done.
    QByteArray out;
    bool timedOut = false;
    // Each pass appends what has arrived and answers every complete question at the front of the
    // buffer. It then stops if the reader has exited or the deadline has passed, and otherwise
    // waits for more output. A partial question stays in out until later bytes complete it.
    for (;;) {
        out += process.readAllStandardOutput();
        while (process.state() == QProcess::Running) {
            const auto question = xlswire::takeQuestion(&out);
            if (!question)
                break;
            // One byte per question: 1 when the filter accepts the column number and title, 0
            // otherwise.
            const char answer = wanted && wanted(question->column, question->title) ? 1 : 0;
            process.write(&answer, 1);
            process.waitForBytesWritten(int(deadline.remainingTime()));
        }
        if (process.state() == QProcess::NotRunning)
            break;
        if (deadline.hasExpired()) {
            timedOut = true;
            break;
        }
        // When no output comes while the reader still runs, the remaining time is spent waiting
        // for it to finish, so the next pass sees either an ended process or an expired deadline.
        if (!process.waitForReadyRead(int(deadline.remainingTime())) &&
            process.state() == QProcess::Running)
            process.waitForFinished(int(deadline.remainingTime()));
    }
    // Kill, then wait without limit, so the exit status and the remaining output are final before
    // they are read.
    if (timedOut) {
        process.kill();
        process.waitForFinished(-1);
    }
    // Output written between the last read and the exit is collected here, so the final message is
    // complete.
    out += process.readAllStandardOutput();
    const QByteArray errors = process.readAllStandardError();
    // Checked before the exit code, so a report is surfaced whatever the reader's exit status was.
    if (holdsSanitizerReport(errors)) {
        surfaceReport(path, errors);
        throw unreadable;
    }
    if (timedOut || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw unreadable;
    // A question still unanswered when the reader ended leaves a question byte at the front, which
    // readResult rejects as not well formed.
    xlswire::Result result = xlswire::readResult(out);
    if (!result.wellFormed)
        throw unreadable;
    // A well-formed error message carries the reader's own text, which is thrown in place of the
    // generic unreadable message.
    if (result.isError)
        throw db::DbError(result.error);
    return std::move(result.table);
}

// Any of these headlines anywhere in the output counts as a report; the search is a plain
// substring match.
bool holdsSanitizerReport(const QByteArray& errorOutput) {
    static const char* const kMarks[] = {"ERROR: AddressSanitizer",
                                         "ERROR: HWAddressSanitizer",
                                         "ERROR: LeakSanitizer",
                                         "ERROR: MemorySanitizer",
                                         "WARNING: ThreadSanitizer",
                                         "runtime error:",
                                         "SUMMARY: UndefinedBehaviorSanitizer"};
    for (const char* mark : kMarks)
        if (errorOutput.contains(mark))
            return true;
    return false;
}

// Exposes kSanitized, the same flag that decides whether surfaceReport aborts.
bool sanitizerBuild() {
    return kSanitized;
}

} // namespace tolvi

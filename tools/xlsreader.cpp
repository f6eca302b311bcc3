// tolvi-xlsreader PATH SHEET [--ask]: reads one sheet of an .xls workbook for
// the import, which starts it, and writes the table to standard output
// (import/XlsReaderWire.h). With --ask it asks the import about each column
// and reads the one-byte answers from standard input.
#include "data/db/DbError.h"
#include "import/XlsReaderWire.h"
#include "import/XlsSheet.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace {

bool writeAll(const QByteArray& bytes) {
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) ==
               size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

// The import answers each question before the reader goes on; without an
// answer (the import has gone) there is nothing left to do.
bool askImport(int column, const QString& title) {
    if (!writeAll(tolvi::xlswire::questionMessage(column, title)))
        std::exit(3);
    const int answer = std::fgetc(stdin);
    if (answer == EOF)
        std::exit(3);
    return answer == 1;
}

} // namespace

int main(int argc, char** argv) {
#ifdef Q_OS_WIN
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.size() > 4 || (args.size() == 4 && args.at(3) != "--ask")) {
        std::fprintf(stderr, "usage: tolvi-xlsreader PATH SHEET [--ask]\n");
        return 2;
    }
    tolvi::db::ColumnFilter wanted;
    if (args.size() == 4)
        wanted = askImport;
    QByteArray out;
    try {
        out = tolvi::xlswire::tableMessage(
            tolvi::readXlsSheetInProcess(args.at(1), args.at(2), wanted));
    } catch (const tolvi::db::DbError& e) {
        out = tolvi::xlswire::errorMessage(e.message());
    }
    return writeAll(out) ? 0 : 3;
}

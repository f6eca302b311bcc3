// A workbook named in an import statement: the .xls reader (own records and
// FreeXL), the CSV fallback and the attach code that turns the sheet into a
// table the statement reads. The import reads an .xls in its reader process;
// here it is read in the fuzzer's own, so that coverage and faults show.

#include "FuzzText.h"
#include "data/db/Connection.h"
#include "data/db/DbError.h"
#include "import/WorkbookLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct Session {
    QTemporaryDir dir;
    tolvi::db::Connection connection;
    QString workbook;
    Session() {
        const QString db = dir.filePath(QStringLiteral("data.mdb"));
        tolvi::db::Connection::createFile(db, QStringLiteral("fuzz"));
        connection.openFile(db, QStringLiteral("fuzz"));
        connection.exec(QStringLiteral("create table data (a text, b text, c text)"));
        tolvi::installWorkbookLoader(tolvi::XlsReading::InThisProcess);
        workbook = dir.filePath(QStringLiteral("orders.xls"));
    }
};

Session& session() {
    static Session s;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Session& s = session();
    {
        QFile file(s.workbook);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const QString from = QStringLiteral("[excel 8.0;database=%1].[brimvale$]").arg(s.workbook);
    try {
        s.connection.select(QStringLiteral("select * from ") + from);
        s.connection.exec(QStringLiteral("insert into data (a) select [收货人姓名] from ") + from);
    } catch (const tolvi::db::DbError&) {
        // unreadable files, missing sheets and columns are refused
    }
    return 0;
}

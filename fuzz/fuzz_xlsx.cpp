// An .xlsx workbook: QuaZip's unzipping, then the XML of the workbook, its
// relations, shared strings, styles and sheet. An even first byte writes the
// rest as a file; an odd one splits it into the five parts at each byte 0x1E, so
// that the XML reading is reached without a valid zip.

#include "FuzzText.h"
#include "data/db/DbError.h"
#include "import/XlsxSheet.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray rest = tolvi::fuzz::bytesOf(data + 1, size - 1);
    try {
        if (data[0] % 2 == 0) {
            static QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("orders.xlsx"));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                __builtin_trap();
            file.write(rest);
            file.close();
            tolvi::readXlsxSheet(path, QStringLiteral("brimvale"));
        } else {
            const QList<QByteArray> pieces = rest.split('\x1e');
            const QStringList names = {
                QStringLiteral("xl/workbook.xml"), QStringLiteral("xl/_rels/workbook.xml.rels"),
                QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("xl/styles.xml"),
                QStringLiteral("xl/worksheets/sheet1.xml")};
            const auto part = [&](const QString& name) {
                const qsizetype i = names.indexOf(name);
                return i >= 0 && i < pieces.size() ? pieces.at(i) : QByteArray();
            };
            const tolvi::db::ExternalTable t = tolvi::readXlsxParts(
                part, QStringLiteral("orders.xlsx"), QStringLiteral("brimvale"));
            if (t.rows.size() != t.rowNumbers.size())
                __builtin_trap();
        }
    } catch (const tolvi::db::DbError&) {
        // damaged files and missing sheets are refused with a message
    }
    return 0;
}

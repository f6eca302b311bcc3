/*
 * Chooses how to read an order file from its first 4096 bytes rather than its extension. An OLE2
 * signature goes to one of the .xls readers, the other four-byte signature goes to the .xlsx
 * reader, and anything that passes as text goes to the CSV reader. A process-wide preloaded table,
 * set and cleared by PreloadedSheet, stands in for the read of one path and sheet.
 * installWorkbookLoader records the .xls mode and registers loadOrderSheet with Connection.
 */
#include "import/WorkbookLoader.h"

#include "data/db/DbError.h"
#include "import/CsvTable.h"
#include "import/XlsReaderProcess.h"
#include "import/XlsSheet.h"
#include "import/XlsxSheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tolvi {
namespace {

const QByteArray kOle2Signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// A CSV saved under an .xls name is common; decide by what the file holds.
// A NUL or two in a text is a bad value, refused where it lies; a file full
// of control bytes is something else.
bool looksLikeText(const QByteArray& head) {
    // Counts control bytes other than tab, newline, carriage return and 0x1A. At most one byte in
    // 64 may be such a byte, so a full 4096-byte head passes with up to 64 of them. An empty head
    // gives 0 <= 0 and counts as text.
    qsizetype control = 0;
    for (const char c : head) {
        const auto u = uchar(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != 0x1A)
            ++control;
    }
    return control * 64 <= head.size();
}

struct Preloaded {
    bool active = false;
    QString path;
    QString sheet;
    db::ExternalTable table;
};

// There is one instance for the whole process. The PreloadedSheet constructor fills it, and its
// destructor resets it to inactive.
Preloaded& preloaded() {
    static Preloaded p;
    return p;
}

XlsReading xlsReading = XlsReading::InReaderProcess;

} // namespace

PreloadedSheet::PreloadedSheet(const QString& path, const QString& sheet,
                               const db::ExternalTable& table) {
    Preloaded& p = preloaded();
    p.active = true;
    p.path = path;
    p.sheet = sheet;
    p.table = table;
}

PreloadedSheet::~PreloadedSheet() {
    preloaded() = Preloaded{};
}

db::ExternalTable loadOrderSheet(const QString& path, const QString& sheet,
                                 const db::ColumnFilter& wanted) {
    // The path must match exactly, but the sheet name is compared without regard to case.
    if (const Preloaded& p = preloaded();
        p.active && p.path == path && p.sheet.compare(sheet, Qt::CaseInsensitive) == 0)
        return p.table;
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw db::DbError(QStringLiteral("找不到文件“%1”。").arg(shown));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("无法打开文件“%1”：%2").arg(shown, file.errorString()));
    // Only these bytes decide the format. The file is closed before the chosen reader opens it
    // again by path.
    const QByteArray head = file.read(4096);
    file.close();
    if (head.startsWith(kOle2Signature))
        return xlsReading == XlsReading::InThisProcess ? readXlsSheetInProcess(path, sheet, wanted)
                                                       : readXlsSheet(path, sheet, wanted);
    if (head.startsWith("PK\x03\x04"))
        return readXlsxSheet(path, sheet, wanted);
    // A UTF-16 byte-order mark counts as text before the control-byte test, since UTF-16 text is
    // full of zero bytes that the test would count.
    const bool textHead =
        head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF") || looksLikeText(head);
    if (textHead)
        return readCsvTable(path, wanted);
    throw db::DbError(
        QStringLiteral("不支持这种文件：“%1”不是Excel工作簿（.xls、.xlsx），也不是CSV文件。")
            .arg(shown));
}

void installWorkbookLoader(XlsReading xls) {
    xlsReading = xls;
    db::Connection::setExternalTableLoader(&loadOrderSheet);
}

} // namespace tolvi

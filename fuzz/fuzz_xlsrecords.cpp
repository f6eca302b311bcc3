// The program's own reading of an .xls: the compound file, the workbook
// globals (sheets, formats, shared strings across CONTINUE records) and every
// kind of cell. The import runs it in its reader process; here it runs in the
// fuzzer's own, so that a fault shows.

#include "FuzzText.h"
#include "import/XlsFormulas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = tolvi::fuzz::bytesOf(data, size);
    const QString sheet = QStringLiteral("brimvale");
    // A whole file, and the bytes taken as the workbook stream itself.
    for (const QByteArray& stream : {tolvi::workbookStream(bytes), bytes}) {
        const tolvi::BiffSheet read = tolvi::readBiffSheet(stream, sheet);
        if (read.found && !read.readable)
            __builtin_trap();
        tolvi::readFormulaResults(stream, sheet);
    }
    return 0;
}

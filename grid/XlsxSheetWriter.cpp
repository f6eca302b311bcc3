/*
 * Streams a minimal .xlsx workbook into a zip file. The constructor opens the file, writes the
 * fixed package parts and opens the one worksheet entry. Cells are appended as XML to a pending
 * buffer that is flushed to the entry in blocks. close() ends the XML, then closes the entry, the
 * zip and the file in that order, checking each. Cells must come row by row with rising columns; a
 * call out of order or off the sheet clears ok_, and every later write does nothing. On any
 * failure, or when the writer is destroyed without close(), the file is removed.
 */
#include "grid/XlsxSheetWriter.h"

#include <QFile>
#include <charconv>
#include <cmath>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace tolvi::grid {
namespace {

// The buffer is flushed only between rows, so it may pass this size by one row's XML.
constexpr qsizetype kFlushBytes = 1 << 16;
// The rows and columns an .xlsx sheet holds; beginCell refuses cells beyond them.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// Each Override names a part the constructor writes under that same path.
const char kContentTypes[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";

const char kPackageRels[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

// rId1 here is resolved by kWorkbookRels to the single worksheet.
const char kWorkbook[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";

const char kWorkbookRels[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";

// The least a spreadsheet program takes: one font, the two fills it reserves,
// one border, and the one cell format every cell uses.
const char kStyles[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill>)"
    R"(<fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

const char kSheetBegin[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheetData>)";

const char kSheetEnd[] = "</sheetData></worksheet>";

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The text as XML character data. Characters XML 1.0 forbids (most control
// characters, lone surrogates, U+FFFE/U+FFFF) are dropped; a CR is written as
// a reference, which a parser would otherwise turn into a line feed; a literal
// "_xHHHH_" gets its underscore escaped, else a reader would decode it.
void appendEscaped(QByteArray& out, QStringView text) {
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid surrogate pair is copied whole before the check below drops unpaired halves.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            clean += c;
            clean += text.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF ||
            (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r'))
            continue;
        switch (u) {
        case u'&':
            clean += QLatin1String("&amp;");
            break;
        case u'<':
            clean += QLatin1String("&lt;");
            break;
        case u'>':
            clean += QLatin1String("&gt;");
            break;
        case u'\r':
            clean += QLatin1String("&#13;");
            break;
        case u'_':
            // The pattern spans seven characters, i to i+6. "_x0041_" becomes "_x005F_x0041_",
            // which a reader decodes back to the literal text.
            if (i + 6 < text.size() && text.at(i + 1) == u'x' && text.at(i + 6) == u'_' &&
                isHexDigit(text.at(i + 2)) && isHexDigit(text.at(i + 3)) &&
                isHexDigit(text.at(i + 4)) && isHexDigit(text.at(i + 5))) {
                clean += QLatin1String("_x005F_");
                break;
            }
            clean += c;
            break;
        default:
            clean += c;
        }
    }
    out += clean.toUtf8();
}

// "A1" style reference of a 0-based cell.
void appendReference(QByteArray& out, int row, int column) {
    char letters[4];
    int n = 0;
    // Bijective base 26: column 25 gives c=26, which is "Z"; column 26 gives c=27, giving 'A' then
    // c=1, giving 'A', so "AA". beginCell's bound keeps this within three letters.
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters[n++] = char('A' + (c - 1) % 26);
    while (n > 0)
        out += letters[--n];
    out += QByteArray::number(row + 1);
}

} // namespace

XlsxSheetWriter::XlsxSheetWriter(const QString& path) : path_(path) {
    // Our own file under the zip, so that a failed last flush (a full disk)
    // is seen: the zip would close it without asking.
    file_ = std::make_unique<QFile>(path);
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    zip_ = std::make_unique<QuaZip>(file_.get());
    // Keeping the file open after the zip closes lets close() flush it and see a write error.
    zip_->setAutoClose(false);
    if (!zip_->open(QuaZip::mdCreate))
        return;
    // ok_ must be true first, since writePart does nothing once it is false.
    ok_ = true;
    writePart(QStringLiteral("[Content_Types].xml"), kContentTypes);
    writePart(QStringLiteral("_rels/.rels"), kPackageRels);
    writePart(QStringLiteral("xl/workbook.xml"), kWorkbook);
    writePart(QStringLiteral("xl/_rels/workbook.xml.rels"), kWorkbookRels);
    writePart(QStringLiteral("xl/styles.xml"), kStyles);
    if (!ok_)
        return;
    sheet_ = std::make_unique<QuaZipFile>(zip_.get());
    // This entry stays open until close(); every cell goes into it through flush().
    ok_ = sheet_->open(QIODevice::WriteOnly,
                       QuaZipNewInfo(QStringLiteral("xl/worksheets/sheet1.xml")));
    pending_.reserve(kFlushBytes + 4096);
    pending_ += kSheetBegin;
}

// Once close() has run, zip_ and file_ are null and nothing is removed.
XlsxSheetWriter::~XlsxSheetWriter() {
    if (!zip_ && !file_)
        return;
    // Never closed: what was written is no workbook.
    sheet_.reset();
    zip_.reset();
    // The file is closed before it is removed.
    file_.reset();
    QFile::remove(path_);
}

void XlsxSheetWriter::writePart(const QString& name, const QByteArray& bytes) {
    if (!ok_)
        return;
    QuaZipFile part(zip_.get());
    // The part is closed even after a failed write, and the zip's error after closing is checked
    // too.
    ok_ = part.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) && part.write(bytes) == bytes.size();
    part.close();
    ok_ = ok_ && part.getZipError() == ZIP_OK;
}

void XlsxSheetWriter::flush() {
    if (ok_ && !pending_.isEmpty() && sheet_->write(pending_) != pending_.size())
        ok_ = false;
    // The buffer is cleared even after a failure, so it does not keep growing.
    pending_.clear();
}

void XlsxSheetWriter::beginCell(int row, int column) {
    // After cell (3,2), a call for (3,2), (3,1) or (2,x) is refused, while (3,3) and (4,0) are
    // accepted. A negative row_ means no row is open yet.
    if (row < row_ || (row == row_ && column <= column_) || row >= kMaxRows ||
        column >= kMaxColumns || row < 0 || column < 0) {
        ok_ = false; // out of order or off the sheet
        return;
    }
    if (row != row_) {
        if (row_ >= 0)
            pending_ += "</row>";
        if (pending_.size() >= kFlushBytes)
            flush();
        pending_ += "<row r=\"";
        pending_ += QByteArray::number(row + 1);
        pending_ += "\">";
        row_ = row;
    }
    column_ = column;
    pending_ += "<c r=\"";
    // The reference attribute is left open; text and number close the quote.
    appendReference(pending_, row, column);
}

void XlsxSheetWriter::text(int row, int column, const QString& value) {
    if (!ok_)
        return;
    QStringView cut = value;
    // Cutting at the limit can leave the first half of a surrogate pair at the end; it is dropped
    // so no lone surrogate is written.
    if (cut.size() > kXlsxMaxText) {
        cut = cut.first(kXlsxMaxText);
        if (cut.back().isHighSurrogate())
            cut.chop(1);
    }
    beginCell(row, column);
    if (!ok_)
        return;
    // Without xml:space="preserve", leading and trailing spaces could be lost.
    pending_ += "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">";
    appendEscaped(pending_, cut);
    pending_ += "</t></is></c>";
}

void XlsxSheetWriter::number(int row, int column, double value) {
    if (!ok_)
        return;
    // A sheet has no infinite or not-a-number cell; show what was stored.
    if (!std::isfinite(value)) {
        // Infinity and not-a-number are written as their text instead.
        text(row, column, QString::number(value));
        return;
    }
    beginCell(row, column);
    if (!ok_)
        return;
    char digits[32];
    // to_chars gives the shortest text that reads back to the same double, and it fits in 32
    // characters.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    pending_ += "\"><v>";
    pending_.append(digits, end - digits);
    pending_ += "</v></c>";
}

void XlsxSheetWriter::integer(int row, int column, qint64 value) {
    // The sheet has no separate integer cell; integers go through the number path.
    number(row, column, static_cast<double>(value));
}

void XlsxSheetWriter::blank(int, int) {
    // An empty cell is simply not written.
}

bool XlsxSheetWriter::close() {
    // Returns false when the constructor could not open the file or the zip.
    if (!zip_ || !file_)
        return false;
    // After a failure, the sheet is not completed; the steps below only tear down.
    if (ok_) {
        if (row_ >= 0)
            pending_ += "</row>";
        pending_ += kSheetEnd;
        flush();
    }
    if (sheet_) {
        sheet_->close();
        ok_ = ok_ && sheet_->getZipError() == ZIP_OK;
        sheet_.reset();
    }
    zip_->close();
    ok_ = ok_ && zip_->getZipError() == ZIP_OK;
    zip_.reset();
    // The file is flushed here because the zip was told not to close it, so a full disk shows up
    // as an error.
    ok_ = ok_ && file_->flush() && file_->error() == QFileDevice::NoError;
    file_->close();
    ok_ = ok_ && file_->error() == QFileDevice::NoError;
    file_.reset();
    // A failed workbook is removed, so no partial file is left under the path.
    if (!ok_)
        QFile::remove(path_);
    return ok_;
}

} // namespace tolvi::grid

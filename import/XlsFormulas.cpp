/*
 * Reads an Excel 97-2003 workbook in two layers. CompoundFile follows the OLE2 sector tables (FAT,
 * DIFAT, mini stream) to pull out the workbook stream, and Records then walks that stream's BIFF8
 * records. readGlobals collects the sheet offsets, the 1904 flag, which XF styles show dates and,
 * when asked, the shared strings. readCells then visits the chosen sheet's cell records and hands
 * each value to a callback. readFormulaResults keeps only formula results, keyed by cellKey, while
 * readBiffSheet stores every cell with rows counted from 1.
 */
#include "import/XlsFormulas.h"

#include "import/SheetDates.h"

#include <QList>
#include <cmath>
#include <cstring>

namespace tolvi {
namespace {

// Every read is checked against the bytes there are; a damaged file gives
// zeros and an ended cursor, never a read past the end.
quint32 u32At(const QByteArray& b, qint64 at) {
    if (at < 0 || at + 4 > b.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    // Assembles the four bytes little-endian, lowest byte first.
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 u16At(const QByteArray& b, qint64 at) {
    if (at < 0 || at + 2 > b.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
// Sector numbers at or above this value name no regular sector, and the chain and FAT loops stop
// on them.
constexpr quint32 kLastRegularSector = 0xFFFFFFFA;

class CompoundFile {
public:
    explicit CompoundFile(const QByteArray& file) : file_(file) {}

    QByteArray stream(const QStringList& names) {
        // The sector shift at 0x1E is accepted only as 9 or 12, giving sectors of 512 or 4096
        // bytes.
        const quint16 shift = u16At(file_, 0x1E);
        if (!file_.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) ||
            (shift != 9 && shift != 12))
            return {};
        sectorSize_ = qint64(1) << shift;
        // The number of whole sectors in the file bounds the FAT count and the DIFAT walk, so a
        // forged header cannot make the loops run without end.
        const qint64 sectors = file_.size() / sectorSize_;
        // The sectors that hold the FAT: 109 in the header, the rest in DIFAT sectors.
        QList<quint32> fatSectors;
        const quint32 fatCount = u32At(file_, 0x2C);
        if (fatCount > sectors)
            return {};
        // The header holds up to 109 FAT sector numbers, starting at 0x4C.
        for (int i = 0; i < 109 && quint32(fatSectors.size()) < fatCount; ++i)
            fatSectors.append(u32At(file_, 0x4C + 4 * i));
        quint32 difat = u32At(file_, 0x44);
        // The DIFAT chain starts at the sector named at 0x44. The guard ends a chain that loops
        // back on itself after as many steps as the file has sectors.
        for (qint64 guard = 0;
             quint32(fatSectors.size()) < fatCount && difat < kLastRegularSector && guard < sectors;
             ++guard) {
            // Sector n lies at (n + 1) × sectorSize because the header fills the first block. With
            // 512-byte sectors, sector 0 starts at offset 512.
            const qint64 at = (qint64(difat) + 1) * sectorSize_;
            // The last four bytes of a DIFAT sector name the next DIFAT sector, so a 512-byte
            // sector holds 127 entries.
            const qint64 perSector = sectorSize_ / 4 - 1;
            for (qint64 i = 0; i < perSector && quint32(fatSectors.size()) < fatCount; ++i)
                fatSectors.append(u32At(file_, at + 4 * i));
            difat = u32At(file_, at + 4 * perSector);
        }
        fat_.reserve(qsizetype(fatSectors.size() * (sectorSize_ / 4)));
        for (quint32 s : fatSectors) {
            const qint64 at = (qint64(s) + 1) * sectorSize_;
            // A single FAT sector that is a marker or runs past the file end makes the whole
            // lookup give an empty stream.
            if (s >= kLastRegularSector || at + sectorSize_ > file_.size())
                return {};
            for (qint64 i = 0; i < sectorSize_ / 4; ++i)
                fat_.append(u32At(file_, at + 4 * i));
        }
        // The directory chain starts at the sector named at 0x30 and is read whole.
        const QByteArray directory = chain(u32At(file_, 0x30), fat_, -1);
        // The directory needs at least one 128-byte entry, the root, whose start and size locate
        // the mini stream.
        if (directory.size() < 128)
            return {};
        const qint64 cutoff = u32At(file_, 0x38);
        const quint32 rootStart = u32At(directory, 0x74);
        const qint64 rootSize = u32At(directory, 0x78);
        // Names are tried in the order given, so "Workbook" wins over "Book" when both exist.
        for (const QString& wanted : names) {
            for (qint64 at = 0; at + 128 <= directory.size(); at += 128) {
                if (directory.at(at + 0x42) != 2) // a stream
                    continue;
                // The stored length counts bytes including the terminating NUL and is capped at
                // the 64-byte name field. For example, "Workbook" stores 18 bytes, which gives 8
                // characters.
                const int nameBytes = std::min<int>(u16At(directory, at + 0x40), 64);
                const int chars = nameBytes / 2 - 1;
                if (chars <= 0)
                    continue;
                // The name is read as UTF-16 code units straight from the entry.
                const QString name(reinterpret_cast<const QChar*>(directory.constData() + at),
                                   chars);
                if (name.compare(wanted, Qt::CaseInsensitive) != 0)
                    continue;
                const quint32 start = u32At(directory, at + 0x74);
                const qint64 size = u32At(directory, at + 0x78);
                // Streams at or above the cutoff from 0x38 use the regular FAT. Smaller ones are
                // read from the mini stream, whose table starts at the sector named at 0x3C.
                if (size >= cutoff)
                    return chain(start, fat_, size);
                // A small stream lies in the mini stream, in 64-byte sectors.
                const QByteArray ministream = chain(rootStart, fat_, rootSize);
                QList<quint32> minifat;
                const QByteArray minifatBytes = chain(u32At(file_, 0x3C), fat_, -1);
                for (qint64 i = 0; i + 4 <= minifatBytes.size(); i += 4)
                    minifat.append(u32At(minifatBytes, i));
                return miniChain(start, minifat, ministream, size);
            }
        }
        return {};
    }

private:
    // The sectors of a chain joined, cut to size (-1: the whole chain).
    QByteArray chain(quint32 sector, const QList<quint32>& fat, qint64 size) const {
        QByteArray out;
        // Allowing at most fat.size() + 1 steps ends a cyclic chain.
        for (qsizetype steps = 0; sector < kLastRegularSector && steps <= fat.size(); ++steps) {
            const qint64 at = (qint64(sector) + 1) * sectorSize_;
            // Stops at the file end, or once enough bytes are gathered for a known size.
            if (at >= file_.size() || (size >= 0 && out.size() >= size))
                break;
            out.append(file_.mid(at, sectorSize_));
            // A sector number beyond the FAT ends the chain after that sector's data has been
            // kept.
            if (sector >= quint32(fat.size()))
                break;
            sector = fat.at(sector);
        }
        // The last sector is usually only partly used, so the result is cut to the stream's size.
        if (size >= 0 && out.size() > size)
            out.truncate(size);
        return out;
    }

    static QByteArray miniChain(quint32 sector, const QList<quint32>& minifat,
                                const QByteArray& ministream, qint64 size) {
        QByteArray out;
        for (qsizetype steps = 0;
             sector < kLastRegularSector && steps <= minifat.size() && out.size() < size; ++steps) {
            // Mini sectors have no header offset, so mini sector n starts at n × 64 within the
            // mini stream.
            const qint64 at = qint64(sector) * 64;
            if (at >= ministream.size())
                break;
            out.append(ministream.mid(at, 64));
            if (sector >= quint32(minifat.size()))
                break;
            sector = minifat.at(sector);
        }
        if (out.size() > size)
            out.truncate(size);
        return out;
    }

    const QByteArray& file_;
    qint64 sectorSize_ = 512;
    QList<quint32> fat_;
};

struct Record {
    quint16 type = 0;
    qint64 at = 0; // first data byte
    qint64 size = 0;
};

// Reads the records of a BIFF8 stream one after another.
class Records {
public:
    Records(const QByteArray& stream, qint64 from) : s_(stream), next_(from) {}
    // Each record starts with a two-byte type and a two-byte size. A record that runs past the
    // stream end returns false without advancing, so every later call fails too.
    bool next(Record* r) {
        if (next_ < 0 || next_ + 4 > s_.size())
            return false;
        r->type = u16At(s_, next_);
        r->size = u16At(s_, next_ + 2);
        r->at = next_ + 4;
        if (r->at + r->size > s_.size())
            return false;
        next_ = r->at + r->size;
        return true;
    }
    // The record after the current one, without moving on.
    quint16 peekType() const { return next_ + 4 <= s_.size() ? u16At(s_, next_) : 0; }

private:
    const QByteArray& s_;
    qint64 next_;
};

// These are the BIFF8 record type codes that the readers act on.
enum : quint16 {
    kFormula = 0x0006,
    kMulRk = 0x00BD,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kRk = 0x027E,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kContinue = 0x003C,
    kBoundSheet = 0x0085,
    kXf = 0x00E0,
    kString = 0x0207,
    kFormat = 0x041E,
    kBof = 0x0809,
};

// count characters stored from at, one byte (Latin-1) or two (UTF-16LE) each.
QString charsAt(const QByteArray& s, qint64 at, qint64 count, bool wide, qint64 end, qint64* used) {
    // Clamps the count to the whole characters before end. used reports how many were read, so
    // callers can tell when a continuation adds nothing.
    const qint64 available = std::max<qint64>(0, (end - at) / (wide ? 2 : 1));
    const qint64 n = std::min(count, available);
    *used = n;
    if (n <= 0)
        return {};
    if (wide)
        return QString(reinterpret_cast<const QChar*>(s.constData() + at), qsizetype(n));
    return QString::fromLatin1(s.constData() + at, qsizetype(n));
}

// A STRING record's text, which goes on in CONTINUE records when long; each
// continuation starts with its own flags byte.
QString stringRecordText(const QByteArray& s, const Record& first, Records& records) {
    // A STRING record holds a two-byte character count, a flags byte whose bit 0 marks two-byte
    // characters, and then the characters.
    const qint64 total = u16At(s, first.at);
    const bool wide = (s.at(first.at + 2) & 1) != 0;
    qint64 used = 0;
    QString text = charsAt(s, first.at + 3, total, wide, first.at + first.size, &used);
    while (text.size() < total && records.peekType() == kContinue) {
        Record more;
        if (!records.next(&more) || more.size < 1)
            break;
        const bool moreWide = (s.at(more.at) & 1) != 0;
        text += charsAt(s, more.at + 1, total - text.size(), moreWide, more.at + more.size, &used);
        // Stops on a CONTINUE record that adds no characters, such as one holding only its flags
        // byte.
        if (used == 0)
            break;
    }
    return text;
}

QVariant numberValue(double d, bool date, bool date1904) {
    if (date) {
        // An empty date text falls through, and the value is kept as a number.
        const QString text = serialDateText(d, date1904);
        if (!text.isEmpty())
            return text;
    }
    // Whole numbers as integers, as the other cells are read.
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e18)
        return QVariant(static_cast<qlonglong>(d));
    return QVariant(d);
}

} // namespace

QByteArray workbookStream(const QByteArray& file) {
    return CompoundFile(file).stream({QStringLiteral("Workbook"), QStringLiteral("Book")});
}

namespace {

// The SST record and its CONTINUE records read as one run of bytes, except
// that text split between two records goes on after a new flags byte.
class SstReader {
public:
    explicit SstReader(QList<QByteArray> parts) : parts_(std::move(parts)) {}
    bool ok() const { return ok_; }
    // Past the last part, this gives 0 and leaves ok() false.
    quint8 u8() {
        if (!fill())
            return 0;
        return quint8(parts_[part_].at(at_++));
    }
    quint16 u16() { return quint16(u8() | u8() << 8); }
    quint32 u32() { return quint32(u16()) | quint32(u16()) << 16; }
    // Skips across part boundaries and stops quietly when the data runs out.
    void skip(qint64 n) {
        while (n > 0 && fill()) {
            const qint64 step = std::min<qint64>(n, parts_[part_].size() - at_);
            at_ += step;
            n -= step;
        }
    }
    QString chars(qint64 count, bool wide) {
        QString text;
        while (count > 0) {
            if (at_ >= parts_[part_].size()) {
                if (!fill())
                    break;
                // A text split across records resumes after a new flags byte in the next part, so
                // the width may change midway.
                wide = (u8() & 1) != 0; // the split text's new flags
            }
            const QByteArray& p = parts_[part_];
            const qint64 available = (p.size() - at_) / (wide ? 2 : 1);
            const qint64 n = std::min(count, available);
            // When bytes remain but none fit, a single byte is left for a two-byte character, and
            // the reading is marked failed.
            if (n <= 0) {
                if (at_ >= p.size())
                    continue; // a part with nothing but the flags
                ok_ = false;
                break;
            }
            text += wide
                        ? QString(reinterpret_cast<const QChar*>(p.constData() + at_), qsizetype(n))
                        : QString::fromLatin1(p.constData() + at_, qsizetype(n));
            at_ += n * (wide ? 2 : 1);
            count -= n;
        }
        return text;
    }

private:
    // Moves to the next part when this one is used up.
    bool fill() {
        // Skips used-up parts. On running out, it clears ok_ and resets part_ to 0 so later
        // indexing of parts_ stays in range; readGlobals always passes at least one part.
        while (ok_ && part_ < parts_.size() && at_ >= parts_[part_].size()) {
            ++part_;
            at_ = 0;
        }
        ok_ = ok_ && part_ < parts_.size();
        if (!ok_)
            part_ = 0;
        return ok_;
    }
    QList<QByteArray> parts_;
    qsizetype part_ = 0;
    qint64 at_ = 0;
    bool ok_ = true;
};

QStringList readSst(QList<QByteArray> parts) {
    QStringList strings;
    SstReader r(std::move(parts));
    // The first count, of all string uses, is not needed. Only the second count, of unique
    // strings, drives the loop.
    r.u32();
    const quint32 unique = r.u32();
    for (quint32 i = 0; i < unique && r.ok(); ++i) {
        const quint16 count = r.u16();
        const quint8 flags = r.u8();
        // Rich-text runs (four bytes each) and extension bytes follow the characters and are
        // skipped.
        const quint16 runs = (flags & 0x08) ? r.u16() : 0;
        const quint32 ext = (flags & 0x04) ? r.u32() : 0;
        const QString text = r.chars(count, (flags & 1) != 0);
        r.skip(qint64(runs) * 4 + ext);
        // A string is kept only while reading is still good, so a truncated table keeps the
        // strings read before the damage. Later indexes then fail the range check in readCells.
        if (r.ok())
            strings.append(text);
    }
    return strings;
}

// With bit 1 set, the upper 30 bits are a signed integer. Otherwise they are the top of a double
// whose low 34 bits are zero. Bit 0 divides by 100. For example, 0x193 gives 403 >> 2 = 100, then
// 100 / 100 = 1.0.
double rkValue(quint32 rk) {
    double d = 0;
    if (rk & 2) {
        d = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&d, &bits, sizeof d);
    }
    return (rk & 1) ? d / 100 : d;
}

struct Globals {
    bool readable = false;
    qint64 sheetAt = -1;
    QStringList names;
    bool date1904 = false;
    QList<bool> dateXf; // per XF: whether it shows a date
    QStringList sst;
};

Globals readGlobals(const QByteArray& s, const QString& sheet, bool wantSst) {
    Globals g;
    QList<int> dateFormats; // format numbers of custom date formats
    QList<quint16> xfFormats;
    Records globals(s, 0);
    Record r;
    // The first record must be a BOF whose version word is 0x0600; anything else leaves readable
    // false.
    if (!globals.next(&r) || r.type != kBof || u16At(s, r.at) != 0x0600)
        return g; // BIFF8 only
    g.readable = true;
    while (globals.next(&r) && r.type != kEof) {
        switch (r.type) {
        case kBoundSheet: {
            // The byte at +5 is the sheet type, and only 0 (worksheet) is listed. The name length
            // is at +6 and its flags are at +7.
            if (r.size < 8 || s.at(r.at + 5) != 0) // worksheets only
                break;
            const qint64 count = quint8(s.at(r.at + 6));
            const bool wide = (s.at(r.at + 7) & 1) != 0;
            qint64 used = 0;
            const QString name = charsAt(s, r.at + 8, count, wide, r.at + r.size, &used);
            g.names.append(name);
            // The first name that matches wins. Its first four bytes give the stream offset of the
            // sheet's BOF.
            if (g.sheetAt < 0 && name.compare(sheet, Qt::CaseInsensitive) == 0)
                g.sheetAt = u32At(s, r.at);
            break;
        }
        case kDateMode:
            g.date1904 = u16At(s, r.at) == 1;
            break;
        case kFormat: {
            if (r.size < 5)
                break;
            qint64 used = 0;
            // The format number is at +0, the character count at +2, the flags at +4 and the code
            // from +5.
            const QString code = charsAt(s, r.at + 5, u16At(s, r.at + 2), (s.at(r.at + 4) & 1) != 0,
                                         r.at + r.size, &used);
            if (isDateFormatCode(code))
                dateFormats.append(u16At(s, r.at));
            break;
        }
        case kXf:
            // XF records are numbered by their order, and the format number sits at +2.
            xfFormats.append(u16At(s, r.at + 2));
            break;
        case kSst: {
            if (!wantSst)
                break;
            // The SST is kept as separate parts, one per record, because a text split across a
            // record boundary restarts with a flags byte.
            QList<QByteArray> parts{s.mid(r.at, r.size)};
            while (globals.peekType() == kContinue && globals.next(&r))
                parts.append(s.mid(r.at, r.size));
            g.sst = readSst(std::move(parts));
            break;
        }
        default:
            break;
        }
    }
    // An XF shows a date when its format is a built-in date format or a custom one whose code
    // reads as a date.
    for (quint16 f : xfFormats)
        g.dateXf.append(isBuiltinDateFormat(f) || dateFormats.contains(f));
    return g;
}

// Calls onCell(row, column, value) for every cell of the sheet at g.sheetAt;
// formulas only, or every kind of cell.
template <typename OnCell>
void readCells(const QByteArray& s, const Globals& g, bool formulasOnly, OnCell onCell) {
    Records records(s, g.sheetAt);
    Record r;
    if (g.sheetAt < 0 || !records.next(&r) || r.type != kBof)
        return;
    const auto number = [&](quint16 xf, double d) {
        // An XF number outside the table counts as not a date.
        return numberValue(d, xf < g.dateXf.size() && g.dateXf.at(xf), g.date1904);
    };
    // Nested BOF and EOF records are counted, so the chart's records are skipped and the loop ends
    // at the sheet's own EOF.
    int depth = 1;       // a chart inside the sheet has its own BOF … EOF
    qint64 pending = -1; // the formula cell whose text the next STRING holds
    while (depth > 0 && records.next(&r)) {
        if (r.type == kBof) {
            ++depth;
            continue;
        }
        if (r.type == kEof) {
            --depth;
            continue;
        }
        if (depth != 1)
            continue;
        // Only a STRING that directly follows a text-result formula is used. Any other record
        // resets pending first.
        if (r.type == kString && pending >= 0 && r.size >= 3) {
            const auto key = quint32(pending);
            pending = -1;
            onCell(quint16(key >> 16), quint16(key & 0xFFFF), stringRecordText(s, r, records));
            continue;
        }
        // Every cell record starts with its row, column and XF number in its first six bytes.
        if (r.size < 6)
            continue;
        const quint16 row = u16At(s, r.at);
        const quint16 column = u16At(s, r.at + 2);
        const quint16 xf = u16At(s, r.at + 4);
        if (r.type == kFormula && r.size >= 20) {
            pending = -1;
            // A result whose bytes at +12 are 0xFFFF is not a double; the byte at +6 then tells
            // its kind, and a boolean's value sits at +8.
            if (u16At(s, r.at + 12) == 0xFFFF) {
                switch (quint8(s.at(r.at + 6))) {
                case 0: // text, in the STRING record that follows
                    pending = cellKey(row, column);
                    break;
                case 1:
                    onCell(row, column, QVariant(qlonglong(s.at(r.at + 8) != 0 ? 1 : 0)));
                    break;
                default: // an error or an empty text
                    onCell(row, column, QVariant());
                    break;
                }
            } else {
                double d = 0;
                std::memcpy(&d, s.constData() + r.at + 6, sizeof d);
                onCell(row, column, number(xf, d));
            }
            continue;
        }
        // Past this point, only formula results are wanted in that mode, so every other cell
        // record is skipped.
        if (formulasOnly)
            continue;
        switch (r.type) {
        case kLabelSst: {
            // The shared-string index is at +6, and indexes beyond the table are dropped.
            const quint32 index = u32At(s, r.at + 6);
            if (r.size >= 10 && index < quint32(g.sst.size()))
                onCell(row, column, g.sst.at(qsizetype(index)));
            break;
        }
        case kLabel: {
            // The character count is at +6, the flags at +8 and the characters from +9.
            if (r.size < 9)
                break;
            qint64 used = 0;
            onCell(row, column,
                   charsAt(s, r.at + 9, u16At(s, r.at + 6), (s.at(r.at + 8) & 1) != 0,
                           r.at + r.size, &used));
            break;
        }
        case kNumber: {
            if (r.size < 14)
                break;
            double d = 0;
            std::memcpy(&d, s.constData() + r.at + 6, sizeof d);
            onCell(row, column, number(xf, d));
            break;
        }
        case kRk:
            if (r.size >= 10)
                onCell(row, column, number(xf, rkValue(u32At(s, r.at + 6))));
            break;
        case kMulRk: {
            // row, first column, then (XF, RK) pairs, then the last column.
            const qint64 pairs = (r.size - 6) / 6;
            for (qint64 i = 0; i < pairs && column + i <= 0xFFFF; ++i) {
                const qint64 at = r.at + 4 + 6 * i;
                onCell(row, quint16(column + i), number(u16At(s, at), rkValue(u32At(s, at + 2))));
            }
            break;
        }
        case kBoolErr:
            // The value is at +6. A nonzero byte at +7 marks an error, which becomes null.
            if (r.size >= 8)
                onCell(row, column,
                       s.at(r.at + 7) != 0 ? QVariant()
                                           : QVariant(qlonglong(s.at(r.at + 6) != 0 ? 1 : 0)));
            break;
        default:
            break;
        }
    }
}

} // namespace

QHash<quint32, QVariant> readFormulaResults(const QByteArray& s, const QString& sheet) {
    QHash<quint32, QVariant> cells;
    // Formula results never use shared strings, so the SST is not read.
    const Globals g = readGlobals(s, sheet, false);
    readCells(s, g, true, [&](quint16 row, quint16 column, const QVariant& value) {
        cells.insert(cellKey(row, column), value);
    });
    return cells;
}

BiffSheet readBiffSheet(const QByteArray& s, const QString& sheet) {
    BiffSheet out;
    const Globals g = readGlobals(s, sheet, true);
    out.readable = g.readable;
    out.sheetNames = g.names;
    out.found = g.sheetAt >= 0;
    readCells(s, g, false, [&](quint16 row, quint16 column, const QVariant& value) {
        // Rows become 1-based here, while columns are passed on unchanged.
        out.cells.set(qint64(row) + 1, column, value);
    });
    return out;
}

} // namespace tolvi

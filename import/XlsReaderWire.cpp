/*
 * Encodes and decodes the byte messages between the reader process and the import. Each message is
 * a kind byte, then fixed-width integers and doubles copied in host byte order, with text as
 * UTF-16 after its 32-bit length. tableMessage, errorMessage and questionMessage build messages
 * with put and putText. takeQuestion and readResult decode them with Reader, a cursor that turns
 * every short read into a zero value and a lasting failure flag, so decoders read on and check
 * ok() once. Because values travel as raw bytes, both sides must share type sizes and byte order.
 */
#include "import/XlsReaderWire.h"

#include <cstring>

namespace tolvi::xlswire {
namespace {

// Each cell is a tag byte, then an integer, a double or UTF-16 text with its
// length.
enum CellTag : char { kNull, kInt, kDouble, kText };

// Appends the raw bytes of value at its own width; only trivially copyable values make sense here.
template <typename T> void put(QByteArray& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The length counts UTF-16 code units, not bytes: "ab" writes 2, then 4 bytes of text.
void putText(QByteArray& out, const QString& text) {
    put(out, static_cast<quint32>(text.size()));
    out.append(reinterpret_cast<const char*>(text.utf16()),
               text.size() * qsizetype(sizeof(char16_t)));
}

// Bounds-checked cursor over a byte array that must outlive it. Once a read runs past the end, ok_
// stays false, and every later read returns a default value without moving.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : p_(bytes.constData()), end_(p_ + bytes.size()) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return p_ == end_; }
    size_t left() const { return size_t(end_ - p_); }
    template <typename T> T take() {
        T value{};
        // A short read leaves p_ where it is and returns a zero value.
        if (!have(sizeof value))
            return value;
        std::memcpy(&value, p_, sizeof value);
        p_ += sizeof value;
        return value;
    }
    QString text() {
        const auto n = take<quint32>();
        // The count is widened to size_t before multiplying, so a huge length fails have() instead
        // of wrapping; for example, n = 3 needs 6 bytes.
        if (!have(size_t(n) * sizeof(char16_t)))
            return {};
        QString s(reinterpret_cast<const QChar*>(p_), qsizetype(n));
        p_ += size_t(n) * sizeof(char16_t);
        return s;
    }

private:
    // ok_ only ever goes from true to false: after one failure, even a zero-byte request fails.
    bool have(size_t n) {
        ok_ = ok_ && left() >= n;
        return ok_;
    }
    const char* p_;
    const char* end_;
    bool ok_ = true;
};

} // namespace

QByteArray tableMessage(const db::ExternalTable& table) {
    QByteArray out;
    // Layout: kind, column count, titles, row count, then for each row its number and one tagged
    // cell per column.
    out.append(char(kTable));
    put(out, static_cast<quint32>(table.columns.size()));
    for (const QString& title : table.columns)
        putText(out, title);
    put(out, static_cast<quint64>(table.rows.size()));
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const QList<QVariant>& row = table.rows[r];
        // A row without a stored number gets r + 2, its place in a sheet whose row 1 holds the
        // titles: the first data row, r = 0, becomes row 2.
        put(out, r < table.rowNumbers.size() ? table.rowNumbers[r] : qint64(r) + 2);
        for (qsizetype c = 0; c < table.columns.size(); ++c) {
            // Rows shorter than the title list are padded with null cells, so every row carries
            // exactly one cell per column, as readResult expects.
            const QVariant v = c < row.size() ? row.at(c) : QVariant();
            switch (v.typeId()) {
            case QMetaType::LongLong:
                out.append(char(kInt));
                put(out, v.toLongLong());
                break;
            case QMetaType::Double:
                out.append(char(kDouble));
                put(out, v.toDouble());
                break;
            case QMetaType::QString:
                out.append(char(kText));
                putText(out, v.toString());
                break;
            // Every other type, including a null variant, travels as null.
            default:
                out.append(char(kNull));
            }
        }
    }
    return out;
}

QByteArray errorMessage(const QString& message) {
    QByteArray out;
    out.append(char(kError));
    putText(out, message);
    return out;
}

QByteArray questionMessage(int column, const QString& title) {
    QByteArray out;
    out.append(char(kQuestion));
    put(out, static_cast<quint32>(column));
    putText(out, title);
    return out;
}

std::optional<Question> takeQuestion(QByteArray* buffer) {
    // Only a buffer that starts with a question byte is decoded; a table or error message at the
    // front is left for readResult.
    if (buffer->isEmpty() || buffer->front() != kQuestion)
        return std::nullopt;
    Reader reader(*buffer);
    reader.take<char>();
    Question q;
    q.column = int(reader.take<quint32>());
    q.title = reader.text();
    // A partial question fails ok() and leaves the buffer untouched, to be tried again when more
    // bytes arrive.
    if (!reader.ok())
        return std::nullopt;
    // Removes only the bytes consumed: a 20-byte buffer with 4 bytes left after the question loses
    // its first 16, and the rest, such as the next question, stays.
    buffer->remove(0, buffer->size() - qsizetype(reader.left()));
    return q;
}

Result readResult(const QByteArray& bytes) {
    Result result;
    Reader reader(bytes);
    // On empty input, take gives 0, which equals kTable; the column count and row count then fail
    // to read, and wellFormed stays false.
    const auto kind = reader.take<char>();
    if (kind == kError) {
        result.error = reader.text();
        result.isError = true;
        // An error message is well formed only if nothing follows its text.
        result.wellFormed = reader.ok() && reader.atEnd();
        return result;
    }
    // Any other first byte, such as a leftover question, returns a result that is not well formed.
    if (kind != kTable)
        return result;
    db::ExternalTable& table = result.table;
    const auto columns = reader.take<quint32>();
    // Stops at the first failed read; the ok() check after the row count catches it.
    for (quint32 c = 0; c < columns && reader.ok(); ++c)
        table.columns.append(reader.text());
    const auto rows = reader.take<quint64>();
    // Every row takes its number and each cell at least its tag byte, which
    // bounds the row count.
    if (!reader.ok() || rows > quint64(bytes.size()) / (quint64(columns) + 8))
        return result;
    table.rows.reserve(size_t(rows));
    table.rowNumbers.reserve(size_t(rows));
    for (quint64 r = 0; r < rows && reader.ok(); ++r) {
        table.rowNumbers.push_back(reader.take<qint64>());
        // Cells start null, so a kNull tag just leaves its slot.
        QList<QVariant> row(columns);
        for (quint32 c = 0; c < columns && reader.ok(); ++c) {
            switch (reader.take<char>()) {
            case kNull:
                break;
            case kInt:
                row[c] = QVariant(reader.take<qlonglong>());
                break;
            case kDouble:
                row[c] = QVariant(reader.take<double>());
                break;
            case kText:
                row[c] = QVariant(reader.text());
                break;
            default:
                // An unknown tag ends decoding with the result not well formed.
                return result;
            }
        }
        table.rows.push_back(std::move(row));
    }
    // Trailing bytes after the last row also make the result malformed.
    result.wellFormed = reader.ok() && reader.atEnd();
    return result;
}

} // namespace tolvi::xlswire

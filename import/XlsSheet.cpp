#include "import/XlsSheet.h"

#include "data/db/DbError.h"
#include "import/CsvTable.h"
#include "import/XlsFormulas.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <freexl.h>
#ifndef Q_OS_WIN
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tolvi {
namespace {

struct Workbook {
    const void* handle = nullptr;
    ~Workbook() {
        if (handle)
            freexl_close(handle);
    }
};

QVariant cellValue(const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QVariant(static_cast<qlonglong>(cell.value.int_value));
    case FREEXL_CELL_DOUBLE: {
        const double d = cell.value.double_value;
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e18)
            return QVariant(static_cast<qlonglong>(d));
        return QVariant(d);
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        const QString text = QString::fromUtf8(cell.value.text_value);
        if (text.isEmpty())
            return QVariant();
        // A report pasted into the sheet as text keeps the shop's wrappers.
        return QVariant(unwrapShopCell(text));
    }
    default:
        return QVariant();
    }
}

// Whether a cell holds anything, without converting it.
bool hasValue(const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
    case FREEXL_CELL_DOUBLE:
        return true;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value && *cell.value.text_value;
    default:
        return false;
    }
}

QString missingSheetMessage(const QString& shown, const QString& sheet, const QStringList& names) {
    QString text = QStringLiteral("Excel文件“%1”中没有名为“%2”的工作表").arg(shown, sheet);
    if (names.isEmpty())
        return text + QStringLiteral("，文件中没有工作表。");
    return text + QStringLiteral("，文件中的工作表是：%1。请把订单所在的工作表重命名为%2。")
                      .arg(names.join(QStringLiteral("、")), sheet);
}

db::ExternalTable readInThisProcess(const QString& path, const QString& sheet,
                                    const db::ColumnFilter& wanted) {
    const QString shown = QDir::toNativeSeparators(path);
    QByteArray stream;
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            stream = workbookStream(file.readAll());
    }
    // The workbook's own records first; FreeXL for what they do not cover
    // (older BIFF versions, a structure read differently).
    if (BiffSheet own = readBiffSheet(stream, sheet); own.readable && !own.sheetNames.isEmpty()) {
        if (!own.found)
            throw db::DbError(missingSheetMessage(shown, sheet, own.sheetNames));
        return tableFromCells(std::move(own.cells), wanted);
    }
    Workbook book;
    if (freexl_open(QFile::encodeName(path).constData(), &book.handle) != FREEXL_OK)
        throw db::DbError(QStringLiteral("无法读取Excel文件“%1”。").arg(shown));
    unsigned int sheets = 0;
    freexl_get_info(book.handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    int found = -1;
    QStringList names;
    for (unsigned int i = 0; i < sheets && found < 0; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book.handle, static_cast<unsigned short>(i), &name) !=
                FREEXL_OK ||
            !name)
            continue;
        names.append(QString::fromUtf8(name));
        if (names.last().compare(sheet, Qt::CaseInsensitive) == 0)
            found = static_cast<int>(i);
    }
    if (found < 0)
        throw db::DbError(missingSheetMessage(shown, sheet, names));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(book.handle, static_cast<unsigned short>(found)) !=
            FREEXL_OK ||
        freexl_worksheet_dimensions(book.handle, &rows, &columns) != FREEXL_OK)
        throw db::DbError(QStringLiteral("无法读取Excel文件“%1”的工作表“%2”。").arg(shown, sheet));

    // FreeXL gives formula cells as empty; their last results are read here.
    const QHash<quint32, QVariant> formulas = readFormulaResults(stream, sheet);
    db::ExternalTable table;
    const auto cellAt = [&](unsigned int r, unsigned short c) {
        FreeXL_CellValue cell;
        if (freexl_get_cell_value(book.handle, r, c, &cell) != FREEXL_OK)
            throw db::DbError(QStringLiteral("无法读取Excel文件“%1”的单元格。").arg(shown));
        return cell;
    };
    // A formula's result where FreeXL has nothing.
    const auto formulaAt = [&](unsigned int r, unsigned short c) -> const QVariant* {
        if (formulas.isEmpty() || r > 0xFFFF)
            return nullptr;
        const auto it = formulas.constFind(cellKey(quint16(r), c));
        return it == formulas.constEnd() ? nullptr : &it.value();
    };
    if (rows == 0)
        return table;
    for (unsigned short c = 0; c < columns; ++c) {
        const FreeXL_CellValue cell = cellAt(0, c);
        const QVariant* formula = hasValue(cell) ? nullptr : formulaAt(0, c);
        table.columns.append(formula ? formula->toString() : cellValue(cell).toString());
    }
    std::vector<bool> read(columns, true);
    if (wanted) {
        bool any = false;
        for (unsigned short c = 0; c < columns; ++c)
            any = (read[c] = wanted(c, table.columns.at(c))) || any;
        if (!any)
            read.assign(columns, true);
    }
    for (unsigned int r = 1; r < rows; ++r) {
        QList<QVariant> values(columns);
        bool any = false;
        for (unsigned short c = 0; c < columns; ++c) {
            const FreeXL_CellValue cell = cellAt(r, c);
            if (!hasValue(cell)) {
                const QVariant* formula = formulaAt(r, c);
                if (!formula || formula->isNull())
                    continue;
                any = true;
                if (read[c])
                    values[c] = formula->typeId() == QMetaType::QString
                                    ? QVariant(unwrapShopCell(formula->toString()))
                                    : *formula;
                continue;
            }
            // A row counts as empty only if every cell is, read or not.
            any = true;
            if (read[c])
                values[c] = cellValue(cell);
        }
        if (any) {
            table.rows.push_back(std::move(values));
            table.rowNumbers.push_back(qint64(r) + 1);
        }
    }
    return table;
}

#ifndef Q_OS_WIN
// A reading that takes longer than this is a broken file, not a big one.
constexpr int kReadTimeoutMs = 120000;

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The child hands the table over in a plain tagged form: each cell a tag
// byte, then an integer, a double or UTF-16 text with its length. The parent
// checks every length against what it received.
enum CellTag : char { kNull, kInt, kDouble, kText };

template <typename T> void put(QByteArray& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void putText(QByteArray& out, const QString& text) {
    put(out, static_cast<quint32>(text.size()));
    out.append(reinterpret_cast<const char*>(text.utf16()),
               text.size() * qsizetype(sizeof(char16_t)));
}

QByteArray encodeTable(const db::ExternalTable& table) {
    QByteArray out;
    out.append(char(0));
    put(out, static_cast<quint32>(table.columns.size()));
    for (const QString& title : table.columns)
        putText(out, title);
    put(out, static_cast<quint64>(table.rows.size()));
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const QList<QVariant>& row = table.rows[r];
        put(out, r < table.rowNumbers.size() ? table.rowNumbers[r] : qint64(r) + 2);
        for (qsizetype c = 0; c < table.columns.size(); ++c) {
            const QVariant& v = row.at(c);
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
            default:
                out.append(char(kNull));
            }
        }
    }
    return out;
}

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : p_(bytes.constData()), end_(p_ + bytes.size()) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return p_ == end_; }
    template <typename T> T take() {
        T value{};
        if (!have(sizeof value))
            return value;
        std::memcpy(&value, p_, sizeof value);
        p_ += sizeof value;
        return value;
    }
    QString text() {
        const auto n = take<quint32>();
        if (!have(size_t(n) * sizeof(char16_t)))
            return {};
        QString s(reinterpret_cast<const QChar*>(p_), qsizetype(n));
        p_ += size_t(n) * sizeof(char16_t);
        return s;
    }

private:
    bool have(size_t n) {
        ok_ = ok_ && size_t(end_ - p_) >= n;
        return ok_;
    }
    const char* p_;
    const char* end_;
    bool ok_ = true;
};

[[noreturn]] void readInChild(int fd, const QString& path, const QString& sheet,
                              const db::ColumnFilter& wanted) {
    QByteArray out;
    try {
        out = encodeTable(readInThisProcess(path, sheet, wanted));
    } catch (const db::DbError& e) {
        out.append(char(1));
        putText(out, e.message());
    } catch (...) {
        _exit(2);
    }
    _exit(writeAll(fd, out) ? 0 : 3);
}
#endif

} // namespace

// FreeXL does not check the lengths inside a workbook against its records, so
// a damaged or crafted file can make it read or write past its buffers. It
// runs in a child process: whatever such a file does ends with that process,
// and the import reports the file as unreadable.
#ifdef Q_OS_WIN
// No fork on Windows: the workbook is read in the process itself.
db::ExternalTable readXlsSheet(const QString& path, const QString& sheet,
                               const db::ColumnFilter& wanted) {
    return readInThisProcess(path, sheet, wanted);
}
#else
db::ExternalTable readXlsSheet(const QString& path, const QString& sheet,
                               const db::ColumnFilter& wanted) {
    const QString shown = QDir::toNativeSeparators(path);
    const db::DbError unreadable(
        QStringLiteral("无法读取Excel文件“%1”：文件已损坏或不是Excel 97-2003工作簿。").arg(shown));
    int fds[2];
    if (::pipe(fds) != 0)
        throw unreadable;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw unreadable;
    }
    if (child == 0) {
        ::close(fds[0]);
        readInChild(fds[1], path, sheet, wanted);
    }
    ::close(fds[1]);
    QByteArray in;
    bool timedOut = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, kReadTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = true;
            break;
        }
        char buf[65536];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        in.append(buf, n);
    }
    ::close(fds[0]);
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw unreadable;

    Reader reader(in);
    const auto kind = reader.take<char>();
    if (kind == 1) {
        const QString message = reader.text();
        if (reader.ok())
            throw db::DbError(message);
        throw unreadable;
    }
    db::ExternalTable table;
    const auto columns = reader.take<quint32>();
    for (quint32 c = 0; c < columns && reader.ok(); ++c)
        table.columns.append(reader.text());
    const auto rows = reader.take<quint64>();
    // Every row takes its number and each cell at least its tag byte, which
    // bounds the row count.
    if (kind != 0 || !reader.ok() || rows > quint64(in.size()) / (quint64(columns) + 8))
        throw unreadable;
    table.rows.reserve(size_t(rows));
    table.rowNumbers.reserve(size_t(rows));
    for (quint64 r = 0; r < rows && reader.ok(); ++r) {
        table.rowNumbers.push_back(reader.take<qint64>());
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
                throw unreadable;
            }
        }
        table.rows.push_back(std::move(row));
    }
    if (!reader.ok() || !reader.atEnd())
        throw unreadable;
    return table;
}
#endif

} // namespace tolvi

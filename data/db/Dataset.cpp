/*
 * Implements the in-memory dataset and its field reader. open runs the statement through
 * Connection::selectPacked with editing requested, keeps every packed row tagged with its position
 * in statement order, and prepares a by-rowid read-back query over the columns that show table
 * columns. Navigation moves a clamped current index and sets bof/eof the ADO way. edit and append
 * fill a buffer that post writes with bound UPDATE or INSERT statements and then reads back.
 * Deletes and sorts change rows_ in place, and each reset signal is preceded by aboutToReset so
 * views can drop their state first.
 */
#include "data/db/Dataset.h"

#include "platform/Gbk.h"

#include <algorithm>
#include <numeric>

namespace tolvi::db {
namespace {

// Doubles embedded quotes so any name is a valid SQLite identifier; for example a"b becomes
// "a""b".
QString quoteIdent(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Only these numeric types count; bool, text and dates are not numbers here, so asFloat and sort
// treat them as text.
bool isNumber(const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Int ||
           t == QMetaType::Float || t == QMetaType::UInt || t == QMetaType::ULongLong;
}

} // namespace

QString Field::asString() const {
    if (isNull())
        return {};
    // 15 significant digits hide binary noise: 0.1+0.2 prints as 0.3, not 0.30000000000000004.
    if (value_.typeId() == QMetaType::Double)
        return QString::number(value_.toDouble(), 'g', 15);
    return value_.toString();
}

double Field::asFloat() const {
    if (isNull())
        return 0.0;
    if (isNumber(value_))
        return value_.toDouble();
    bool ok = false;
    const double d = value_.toString().trimmed().toDouble(&ok);
    // The message has the form that userMessage recognises and turns into the user-facing text.
    if (!ok)
        throw DbError(
            QStringLiteral("'%1' is not a valid floating point value").arg(value_.toString()));
    return d;
}

qlonglong Field::asInteger() const {
    if (isNull())
        return 0;
    if (isNumber(value_))
        return value_.toLongLong();
    bool ok = false;
    const qlonglong v = value_.toString().trimmed().toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(value_.toString()));
    return v;
}

Dataset::Dataset(Connection* connection, QObject* parent)
    : QObject(parent), connection_(connection) {}

void Dataset::setSql(const QString& statement) {
    sql_.clear();
    sql_.append(statement);
}

void Dataset::setTableName(const QString& table, bool appendOnly) {
    tableName_ = table;
    appendOnly_ = appendOnly;
}

// Keys are lower-cased for case-insensitive lookup; when two columns share a name, the first one
// wins.
void Dataset::rebuildIndex() {
    index_.clear();
    for (int i = 0; i < columns_.size(); ++i) {
        const QString key = columns_.at(i).toLower();
        if (!index_.contains(key))
            index_.insert(key, i);
    }
}

void Dataset::open() {
    // Closing first means a failing select below leaves the dataset closed, with views already
    // told.
    close();
    const QString statement =
        tableName_.isEmpty()
            ? sql_.join(QLatin1Char('\n'))
            : QStringLiteral("select * from [") + tableName_ +
                  (appendOnly_ ? QStringLiteral("] where 0") : QStringLiteral("]"));
    // Editing is always requested; whether the rows are editable shows up only as result.table
    // being set or empty.
    PackedResultSet result = connection_->selectPacked(statement, true);
    Q_EMIT aboutToReset();
    columns_ = std::move(result.columns);
    origins_ = std::move(result.origins);
    rows_ = std::move(result.rows);
    editTable_ = result.table;
    // seq records statement order so sort("") can restore it after any number of sorts.
    for (size_t i = 0; i < rows_.size(); ++i)
        rows_[i].seq = static_cast<int>(i);
    nextSeq_ = static_cast<int>(rows_.size());
    readBackSql_.clear();
    // The read-back columns are listed in column order, skipping computed ones; readBack depends
    // on that order.
    if (!editTable_.isEmpty()) {
        QStringList read;
        for (const QString& origin : std::as_const(origins_))
            if (!origin.isEmpty())
                read.append(quoteIdent(origin));
        if (!read.isEmpty())
            readBackSql_ = QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?")
                               .arg(read.join(QLatin1Char(',')), quoteIdent(editTable_));
    }
    rebuildIndex();
    open_ = true;
    sortSpec_.clear();
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    Q_EMIT reset();
    Q_EMIT currentChanged(current_);
}

// Signals are sent only when it was open, so the close() at the start of open() on a closed
// dataset stays silent.
void Dataset::close() {
    const bool wasOpen = open_;
    if (wasOpen)
        Q_EMIT aboutToReset();
    open_ = false;
    rows_.clear();
    columns_.clear();
    origins_.clear();
    index_.clear();
    editTable_.clear();
    readBackSql_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    state_ = State::Browse;
    sortSpec_.clear();
    if (wasOpen) {
        Q_EMIT reset();
        Q_EMIT currentChanged(-1);
    }
}

int Dataset::execSql() {
    close();
    return connection_->exec(sql_.join(QLatin1Char('\n')));
}

// Callers set bof/eof themselves after this; while controls are disabled the move is not
// announced.
void Dataset::setCurrent(int row) {
    if (rows_.empty()) {
        current_ = -1;
        eof_ = bof_ = true;
    } else {
        current_ = std::clamp(row, 0, recordCount() - 1);
    }
    if (controlsDisabled_ == 0)
        Q_EMIT currentChanged(current_);
}

void Dataset::enableControls() {
    // Only the enable that brings the count back to zero announces the row; an extra enable at
    // zero does nothing.
    if (controlsDisabled_ > 0 && --controlsDisabled_ == 0)
        Q_EMIT currentChanged(current_);
}

void Dataset::first() {
    setCurrent(0);
    bof_ = true;
    eof_ = rows_.empty();
}

// eof stays false on the last row; it turns true only when next is tried from there.
void Dataset::last() {
    setCurrent(recordCount() - 1);
    eof_ = rows_.empty();
    bof_ = rows_.empty();
}

void Dataset::next() {
    // At the last row, next does not move; it only raises eof, as a loop on !eof() expects.
    if (rows_.empty() || current_ >= recordCount() - 1) {
        eof_ = true;
        return;
    }
    bof_ = false;
    setCurrent(current_ + 1);
}

void Dataset::prior() {
    if (rows_.empty() || current_ <= 0) {
        bof_ = true;
        return;
    }
    eof_ = false;
    setCurrent(current_ - 1);
}

void Dataset::moveTo(int row) {
    setCurrent(row);
    eof_ = rows_.empty();
    bof_ = rows_.empty() || current_ == 0;
}

int Dataset::fieldIndex(const QString& name) const {
    return index_.value(name.toLower(), -1);
}

Field Dataset::fieldByName(const QString& name) const {
    const int col = fieldIndex(name);
    if (col < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(name));
    // While editing or appending, reads come from the buffer, so pending values are visible before
    // post.
    if (state_ != State::Browse)
        return Field(columns_.at(col), buffer_.at(col));
    if (current_ < 0 || !open_)
        throw DbError(QStringLiteral("没有当前记录。"));
    return Field(columns_.at(col), rows_.at(static_cast<size_t>(current_)).at(col));
}

QVariant Dataset::value(int row, int column) const {
    // Out-of-range cells give an invalid QVariant rather than throwing.
    if (row < 0 || row >= recordCount() || column < 0 || column >= columns_.size())
        return {};
    return rows_.at(static_cast<size_t>(row)).at(column);
}

Row Dataset::row(int index) const {
    const PackedRow& packed = rows_.at(static_cast<size_t>(index));
    return Row{packed.rowid, packed.values()};
}

void Dataset::requireEditable() const {
    if (!open_)
        throw DbError(QStringLiteral("数据集没有打开。"));
    // editTable_ is empty when the connection found no single table behind the rows.
    if (editTable_.isEmpty())
        throw DbError(QStringLiteral("这个查询的结果不能修改。"));
}

void Dataset::requireCurrent() const {
    if (current_ < 0)
        throw DbError(QStringLiteral("没有当前记录。"));
}

void Dataset::edit() {
    requireEditable();
    requireCurrent();
    // A second edit keeps the pending buffer rather than reloading the stored row.
    if (state_ != State::Browse)
        return;
    buffer_ = rows_.at(static_cast<size_t>(current_)).values();
    changed_ = QList<bool>(columns_.size(), false);
    state_ = State::Edit;
}

// Needs no current row, so it works on an empty or append-only dataset. It starts from an all-null
// buffer and discards any pending edit.
void Dataset::append() {
    requireEditable();
    buffer_ = QList<QVariant>(columns_.size());
    changed_ = QList<bool>(columns_.size(), false);
    state_ = State::Insert;
}

void Dataset::setValue(const QString& field, const QVariant& value) {
    if (state_ == State::Browse)
        throw DbError(QStringLiteral("数据集不在编辑状态。"));
    const int col = fieldIndex(field);
    if (col < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(field));
    // origins_.value also gives empty for a column beyond the origins list, so such a column is
    // refused too.
    if (origins_.value(col).isEmpty())
        throw DbError(QStringLiteral("字段“%1”是计算出来的，不能修改。").arg(columns_.at(col)));
    buffer_[col] = value;
    changed_[col] = true;
}

void Dataset::cancel() {
    state_ = State::Browse;
    buffer_.clear();
    changed_.clear();
}

// The stored values arrive in the order readBackSql_ lists the non-computed columns, and k walks
// them in step. If no row comes back, the fallback is kept unchanged.
QList<QVariant> Dataset::readBack(qint64 rowid, const QList<QVariant>& fallback) {
    QList<QVariant> values = fallback;
    if (readBackSql_.isEmpty())
        return values;
    const ResultSet back = connection_->selectBound(readBackSql_, {rowid});
    if (back.rows.empty())
        return values;
    const QList<QVariant>& stored = back.rows.front().values;
    int k = 0;
    for (int c = 0; c < columns_.size() && k < stored.size(); ++c)
        if (!origins_.value(c).isEmpty())
            values[c] = stored.at(k++);
    return values;
}

void Dataset::post() {
    if (state_ == State::Browse)
        return;
    QStringList names;
    QList<QVariant> values;
    // Only columns set through setValue are written, under the table column they show.
    for (int c = 0; c < columns_.size(); ++c) {
        if (!changed_.at(c))
            continue;
        names.append(quoteIdent(origins_.at(c)));
        values.append(buffer_.at(c));
    }
    const QString table = quoteIdent(editTable_);
    if (state_ == State::Edit) {
        PackedRow& row = rows_.at(static_cast<size_t>(current_));
        if (names.isEmpty()) {
            state_ = State::Browse; // nothing to write or read back
            return;
        }
        QStringList sets;
        for (const QString& n : names)
            sets.append(n + QStringLiteral("=?"));
        // The rowid is bound last, matching the final ? of the WHERE clause.
        values.append(row.rowid);
        const int changed = connection_->execBound(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?")
                                                       .arg(table, sets.join(QLatin1Char(','))),
                                                   values);
        // Any count other than one means the rowid no longer matches a single row; the edit is
        // dropped before throwing.
        if (changed != 1) {
            cancel();
            throw DbError(QStringLiteral("要修改的记录已不存在。"));
        }
        // What the database stored, type conversions included.
        row.setValues(readBack(row.rowid, buffer_));
        state_ = State::Browse;
        Q_EMIT rowUpdated(current_);
        return;
    }
    // Insert
    if (names.isEmpty())
        connection_->execBound(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table), {});
    else {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks.append(QStringLiteral("?"));
        connection_->execBound(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
    }
    PackedRow row;
    row.rowid = connection_->lastInsertRowid();
    // The new row gets the next sequence number, so restoring statement order puts it after every
    // loaded row.
    row.seq = nextSeq_++;
    row.setValues(readBack(row.rowid, buffer_));
    state_ = State::Browse;
    // The row is added at the end even when the rows are sorted.
    rows_.push_back(std::move(row));
    const int at = recordCount() - 1;
    Q_EMIT rowInserted(at);
    setCurrent(at);
    eof_ = bof_ = false;
}

void Dataset::deleteCurrent() {
    requireEditable();
    requireCurrent();
    const qint64 rowid = rows_.at(static_cast<size_t>(current_)).rowid;
    connection_->execBound(
        QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoteIdent(editTable_)), {rowid});
    const int at = current_;
    // After the erase, the same index names the row that followed; for example, deleting index 4
    // of 5 rows leaves current at 3.
    rows_.erase(rows_.begin() + at);
    Q_EMIT rowRemoved(at);
    setCurrent(at >= recordCount() ? recordCount() - 1 : at);
    eof_ = rows_.empty();
}

int Dataset::deleteRows(const QList<int>& rows, const std::function<void(int)>& progress) {
    requireEditable();
    std::vector<int> doomed;
    // Bad indexes are dropped and duplicates merged, so {5,2,5,-1} becomes {2,5}.
    for (int r : rows)
        if (r >= 0 && r < recordCount())
            doomed.push_back(r);
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    if (doomed.empty())
        return 0;
    const QString statement =
        QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoteIdent(editTable_));
    connection_->begin();
    try {
        // The rowids are taken from rows_ before anything in memory changes, so indexes stay valid
        // throughout.
        for (size_t i = 0; i < doomed.size(); ++i) {
            connection_->execBound(statement, {rows_.at(static_cast<size_t>(doomed[i])).rowid});
            // Progress is reported every 64 rows and once more with the full count after the
            // commit.
            if (progress && (i + 1) % 64 == 0)
                progress(static_cast<int>(i + 1));
        }
        connection_->commit();
    } catch (...) {
        // The rollback undoes every delete in this batch, and memory is left untouched, keeping
        // table and dataset in step.
        connection_->rollback();
        throw;
    }
    if (progress)
        progress(static_cast<int>(doomed.size()));
    Q_EMIT aboutToReset();
    std::vector<PackedRow> kept;
    kept.reserve(rows_.size() - doomed.size());
    size_t next = 0;
    // Both sequences are sorted, so one pass with the next cursor skips each doomed index.
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (next < doomed.size() && static_cast<size_t>(doomed[next]) == i)
            ++next;
        else
            kept.push_back(std::move(rows_[i]));
    }
    rows_ = std::move(kept);
    Q_EMIT reset();
    // The first deleted index now holds the row that followed it; setCurrent clamps when it was at
    // the end, so with 10 rows and {8,9} deleted current becomes 7.
    setCurrent(doomed.front());
    eof_ = rows_.empty();
    return static_cast<int>(doomed.size());
}

namespace {

// "name", "[name]", either followed by ASC or DESC.
bool parseSortOrder(const QString& text, QString* field, bool* desc) {
    QStringView s = QStringView(text).trimmed();
    *desc = false;
    const qsizetype blank = s.lastIndexOf(QLatin1Char(' '));
    // A name ending in ] is taken whole, so "[Unit Price]" is not split at its space.
    if (blank > 0 && !s.endsWith(QLatin1Char(']'))) {
        const QStringView word = s.mid(blank + 1);
        if (word.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0)
            *desc = true;
        else if (word.compare(QLatin1String("asc"), Qt::CaseInsensitive) != 0)
            return false;
        s = s.left(blank).trimmed();
    }
    if (s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']')))
        s = s.mid(1, s.size() - 2);
    // Brackets left inside the name, as in "[a]b]", make the order invalid.
    if (s.isEmpty() || s.contains(QLatin1Char('[')) || s.contains(QLatin1Char(']')))
        return false;
    *field = s.toString();
    return true;
}

} // namespace

void Dataset::sort(const QString& sortOrder) {
    if (sortOrder.trimmed().isEmpty()) {
        Q_EMIT aboutToReset();
        // Rows carry their seq through every sort and delete, so sorting by it restores statement
        // order.
        std::stable_sort(rows_.begin(), rows_.end(),
                         [](const PackedRow& a, const PackedRow& b) { return a.seq < b.seq; });
        sortSpec_.clear();
        Q_EMIT reset();
        setCurrent(rows_.empty() ? -1 : 0);
        bof_ = true;
        eof_ = rows_.empty();
        return;
    }
    QString field;
    bool desc = false;
    if (!parseSortOrder(sortOrder, &field, &desc))
        throw DbError(QStringLiteral("排序条件无效：%1").arg(sortOrder));
    const int col = fieldIndex(field);
    if (col < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(field));
    // Text sorts by its GBK bytes, which puts common characters in pinyin order.
    // The column's values are unpacked once, not at every comparison.
    std::vector<QVariant> column(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i)
        column[i] = rows_[i].at(col);
    std::vector<QByteArray> keys(rows_.size());
    bool anyText = false;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const QVariant& v = column[i];
        if (!v.isNull() && !isNumber(v)) {
            keys[i] = gbk::encode(v.toString());
            anyText = true;
        }
    }
    std::vector<size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    // Nulls come first, then numbers by value, then text by key; for example null, 3, 10, text.
    auto compare = [&](size_t a, size_t b) -> int {
        const QVariant& va = column[a];
        const QVariant& vb = column[b];
        const bool na = va.isNull(), nb = vb.isNull();
        if (na || nb)
            return na == nb ? 0 : (na ? -1 : 1);
        const bool numA = isNumber(va), numB = isNumber(vb);
        if (numA && numB) {
            const double x = va.toDouble(), y = vb.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        if (numA != numB)
            return numA ? -1 : 1;
        return anyText ? keys[a].compare(keys[b]) : 0;
    };
    // Sorting indexes with stable_sort keeps equal values in their current order. DESC flips the
    // test, so nulls come last.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int c = compare(a, b);
        return desc ? c > 0 : c < 0;
    });
    Q_EMIT aboutToReset();
    std::vector<PackedRow> sorted;
    sorted.reserve(rows_.size());
    for (size_t i : order)
        sorted.push_back(std::move(rows_[i]));
    rows_ = std::move(sorted);
    sortSpec_ = sortOrder;
    Q_EMIT reset();
    setCurrent(rows_.empty() ? -1 : 0);
    bof_ = true;
    eof_ = rows_.empty();
}

} // namespace tolvi::db

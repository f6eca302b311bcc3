/*
 * Wraps one SQLCipher handle: it opens and keys a file, runs statements the windows write, and
 * runs native SQL through a small statement cache. exec and query pass text through rewriteJetSql,
 * attach each workbook it names as an in-memory schema whose table reads sheet rows, run a single
 * statement, and detach on every exit. select and selectPacked share query and differ only in how
 * rows are stored. execBound and selectBound reuse cached prepared statements, which are finalized
 * whenever the handle closes.
 */
#include "data/db/Connection.h"

#include "data/db/JetDialect.h"
#include "data/db/JetFunctions.h"
#include "data/db/SheetTables.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <sqlcipher/sqlite3.h>

namespace tolvi::db {
namespace {

// A function-local static, so every Connection uses the loader last given to
// setExternalTableLoader. Until one is set, statements that name a workbook throw in
// attachWorkbooks.
ExternalTableLoader& externalLoader() {
    static ExternalTableLoader loader;
    return loader;
}

// Doubles each inner quote, so a name a"b becomes "a""b" and cannot end the identifier early.
QString quoteIdent(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Statement that finalizes itself.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

// SQLite parameters count from 1, hence idx is i + 1. Integers and bools bind as 64-bit, floats as
// double, byte arrays as blobs, and anything else as UTF-8 text. SQLITE_TRANSIENT makes SQLite
// copy b and t, which die at the end of each case.
void bindAll(sqlite3_stmt* s, const QList<QVariant>& values) {
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        const int idx = i + 1;
        if (v.isNull() || !v.isValid()) {
            sqlite3_bind_null(s, idx);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            sqlite3_bind_int64(s, idx, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(s, idx, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(s, idx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(s, idx, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
}

// Follows the storage class of this row's value, not the declared type, so one column can give
// different QVariant types from row to row. NULL gives an invalid QVariant.
QVariant columnValue(sqlite3_stmt* s, int col) {
    switch (sqlite3_column_type(s, col)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(s, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, col));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)),
                              sqlite3_column_bytes(s, col)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, col)),
                                   sqlite3_column_bytes(s, col)));
    default:
        return QVariant();
    }
}

// True when the text after the first prepared statement is null, empty, or only spaces and
// semicolons. So "select 1;;" passes, while "select 1; select 2" is refused.
bool onlyBlanksOrSemicolons(const char* tail) {
    for (; tail && *tail; ++tail)
        if (*tail != ';' && !QChar::isSpace(static_cast<unsigned char>(*tail)))
            return false;
    return true;
}

} // namespace

// Splits key=value pairs at semicolons; keys are trimmed and lowercased. A quoted value runs to
// its closing quote, a doubled quote stands for one, and the rest up to the next semicolon is
// dropped. Password="a""b";x=1 gives (password, a"b) and (x, 1). Text without '=' ends the parse,
// and empty keys are skipped.
QList<std::pair<QString, QString>> parseConnectionString(const QString& text) {
    QList<std::pair<QString, QString>> out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed().toLower();
        qsizetype j = eq + 1;
        while (j < n && text.at(j) == QLatin1Char(' '))
            ++j;
        QString value;
        if (j < n && (text.at(j) == QLatin1Char('"') || text.at(j) == QLatin1Char('\''))) {
            const QChar q = text.at(j);
            qsizetype k = j + 1;
            while (k < n) {
                if (text.at(k) == q) {
                    if (k + 1 < n && text.at(k + 1) == q) {
                        value += q;
                        k += 2;
                        continue;
                    }
                    break;
                }
                value += text.at(k++);
            }
            j = k + 1;
            const qsizetype semi = text.indexOf(QLatin1Char(';'), j);
            i = semi < 0 ? n : semi + 1;
        } else {
            const qsizetype semi = text.indexOf(QLatin1Char(';'), j);
            value = text.mid(j, (semi < 0 ? n : semi) - j).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        if (!key.isEmpty())
            out.append({key, value});
    }
    return out;
}

Connection::Connection(QObject* parent)
    : QObject(parent), sheets_(std::make_unique<SheetTables>()) {}

// Unlike close(), this emits no aboutToClose, but it still finalizes the cached statements first,
// because sqlite3_close refuses a handle that has unfinalized statements.
Connection::~Connection() {
    if (db_) {
        finalizeBound();
        sqlite3_close(db_);
    }
}

void Connection::setExternalTableLoader(ExternalTableLoader loader) {
    externalLoader() = std::move(loader);
}

// Every key other than the data source and the database password is ignored.
void Connection::open(const QString& connectionString) {
    QString source, password;
    for (const auto& [key, value] : parseConnectionString(connectionString)) {
        if (key == QLatin1String("data source"))
            source = value;
        else if (key == QLatin1String("jet oledb:database password"))
            password = value;
    }
    if (source.isEmpty())
        throw DbError(QStringLiteral("连接字符串中没有指定数据库文件（Data Source）。"));
    openFile(source, password);
}

// Closing first means a failed open leaves the Connection closed, not still on the old file.
void Connection::openFile(const QString& path, const QString& password) {
    close();
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
    if (!info.exists() || !info.isFile())
        throw DbError(QStringLiteral("找不到数据库文件“%1”。").arg(shown));
    // SQLite would take a zero-length file as a new empty database, so such a file is refused
    // here.
    if (info.size() == 0)
        throw DbError(QStringLiteral("“%1”不是本程序的数据库文件（文件为空）。").arg(shown));
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(info.absoluteFilePath()).constData(), &db,
                             SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(QStringLiteral("无法打开数据库文件“%1”：%2").arg(shown, why));
    }
    // Another program may hold the file for a moment (a backup, a second
    // copy of this program): the first read waits for it like every later one.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    const QByteArray key = password.toUtf8();
    sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    // A wrong key shows only at the first read.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int code = rc;
        const QString why = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        // SQLITE_NOTADB comes both from a wrong key and from a file of another kind; the two
        // cannot be told apart here.
        if (code == SQLITE_NOTADB)
            throw DbError(
                QStringLiteral("数据库密码不正确，或“%1”不是本程序的数据库文件。").arg(shown));
        throw DbError(QStringLiteral("无法打开数据库文件“%1”：%2").arg(shown, why));
    }
    db_ = db;
    path_ = info.absoluteFilePath();
    sqlite3_exec(db_, "PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
    // The sheet module and the functions belong to one handle, so each open registers them again.
    registerFunctions();
    Q_EMIT opened();
}

// The probe table forces a first write, so the file gets its header under this key. The handle is
// closed on every path, and the caller opens the file again with openFile.
void Connection::createFile(const QString& path, const QString& password) {
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("文件“%1”已存在。").arg(QDir::toNativeSeparators(path)));
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray key = password.toUtf8();
        sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
        rc = sqlite3_exec(db, "CREATE TABLE __probe(x); DROP TABLE __probe;", nullptr, nullptr,
                          nullptr);
    }
    const QString why = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("无法创建数据库文件“%1”：%2").arg(path, why));
}

void Connection::close() {
    if (!db_)
        return;
    Q_EMIT aboutToClose();
    finalizeBound();
    sqlite3_close(db_);
    db_ = nullptr;
}

void Connection::requireOpen() const {
    if (!db_)
        throw DbError(QStringLiteral("数据库连接已关闭。"));
}

QString Connection::errorText() const {
    return QString::fromUtf8(sqlite3_errmsg(db_));
}

void Connection::registerFunctions() {
    SheetTables::install(db_, sheets_.get());
    installJetFunctions(db_);
}

// For each workbook schema not yet attached in this call, this loads the sheet with only the
// columns the statement mentions, attaches an empty in-memory database under the schema name, and
// creates a sheet table there. The schema is added to attached before the table is made, so the
// Detacher removes it even if creation throws.
void Connection::attachWorkbooks(const QString& jetSql, const RewrittenSql& rw,
                                 QStringList* attached) {
    for (const WorkbookRef& ref : rw.workbooks) {
        if (attached->contains(ref.schema, Qt::CaseInsensitive))
            continue;
        if (!externalLoader())
            throw DbError(QStringLiteral("无法读取外部工作簿：%1").arg(ref.path));
        QString sheet = ref.table;
        if (sheet.endsWith(QLatin1Char('$')))
            sheet.chop(1);
        // A column is named in the statement by its trimmed title, or F1, F2...
        // when it has none; a repeated title's "_2" name contains the title.
        const auto columnName = [](int c, const QString& title) {
            const QString name = title.trimmed();
            return name.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : name;
        };
        // The test is a substring search of the whole statement text. A '*' anywhere keeps every
        // column, and a title such as F1 also counts as named when F10 appears.
        const bool star = jetSql.contains(QLatin1Char('*'));
        const ColumnFilter wanted = [&](int c, const QString& title) {
            return star || jetSql.contains(columnName(c, title), Qt::CaseInsensitive);
        };
        ExternalTable table = externalLoader()(ref.path, sheet, wanted);
        execBound(QStringLiteral("ATTACH DATABASE ':memory:' AS ") + quoteIdent(ref.schema), {});
        attached->append(ref.schema);
        QStringList names;
        // Repeated names get _2, _3 and so on, compared without case: the titles Qty, qty, Qty
        // become Qty, qty_2, Qty_3.
        for (int c = 0; c < table.columns.size(); ++c) {
            const QString name = columnName(c, table.columns.at(c));
            QString unique = name;
            for (int k = 2; names.contains(unique, Qt::CaseInsensitive); ++k)
                unique = name + QStringLiteral("_%1").arg(k);
            names.append(unique);
        }
        // Only the columns the statement can name are copied in (all of them
        // for a "*").
        QList<int> keep;
        for (int c = 0; c < names.size(); ++c)
            if (star || jetSql.contains(names.at(c), Qt::CaseInsensitive))
                keep.append(c);
        // When the statement names none of the columns, every column is kept, so a sheet with
        // columns never becomes a table with none.
        if (keep.isEmpty())
            for (int c = 0; c < names.size(); ++c)
                keep.append(c);
        const QString target = quoteIdent(ref.schema) + QLatin1Char('.') + quoteIdent(ref.table);
        if (names.isEmpty()) {
            execBound(QStringLiteral("CREATE TABLE %1 ()").arg(target), {});
            continue;
        }
        QStringList keptNames;
        for (int c : keep)
            keptNames.append(names.at(c));
        // The statement reads the sheet where it lies; nothing is copied.
        sheets_->create(db_, target, std::move(table), keep, keptNames);
    }
}

// sqlite3_exec stands before && all, so one failed detach does not skip the later ones.
void Connection::detach(const QStringList& attached) {
    bool all = true;
    for (const QString& schema : attached) {
        const QByteArray sql = (QStringLiteral("DETACH DATABASE ") + quoteIdent(schema)).toUtf8();
        all = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK && all;
    }
    // A sheet table still attached keeps reading its rows.
    if (all)
        sheets_->clear();
}

// Runs one statement and returns sqlite3_changes. An empty statement returns 0, and a statement
// that is not an insert, update or delete reports the previous change count.
int Connection::exec(const QString& jetSql) {
    requireOpen();
    QStringList attached;
    // Declared before attaching, so whatever was attached is detached on every exit, including a
    // throw.
    struct Detacher {
        Connection* c;
        QStringList* a;
        ~Detacher() { c->detach(*a); }
    } detacher{this, &attached};
    const RewrittenSql rw = rewriteJetSql(jetSql);
    attachWorkbooks(jetSql, rw, &attached);
    const QByteArray sql = rw.sql.toUtf8();
    Stmt st;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), static_cast<int>(sql.size()), &st.s, &tail) !=
        SQLITE_OK)
        throw DbError(errorText());
    if (!onlyBlanksOrSemicolons(tail))
        throw DbError(QStringLiteral("一次只能执行一条语句。"));
    if (!st.s)
        return 0;
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        throw DbError(errorText());
    return sqlite3_changes(db_);
}

// Shared by select and selectPacked. It fills shape with column names, origin columns and the one
// writable table, then calls onRow for each row with the index of the first user column.
void Connection::query(const QString& jetSql, bool editable, QueryShape* shape,
                       const std::function<void(sqlite3_stmt*, int first)>& onRow) {
    requireOpen();
    const RewrittenSql rw = rewriteJetSql(jetSql);
    QStringList attached;
    struct Detacher {
        Connection* c;
        QStringList* a;
        ~Detacher() { c->detach(*a); }
    } detacher{this, &attached};
    attachWorkbooks(jetSql, rw, &attached);
    QString sql = rw.sql;
    // The rowid comes along when the rows are one table's rows; which table,
    // and which columns can be written, the prepared statement tells.
    bool withRowid = editable && !rw.rowSource.isEmpty();
    // Inserts the rowid as column 0 at selectListAt, the start of the select list. For instance,
    // select a from data becomes select "data".rowid AS __rowid__, a from data.
    if (withRowid)
        sql = sql.left(rw.selectListAt) + QLatin1Char(' ') + quoteIdent(rw.rowSource) +
              QStringLiteral(".rowid AS __rowid__,") + sql.mid(rw.selectListAt);
    QByteArray utf8 = sql.toUtf8();
    Stmt st;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &st.s, &tail) !=
        SQLITE_OK) {
        if (!withRowid)
            throw DbError(errorText());
        // A table without rowid: run it as written, read-only.
        withRowid = false;
        utf8 = rw.sql.toUtf8();
        if (sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &st.s,
                               &tail) != SQLITE_OK)
            throw DbError(errorText());
    }
    if (!onlyBlanksOrSemicolons(tail))
        throw DbError(QStringLiteral("一次只能执行一条语句。"));
    if (!st.s)
        return;
    const int count = sqlite3_column_count(st.s);
    // first is 1 when column 0 is the added rowid, so the rowid is left out of shape and onRow
    // skips it.
    const int first = withRowid ? 1 : 0;
    const auto text = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
    // The candidate table is the one the rowid comes from; a later column from anywhere else
    // clears it.
    QString table = withRowid ? text(sqlite3_column_table_name(st.s, 0)) : QString();
    for (int c = first; c < count; ++c) {
        shape->columns.append(text(sqlite3_column_name(st.s, c)));
        const QString origin = text(sqlite3_column_origin_name(st.s, c));
        shape->origins.append(origin);
        // Computed columns have no origin and neither keep nor clear the table, so select a, a+1
        // from data stays writable.
        if (origin.isEmpty())
            continue;
        // A column of another table or of a workbook makes the rows read-only.
        if (text(sqlite3_column_table_name(st.s, c)).compare(table, Qt::CaseInsensitive) != 0 ||
            text(sqlite3_column_database_name(st.s, c)) != QLatin1String("main"))
            table.clear();
    }
    shape->table = table;
    int rc;
    // Rows go to onRow as they are stepped, so a step error after some rows throws with those rows
    // already delivered.
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW)
        onRow(st.s, first);
    if (rc != SQLITE_DONE)
        throw DbError(errorText());
}

ResultSet Connection::select(const QString& jetSql, bool editable) {
    ResultSet result;
    QueryShape shape;
    query(jetSql, editable, &shape, [&](sqlite3_stmt* s, int first) {
        const int count = sqlite3_column_count(s);
        Row row;
        if (first)
            row.rowid = sqlite3_column_int64(s, 0);
        row.values.reserve(count - first);
        for (int c = first; c < count; ++c)
            row.values.append(columnValue(s, c));
        result.rows.push_back(std::move(row));
    });
    result.columns = std::move(shape.columns);
    result.origins = std::move(shape.origins);
    result.table = std::move(shape.table);
    return result;
}

PackedResultSet Connection::selectPacked(const QString& jetSql, bool editable) {
    PackedResultSet result;
    QueryShape shape;
    query(jetSql, editable, &shape, [&](sqlite3_stmt* s, int first) {
        const int count = sqlite3_column_count(s);
        PackedRow row;
        if (first)
            row.rowid = sqlite3_column_int64(s, 0);
        // Sized first so that the row takes one allocation of its exact size.
        qsizetype bytes = 0;
        // The reserve counts 9 bytes per number, 6 plus the byte length per text or blob, and 1
        // per null. A row of one integer and the text "abc" reserves 9 + 6 + 3 = 18.
        for (int c = first; c < count; ++c) {
            const int type = sqlite3_column_type(s, c);
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
                bytes += 9;
            else if (type == SQLITE_TEXT || type == SQLITE_BLOB)
                bytes += 6 + sqlite3_column_bytes(s, c);
            else
                bytes += 1;
        }
        row.reserve(bytes);
        for (int c = first; c < count; ++c) {
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER:
                row.appendInteger(sqlite3_column_int64(s, c));
                break;
            case SQLITE_FLOAT:
                row.appendDouble(sqlite3_column_double(s, c));
                break;
            case SQLITE_TEXT:
                row.appendText(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                               sqlite3_column_bytes(s, c));
                break;
            case SQLITE_BLOB:
                row.appendBlob(static_cast<const char*>(sqlite3_column_blob(s, c)),
                               sqlite3_column_bytes(s, c));
                break;
            default:
                row.appendNull();
                break;
            }
        }
        result.rows.push_back(std::move(row));
    });
    result.columns = std::move(shape.columns);
    result.origins = std::move(shape.origins);
    result.table = std::move(shape.table);
    return result;
}

namespace {
constexpr size_t kBoundStatementsKept = 8;

// A cached statement in use; it is reset for the next use however this one
// ends, so it never holds a read transaction open.
struct BoundUse {
    sqlite3_stmt* s;
    ~BoundUse() {
        // Resetting ends the statement's read. Clearing the bindings makes a parameter that the
        // next use leaves unbound NULL rather than the old value.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};
} // namespace

// Looks the text up by its exact UTF-8 bytes. A hit is rotated to the front. A miss is prepared
// and put at the front, and when eight are held the least recently used one is finalized.
sqlite3_stmt* Connection::prepareBound(const QString& sqliteSql) {
    const QByteArray sql = sqliteSql.toUtf8();
    for (size_t i = 0; i < bound_.size(); ++i) {
        if (bound_[i].first == sql) {
            std::rotate(bound_.begin(), bound_.begin() + static_cast<std::ptrdiff_t>(i),
                        bound_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return bound_.front().second;
        }
    }
    sqlite3_stmt* st = nullptr;
    // Only the first statement of the text is prepared and any rest is ignored, unlike in exec and
    // query.
    if (sqlite3_prepare_v2(db_, sql.constData(), static_cast<int>(sql.size()), &st, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(st);
        throw DbError(errorText());
    }
    if (bound_.size() >= kBoundStatementsKept) {
        sqlite3_finalize(bound_.back().second);
        bound_.pop_back();
    }
    bound_.insert(bound_.begin(), {sql, st});
    return st;
}

void Connection::finalizeBound() {
    for (auto& entry : bound_)
        sqlite3_finalize(entry.second);
    bound_.clear();
}

// Runs native SQLite text with ? parameters, without rewriting or workbooks, and returns
// sqlite3_changes.
int Connection::execBound(const QString& sqliteSql, const QList<QVariant>& values) {
    requireOpen();
    const BoundUse st{prepareBound(sqliteSql)};
    bindAll(st.s, values);
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        throw DbError(errorText());
    return sqlite3_changes(db_);
}

// Column names come from the prepared statement, so an empty result still has its columns. These
// rows carry no rowid.
ResultSet Connection::selectBound(const QString& sqliteSql, const QList<QVariant>& values) {
    requireOpen();
    const BoundUse st{prepareBound(sqliteSql)};
    bindAll(st.s, values);
    ResultSet result;
    const int count = sqlite3_column_count(st.s);
    for (int c = 0; c < count; ++c)
        result.columns.append(QString::fromUtf8(sqlite3_column_name(st.s, c)));
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        Row row;
        for (int c = 0; c < count; ++c)
            row.values.append(columnValue(st.s, c));
        result.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        throw DbError(errorText());
    return result;
}

qint64 Connection::lastInsertRowid() const {
    requireOpen();
    return sqlite3_last_insert_rowid(db_);
}

// Returns false instead of throwing on a closed connection or a failed prepare. The match ignores
// case, so DATA finds data.
bool Connection::hasTable(const QString& name) const {
    if (!db_)
        return false;
    Stmt st;
    if (sqlite3_prepare_v2(
            db_, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE", -1,
            &st.s, nullptr) != SQLITE_OK)
        return false;
    bindAll(st.s, {name});
    return sqlite3_step(st.s) == SQLITE_ROW;
}

// IMMEDIATE takes the write lock at once, so a busy file fails here, after the busy timeout,
// rather than at the first write.
void Connection::begin() {
    execBound(QStringLiteral("BEGIN IMMEDIATE"), {});
}
void Connection::commit() {
    execBound(QStringLiteral("COMMIT"), {});
}
void Connection::rollback() {
    // Rolls back only when a transaction is open, so it can follow a failed begin or commit, or
    // run on a closed connection, without error.
    if (db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace tolvi::db

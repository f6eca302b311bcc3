/*
 * Translates one tokenised Jet statement into SQLite text by recursive descent. rewriteJetSql
 * builds a Translator over the input and the result, then calls statement, which picks select,
 * insert, update, remove, create, alter or the inline drop branch from the first keyword. Each
 * parsing method reads tokens through peek and take and appends translated text through put into
 * the string that sink_ points at; subquery swaps sink_ for a while so that a nested select is
 * collected apart. Input the translator does not know stops it through refuse, which throws
 * DbError. Alongside the SQL, out_ records the statement kind, any workbook sources and, for a
 * plain top-level select, its row source and the offset of its select list.
 */
#include "data/db/JetDialect.h"

#include "data/db/DbError.h"
#include "data/db/JetTranslator.h"

#include <QSet>

namespace tolvi::db::jet {

// The set is built once, on the first call, and matched case-insensitively by lowering the word.
// "Select" and "SELECT" are both reserved, so such a word is refused where a column type or a
// value is expected.
bool isReserved(const QString& word) {
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* w :
             {"select",   "from",        "where",     "group",    "order",       "by",
              "having",   "union",       "all",       "distinct", "distinctrow", "top",
              "as",       "on",          "join",      "inner",    "left",        "right",
              "full",     "outer",       "cross",     "natural",  "using",       "into",
              "values",   "set",         "insert",    "update",   "delete",      "create",
              "drop",     "alter",       "table",     "and",      "or",          "xor",
              "eqv",      "imp",         "not",       "like",     "in",          "is",
              "between",  "mod",         "exists",    "null",     "case",        "when",
              "then",     "else",        "end",       "cast",     "collate",     "glob",
              "regexp",   "match",       "escape",    "limit",    "offset",      "pragma",
              "attach",   "detach",      "vacuum",    "with",     "replace",     "returning",
              "over",     "filter",      "window",    "indexed",  "isnull",      "notnull",
              "trigger",  "view",        "virtual",   "temp",     "temporary",   "explain",
              "analyze",  "reindex",     "savepoint", "release",  "begin",       "commit",
              "rollback", "transaction", "raise",     "except",   "intersect",   "asc",
              "desc",     "index",       "unique",    "primary",  "key",         "add",
              "column"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words.contains(word.toLower());
}

// Each single quote is doubled inside the literal, so O'Brien becomes 'O''Brien'.
QString quotedText(const QString& value) {
    QString v = value;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// Each double quote is doubled, giving an SQLite identifier. It is also used for a string alias
// such as as 'Total' and for workbook schema and sheet names.
QString quotedName(const QString& name) {
    QString v = name;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

void Translator::statement() {
    const JetToken& t = peek();
    if (t.isWord("select")) {
        out_.kind = JetStatement::Select;
        select(true);
    } else if (t.isWord("insert")) {
        out_.kind = JetStatement::Insert;
        insert();
    } else if (t.isWord("update")) {
        out_.kind = JetStatement::Update;
        update();
    } else if (t.isWord("delete")) {
        out_.kind = JetStatement::Delete;
        remove();
    } else if (t.isWord("create")) {
        out_.kind = JetStatement::CreateTable;
        create();
    } else if (t.isWord("drop")) {
        out_.kind = JetStatement::DropTable;
        keyword();
        expectWord("table");
        tableName();
    } else if (t.isWord("alter")) {
        out_.kind = JetStatement::AlterTable;
        alter();
    } else {
        refuse(t);
    }
    // One trailing semicolon is consumed. Any token still left is refused; when it follows a
    // semicolon it starts a second statement, which gets its own message.
    if (peek().is(";"))
        take();
    if (peek().kind != JetToken::End) {
        if (tokens_[pos_ - 1].is(";"))
            throw DbError(QStringLiteral("一次只能执行一条语句。"));
        refuse(peek());
    }
}

// End of input gets its own message. Other tokens are shown wrapped again in the brackets, quotes
// or hashes they had in the input, so the message quotes what the user typed. pos + 1 turns the
// 0-based offset into a character count starting at 1.
void Translator::refuse(const JetToken& t) {
    if (t.kind == JetToken::End)
        throw DbError(QStringLiteral("语句不完整，在结尾处缺少内容。"));
    QString shown = t.text;
    switch (t.kind) {
    case JetToken::Bracketed:
        shown = QLatin1Char('[') + t.text + QLatin1Char(']');
        break;
    case JetToken::String:
        shown = quotedText(t.text);
        break;
    case JetToken::Date:
        shown = QLatin1Char('#') + t.text + QLatin1Char('#');
        break;
    case JetToken::Workbook:
        shown = QLatin1Char('[') + t.text + QStringLiteral("].[") + t.extra + QLatin1Char(']');
        break;
    default:
        break;
    }
    throw DbError(QStringLiteral("语句中有本程序不支持的写法“%1”（第 %2 个字符）。")
                      .arg(shown)
                      .arg(t.pos + 1));
}

// refuse always throws, so keyword runs only when the word matches.
void Translator::expectWord(const char* word) {
    if (!peek().isWord(word))
        refuse(peek());
    keyword();
}

void Translator::expectSymbol(const char* symbol) {
    if (!peek().is(symbol))
        refuse(peek());
    // The symbol is copied to the output unchanged.
    put(take().text);
}

// A space is put between pieces, except at the start, after "(" or a space, and before ")", "," or
// ".". Example: putting "a", "," and "b" gives "a, b".
void Translator::put(const QString& text) {
    QString& s = *sink_;
    if (!s.isEmpty() && !s.endsWith(QLatin1Char('(')) && !s.endsWith(QLatin1Char(' ')) &&
        text != QLatin1String(")") && text != QLatin1String(",") && text != QLatin1String("."))
        s += QLatin1Char(' ');
    s += text;
}

// plain stays true only while the rows map one to one onto the rows of a single table. DISTINCT,
// an aggregate in the list, a missing FROM, GROUP BY, HAVING or UNION each clear it.
void Translator::select(bool top) {
    keyword(); // select
    bool plain = true;
    if (peek().isWord("distinct")) {
        keyword();
        plain = false;
    } else if (peek().isWord("all")) {
        keyword();
    }
    // The offset is taken after SELECT and any DISTINCT or ALL, so that a rowid column can later
    // be inserted at the start of the list.
    const qsizetype listAt = sink_->size();
    // aggregate_ is cleared for this select list only and restored afterwards, so aggregates seen
    // here do not mark an enclosing select.
    const bool aggregateBefore = aggregate_;
    aggregate_ = false;
    // Pattern used for every list here: the first pass finds no comma, and each later pass
    // consumes the comma that the loop condition saw.
    do {
        if (peek().is(","))
            expectSymbol(",");
        selectItem();
    } while (peek().is(","));
    if (aggregate_)
        plain = false;
    aggregate_ = aggregateBefore;
    QString source;
    if (peek().isWord("from")) {
        keyword();
        source = sources();
    } else {
        plain = false;
    }
    if (peek().isWord("where")) {
        keyword();
        expression();
    }
    if (peek().isWord("group")) {
        keyword();
        expectWord("by");
        expressionList();
        plain = false;
    }
    if (peek().isWord("having")) {
        keyword();
        expression();
        plain = false;
    }
    if (peek().isWord("union")) {
        keyword();
        if (peek().isWord("all"))
            keyword();
        if (!peek().isWord("select"))
            refuse(peek());
        // The second select is parsed with top false, so only the outermost select can record a
        // row source.
        select(false);
        plain = false;
    }
    if (peek().isWord("order")) {
        keyword();
        expectWord("by");
        do {
            if (peek().is(","))
                expectSymbol(",");
            expression();
            if (peek().isWord("asc") || peek().isWord("desc"))
                keyword();
        } while (peek().is(","));
    }
    // A FROM with more than one item returns an empty source, so a join never records one.
    if (top && plain && !source.isEmpty()) {
        out_.rowSource = source;
        out_.selectListAt = listAt;
    }
}

void Translator::selectItem() {
    if (peek().is("*")) {
        put(take().text);
        return;
    }
    // t.* is copied as the name, ".", then "*".
    if (isName(peek()) && peek(1).is(".") && peek(2).is("*")) {
        put(nameText(take()));
        put(take().text);
        put(take().text);
        return;
    }
    expression();
    alias();
}

// Without AS, any name token that follows is taken as the alias. A string alias is accepted only
// after AS and becomes a quoted identifier.
void Translator::alias() {
    if (peek().isWord("as")) {
        keyword();
        if (!isName(peek()) && peek().kind != JetToken::String)
            refuse(peek());
    } else if (!isName(peek())) {
        return;
    }
    const JetToken& t = take();
    put(t.kind == JetToken::String ? quotedName(t.text) : nameText(t));
}

// The FROM list; returns the name of its one plain table, or empty.
QString Translator::sources() {
    // count counts FROM items and is raised further for a parenthesised join or a workbook, so the
    // name comes back only when exactly one plain table was read.
    int count = 0;
    QString plain = source(&count);
    for (;;) {
        if (peek().is(",")) {
            expectSymbol(",");
            source(&count);
        } else if (peek().isWord("inner") || peek().isWord("left")) {
            const bool left = peek().isWord("left");
            keyword();
            if (left && peek().isWord("outer"))
                keyword();
            expectWord("join");
            source(&count);
            expectWord("on");
            expression();
        } else if (peek().isWord("join")) {
            refuse(peek()); // Jet names the kind of every join
        } else {
            break;
        }
    }
    return count == 1 ? plain : QString();
}

// One FROM item; returns its name for a plain table of this database.
QString Translator::source(int* count) {
    // name stays empty for a subquery, a parenthesised join or a workbook, so none of these can
    // become the row source.
    ++*count;
    const JetToken& t = peek();
    QString name;
    if (t.is("(")) {
        put(take().text);
        if (peek().isWord("select")) {
            select(false);
        } else {
            sources();
            ++*count; // a parenthesised join is never one plain table
        }
        expectSymbol(")");
    } else if (t.kind == JetToken::Workbook) {
        const JetToken& w = take();
        WorkbookRef ref;
        ref.schema = w.text;
        // The path is the text after the first "=", trimmed: "excel 8.0;database=C:\a.xls" gives
        // "C:\a.xls". Without an "=", indexOf gives -1 and the whole text is used.
        ref.path = w.text.mid(w.text.indexOf(QLatin1Char('=')) + 1).trimmed();
        ref.table = w.extra;
        out_.workbooks.append(ref);
        // The sheet is written as "schema"."table", with both parts quoted.
        put(quotedName(ref.schema) + QLatin1Char('.') + quotedName(ref.table));
        *count += 1; // rows of a sheet are never edited
    } else {
        name = tableName();
    }
    if (peek().isWord("as")) {
        keyword();
        if (!isName(peek()))
            refuse(peek());
    }
    if (isName(peek())) {
        const JetToken& a = take();
        put(nameText(a));
        // The alias replaces the table's name only for a plain table, because rowSource must be
        // the name that the rest of the statement uses for it.
        if (!name.isEmpty())
            name = a.text;
    }
    return name;
}

QString Translator::tableName() {
    if (!isName(peek()))
        refuse(peek());
    const JetToken& t = take();
    put(nameText(t));
    // A dotted name such as db.t is refused.
    if (peek().is("."))
        refuse(peek()); // no other databases
    return t.text;
}

void Translator::insert() {
    keyword();
    expectWord("into");
    tableName();
    if (peek().is("(")) {
        expectSymbol("(");
        do {
            if (peek().is(","))
                expectSymbol(",");
            if (!isName(peek()))
                refuse(peek());
            put(nameText(take()));
        } while (peek().is(","));
        expectSymbol(")");
    }
    if (peek().isWord("values")) {
        keyword();
        expectSymbol("(");
        expressionList();
        expectSymbol(")");
    } else if (peek().isWord("select")) {
        select(false);
    } else {
        refuse(peek());
    }
}

void Translator::update() {
    keyword();
    tableName();
    expectWord("set");
    do {
        if (peek().is(","))
            expectSymbol(",");
        if (!isName(peek()))
            refuse(peek());
        put(nameText(take()));
        expectSymbol("=");
        expression();
    } while (peek().is(","));
    if (peek().isWord("where")) {
        keyword();
        expression();
    }
}

void Translator::remove() {
    keyword();
    // Jet's "delete * from t" and "delete t.* from t": SQLite has neither.
    if (peek().is("*")) {
        take();
    } else if (isName(peek()) && peek(1).is(".") && peek(2).is("*")) {
        // These tokens are consumed without put, so they are dropped from the SQLite text.
        take(), take(), take();
    }
    expectWord("from");
    tableName();
    if (peek().isWord("where")) {
        keyword();
        expression();
    }
}

// create table name (column type[(size)] [not null] [primary key], ...)
void Translator::create() {
    keyword();
    expectWord("table");
    tableName();
    expectSymbol("(");
    do {
        if (peek().is(","))
            expectSymbol(",");
        columnDefinition();
    } while (peek().is(","));
    expectSymbol(")");
}

// alter table name add column definition
void Translator::alter() {
    keyword();
    expectWord("table");
    tableName();
    expectWord("add");
    expectWord("column");
    columnDefinition();
}

// name type[(size)] [not null] [primary key]
void Translator::columnDefinition() {
    if (!isName(peek()))
        refuse(peek());
    put(nameText(take()));
    // The type must be a word that is not reserved; a size in parentheses must be a number token.
    if (peek().kind != JetToken::Word || isReserved(peek().text))
        refuse(peek());
    keyword(); // the type
    if (peek().is("(")) {
        expectSymbol("(");
        if (peek().kind != JetToken::Number)
            refuse(peek());
        put(take().text);
        expectSymbol(")");
    }
    // NOT NULL and PRIMARY KEY may appear in any order and repeat; the loop stops at the first
    // other token.
    for (;;) {
        if (peek().isWord("not") && peek(1).isWord("null")) {
            keyword(), keyword();
        } else if (peek().isWord("primary") && peek(1).isWord("key")) {
            keyword(), keyword();
        } else {
            break;
        }
    }
}

void Translator::expressionList() {
    do {
        if (peek().is(","))
            expectSymbol(",");
        expression();
    } while (peek().is(","));
}

// A whole select in parentheses, for IN, EXISTS and FROM.
QString Translator::subquery() {
    // The nested select is written into a local string, and the caller adds any parentheses.
    // aggregate_ is restored so that aggregates inside the subquery do not mark the enclosing
    // select as grouped.
    QString text;
    QString* outer = sink_;
    sink_ = &text;
    const bool aggregateBefore = aggregate_;
    select(false);
    aggregate_ = aggregateBefore;
    sink_ = outer;
    return text;
}

} // namespace tolvi::db::jet

namespace tolvi::db {

// A DbError from any part of the translation propagates to the caller; no partial result is
// returned.
RewrittenSql rewriteJetSql(const QString& jetSql) {
    RewrittenSql result;
    jet::Translator(jetSql, result).statement();
    return result;
}

} // namespace tolvi::db

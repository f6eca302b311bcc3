#include "data/db/JetDialect.h"

#include "data/db/DbError.h"
#include "data/db/JetLexer.h"

#include <QSet>

namespace tolvi::db {
namespace {

// Words that are clauses or operators here, or SQLite's own: as a bare name
// they are refused (Jet wants them in brackets), so that no SQLite-only
// construct reaches SQLite as what looks like a column.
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
              "desc",     "index",       "unique",    "primary",  "key"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words.contains(word.toLower());
}

QString quotedText(const QString& value) {
    QString v = value;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString quotedName(const QString& name) {
    QString v = name;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

// An expression as SQLite text; op is 0 for something SQLite reads as one
// operand (a name, a literal, a call, a parenthesis), else the operator that
// joins its parts, so that an operand is parenthesised where precedences differ.
struct Expr {
    QString text;
    int op = 0;
    QStringList concat; // the parts of a & chain, joined in one call
};

enum Op {
    OpNone = 0,
    OpOr,
    OpAnd,
    OpNot,
    OpEq,
    OpNe,
    OpLt,
    OpGt,
    OpLe,
    OpGe,
    OpLike,
    OpIs,
    OpIn,
    OpBetween,
    OpAdd,
    OpSub,
    OpMul,
    OpNeg
};

// Binding powers, loosest first, as Jet orders its operators.
constexpr int kOr = 1, kAnd = 2, kNot = 3, kCompare = 4, kConcat = 5, kAdd = 6, kMod = 7,
              kIntDiv = 8, kMul = 9, kNeg = 10;

QString operand(const Expr& e) {
    return e.op == OpNone ? e.text : QLatin1Char('(') + e.text + QLatin1Char(')');
}

// The left side of a left-associative chain of the same operator needs no
// parenthesis; SQLite reads "a - b - c" as Jet does.
QString leftOperand(const Expr& e, int op) {
    return e.op == op ? e.text : operand(e);
}

class Translator {
public:
    Translator(const QString& statement, RewrittenSql& out)
        : tokens_(lexJet(statement)), out_(out), sink_(&out.sql) {
        out_.sql.reserve(statement.size() + 32);
    }

    void statement() {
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
        } else {
            refuse(t);
        }
        if (peek().is(";"))
            take();
        if (peek().kind != JetToken::End) {
            if (tokens_[pos_ - 1].is(";"))
                throw DbError(QStringLiteral("一次只能执行一条语句。"));
            refuse(peek());
        }
    }

private:
    // --- tokens
    const JetToken& peek(size_t ahead = 0) const {
        return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)];
    }
    const JetToken& take() {
        const JetToken& t = tokens_[pos_];
        if (pos_ + 1 < tokens_.size())
            ++pos_;
        return t;
    }
    [[noreturn]] static void refuse(const JetToken& t) {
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
    void expectWord(const char* word) {
        if (!peek().isWord(word))
            refuse(peek());
        keyword();
    }
    void expectSymbol(const char* symbol) {
        if (!peek().is(symbol))
            refuse(peek());
        put(take().text);
    }
    bool isName(const JetToken& t) const {
        return t.kind == JetToken::Bracketed || (t.kind == JetToken::Word && !isReserved(t.text));
    }
    static QString nameText(const JetToken& t) {
        return t.kind == JetToken::Bracketed ? QLatin1Char('[') + t.text + QLatin1Char(']')
                                             : t.text;
    }

    // --- output
    void put(const QString& text) {
        QString& s = *sink_;
        if (!s.isEmpty() && !s.endsWith(QLatin1Char('(')) && !s.endsWith(QLatin1Char(' ')) &&
            text != QLatin1String(")") && text != QLatin1String(",") && text != QLatin1String("."))
            s += QLatin1Char(' ');
        s += text;
    }
    void keyword() { put(take().text); }

    // --- statements
    void select(bool top) {
        keyword(); // select
        bool plain = true;
        if (peek().isWord("distinct")) {
            keyword();
            plain = false;
        } else if (peek().isWord("all")) {
            keyword();
        }
        const qsizetype listAt = sink_->size();
        const bool aggregateBefore = aggregate_;
        aggregate_ = false;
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
        if (top && plain && !source.isEmpty()) {
            out_.rowSource = source;
            out_.selectListAt = listAt;
        }
    }

    void selectItem() {
        if (peek().is("*")) {
            put(take().text);
            return;
        }
        if (isName(peek()) && peek(1).is(".") && peek(2).is("*")) {
            put(nameText(take()));
            put(take().text);
            put(take().text);
            return;
        }
        expression();
        alias();
    }

    void alias() {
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
    QString sources() {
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
    QString source(int* count) {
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
            ref.path = w.text.mid(w.text.indexOf(QLatin1Char('=')) + 1).trimmed();
            ref.table = w.extra;
            out_.workbooks.append(ref);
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
            if (!name.isEmpty())
                name = a.text;
        }
        return name;
    }

    QString tableName() {
        if (!isName(peek()))
            refuse(peek());
        const JetToken& t = take();
        put(nameText(t));
        if (peek().is("."))
            refuse(peek()); // no other databases
        return t.text;
    }

    void insert() {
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

    void update() {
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

    void remove() {
        keyword();
        // Jet's "delete * from t" and "delete t.* from t": SQLite has neither.
        if (peek().is("*")) {
            take();
        } else if (isName(peek()) && peek(1).is(".") && peek(2).is("*")) {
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
    void create() {
        keyword();
        expectWord("table");
        tableName();
        expectSymbol("(");
        do {
            if (peek().is(","))
                expectSymbol(",");
            if (!isName(peek()))
                refuse(peek());
            put(nameText(take()));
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
            for (;;) {
                if (peek().isWord("not") && peek(1).isWord("null")) {
                    keyword(), keyword();
                } else if (peek().isWord("primary") && peek(1).isWord("key")) {
                    keyword(), keyword();
                } else {
                    break;
                }
            }
        } while (peek().is(","));
        expectSymbol(")");
    }

    // --- expressions
    void expression() { put(parse(0).text); }

    void expressionList() {
        do {
            if (peek().is(","))
                expectSymbol(",");
            expression();
        } while (peek().is(","));
    }

    // A whole select in parentheses, for IN, EXISTS and FROM.
    QString subquery() {
        QString text;
        QString* outer = sink_;
        sink_ = &text;
        const bool aggregateBefore = aggregate_;
        select(false);
        aggregate_ = aggregateBefore;
        sink_ = outer;
        return text;
    }

    // Pratt parser: operators binding at least minPower.
    Expr parse(int minPower) {
        Expr left = prefix();
        for (;;) {
            const JetToken& t = peek();
            bool negated = false;
            int power = 0;
            if (t.isWord("or"))
                power = kOr;
            else if (t.isWord("and"))
                power = kAnd;
            else if (t.kind == JetToken::Symbol &&
                     (t.text == QLatin1String("=") || t.text == QLatin1String("<>") ||
                      t.text == QLatin1String("<") || t.text == QLatin1String(">") ||
                      t.text == QLatin1String("<=") || t.text == QLatin1String(">=")))
                power = kCompare;
            else if (t.isWord("like") || t.isWord("is") || t.isWord("in") || t.isWord("between"))
                power = kCompare;
            else if (t.isWord("not") && (peek(1).isWord("like") || peek(1).isWord("in") ||
                                         peek(1).isWord("between"))) {
                power = kCompare;
                negated = true;
            } else if (t.is("&"))
                power = kConcat;
            else if (t.is("+") || t.is("-"))
                power = kAdd;
            else if (t.isWord("mod"))
                power = kMod;
            else if (t.is("\\"))
                power = kIntDiv;
            else if (t.is("*") || t.is("/"))
                power = kMul;
            else if (t.is("^") || t.isWord("xor") || t.isWord("eqv") || t.isWord("imp"))
                refuse(t);
            if (power == 0 || power < minPower)
                return left;
            take();
            if (negated)
                left = compareNegated(left);
            else
                left = infix(t, power, left);
        }
    }

    Expr prefix() {
        const JetToken& t = peek();
        if (t.isWord("not")) {
            take();
            const Expr e = parse(kCompare);
            return {QStringLiteral("NOT ") + operand(e), OpNot, {}};
        }
        if (t.is("-")) {
            take();
            const Expr e = parse(kNeg);
            return {QLatin1Char('-') + operand(e), OpNeg, {}};
        }
        if (t.is("+")) {
            take();
            return parse(kNeg);
        }
        return primary();
    }

    Expr infix(const JetToken& t, int power, const Expr& left) {
        const auto binary = [&](int op, const char* sqlite) {
            const Expr right = parse(power + 1);
            return Expr{leftOperand(left, op) + QLatin1Char(' ') + QLatin1String(sqlite) +
                            QLatin1Char(' ') + operand(right),
                        op,
                        {}};
        };
        const auto call = [&](const char* function) {
            const Expr right = parse(power + 1);
            return Expr{QLatin1String(function) + QLatin1Char('(') + left.text +
                            QStringLiteral(", ") + right.text + QLatin1Char(')'),
                        OpNone,
                        {}};
        };
        if (t.isWord("or"))
            return binary(OpOr, "OR");
        if (t.isWord("and"))
            return binary(OpAnd, "AND");
        if (t.isWord("like"))
            return binary(OpLike, "LIKE");
        if (t.isWord("is"))
            return isNull(left, false);
        if (t.isWord("in"))
            return in(left, false);
        if (t.isWord("between"))
            return between(left, false);
        if (t.kind == JetToken::Symbol) {
            const QString& s = t.text;
            if (s == QLatin1String("="))
                return binary(OpEq, "=");
            if (s == QLatin1String("<>"))
                return binary(OpNe, "<>");
            if (s == QLatin1String("<"))
                return binary(OpLt, "<");
            if (s == QLatin1String(">"))
                return binary(OpGt, ">");
            if (s == QLatin1String("<="))
                return binary(OpLe, "<=");
            if (s == QLatin1String(">="))
                return binary(OpGe, ">=");
            if (s == QLatin1String("+"))
                return binary(OpAdd, "+");
            if (s == QLatin1String("-"))
                return binary(OpSub, "-");
            if (s == QLatin1String("*"))
                return binary(OpMul, "*");
            // Jet divides as real numbers (7/2 is 3.5) and refuses a zero divisor.
            if (s == QLatin1String("/"))
                return call("jet_div");
            if (s == QLatin1String("\\"))
                return call("jet_intdiv");
            if (s == QLatin1String("&")) {
                // Text concatenation, NULL as empty text: one call for the chain.
                const Expr right = parse(power + 1);
                Expr e;
                e.concat = left.concat.isEmpty() ? QStringList{left.text} : left.concat;
                e.concat.append(right.text);
                e.text = QStringLiteral("jet_concat(") + e.concat.join(QStringLiteral(", ")) +
                         QLatin1Char(')');
                return e;
            }
        }
        if (t.isWord("mod"))
            return call("jet_mod");
        refuse(t);
    }

    Expr compareNegated(const Expr& left) {
        const JetToken& t = take();
        if (t.isWord("like")) {
            const Expr right = parse(kCompare + 1);
            return {operand(left) + QStringLiteral(" NOT LIKE ") + operand(right), OpLike, {}};
        }
        if (t.isWord("in"))
            return in(left, true);
        return between(left, true);
    }

    Expr isNull(const Expr& left, bool) {
        QString text = operand(left) + QStringLiteral(" IS ");
        if (peek().isWord("not")) {
            take();
            text += QStringLiteral("NOT ");
        }
        if (!peek().isWord("null"))
            refuse(peek());
        take();
        return {text + QStringLiteral("NULL"), OpIs, {}};
    }

    Expr in(const Expr& left, bool negated) {
        if (!peek().is("("))
            refuse(peek());
        take();
        QString list;
        if (peek().isWord("select")) {
            list = subquery();
        } else {
            do {
                if (peek().is(",")) {
                    take();
                    list += QStringLiteral(", ");
                }
                list += parse(0).text;
            } while (peek().is(","));
        }
        if (!peek().is(")"))
            refuse(peek());
        take();
        return {operand(left) + (negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) +
                    list + QLatin1Char(')'),
                OpIn,
                {}};
    }

    Expr between(const Expr& left, bool negated) {
        const Expr low = parse(kCompare + 1);
        if (!peek().isWord("and"))
            refuse(peek());
        take();
        const Expr high = parse(kCompare + 1);
        return {operand(left) +
                    (negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) +
                    operand(low) + QStringLiteral(" AND ") + operand(high),
                OpBetween,
                {}};
    }

    Expr primary() {
        const JetToken& t = peek();
        switch (t.kind) {
        case JetToken::Number:
            return {take().text, OpNone, {}};
        case JetToken::String:
            return {quotedText(take().text), OpNone, {}};
        case JetToken::Date: {
            const QString date = jetDateLiteral(t.text);
            if (date.isEmpty())
                throw DbError(QStringLiteral("日期“#%1”无效（第 %2 个字符），请按 #年-月-日# 写。")
                                  .arg(t.text + QLatin1Char('#'))
                                  .arg(t.pos + 1));
            take();
            return {quotedText(date), OpNone, {}};
        }
        case JetToken::Symbol:
            if (t.is("(")) {
                take();
                Expr e;
                if (peek().isWord("select")) {
                    e.text = QLatin1Char('(') + subquery() + QLatin1Char(')');
                } else {
                    e.text = QLatin1Char('(') + parse(0).text + QLatin1Char(')');
                }
                if (!peek().is(")"))
                    refuse(peek());
                take();
                return e;
            }
            refuse(t);
        case JetToken::Bracketed:
            return column();
        case JetToken::Word:
            break;
        default:
            refuse(t);
        }
        const QString lower = t.text.toLower();
        if (lower == QLatin1String("null")) {
            take();
            return {QStringLiteral("NULL"), OpNone, {}};
        }
        // SQLite's truth values, so that they compare with a condition's result.
        if (lower == QLatin1String("true") || lower == QLatin1String("false")) {
            take();
            return {lower == QLatin1String("true") ? QStringLiteral("1") : QStringLiteral("0"),
                    OpNone,
                    {}};
        }
        if (lower == QLatin1String("exists")) {
            take();
            if (!peek().is("(") || !peek(1).isWord("select"))
                refuse(peek());
            take();
            const QString sub = subquery();
            if (!peek().is(")"))
                refuse(peek());
            take();
            return {QStringLiteral("EXISTS (") + sub + QLatin1Char(')'), OpNone, {}};
        }
        if (isReserved(t.text))
            refuse(t);
        if (peek(1).is("("))
            return function();
        return column();
    }

    Expr column() {
        QString text = nameText(take());
        if (peek().is(".")) {
            take();
            if (!isName(peek()))
                refuse(peek());
            text += QLatin1Char('.') + nameText(take());
        }
        return {text, OpNone, {}};
    }

    Expr function() {
        const JetToken& nameToken = take();
        const QString name = nameToken.text.toLower();
        take(); // (
        QList<Expr> args;
        bool star = false;
        if (peek().is("*") && name == QLatin1String("count")) {
            take();
            star = true;
        } else if (!peek().is(")")) {
            do {
                if (peek().is(","))
                    take();
                args.append(parse(0));
            } while (peek().is(","));
        }
        if (!peek().is(")"))
            refuse(peek());
        take();
        const auto arity = [&](int least, int most) {
            if (args.size() < least || args.size() > most)
                throw DbError(QStringLiteral("函数“%1”的参数个数不对（第 %2 个字符）。")
                                  .arg(nameToken.text)
                                  .arg(nameToken.pos + 1));
        };
        const auto same = [&](const QString& sqliteName) {
            QStringList texts;
            for (const Expr& a : args)
                texts.append(a.text);
            return Expr{sqliteName + QLatin1Char('(') + texts.join(QStringLiteral(", ")) +
                            QLatin1Char(')'),
                        OpNone,
                        {}};
        };
        if (name == QLatin1String("count")) {
            if (!star)
                arity(1, 1);
            aggregate_ = true;
            return star ? Expr{nameToken.text + QStringLiteral("(*)"), OpNone, {}}
                        : same(nameToken.text);
        }
        if (name == QLatin1String("sum") || name == QLatin1String("avg") ||
            name == QLatin1String("min") || name == QLatin1String("max")) {
            arity(1, 1);
            aggregate_ = true;
            return same(nameToken.text);
        }
        if (name == QLatin1String("date") || name == QLatin1String("now")) {
            arity(0, 0);
            return same(nameToken.text);
        }
        // Wrapped so that the result compares with a quoted number as in Jet
        // (year([day1])='2024'): a CAST gives it integer affinity.
        if (name == QLatin1String("year") || name == QLatin1String("month") ||
            name == QLatin1String("day")) {
            arity(1, 1);
            return {QStringLiteral("CAST(jet_") + name + QLatin1Char('(') + args[0].text +
                        QStringLiteral(") AS INTEGER)"),
                    OpNone,
                    {}};
        }
        if (name == QLatin1String("trim") || name == QLatin1String("ltrim") ||
            name == QLatin1String("rtrim") || name == QLatin1String("abs")) {
            arity(1, 1);
            return same(name);
        }
        if (name == QLatin1String("len")) {
            arity(1, 1);
            return same(QStringLiteral("length"));
        }
        if (name == QLatin1String("ucase") || name == QLatin1String("lcase")) {
            arity(1, 1);
            return same(name == QLatin1String("ucase") ? QStringLiteral("upper")
                                                       : QStringLiteral("lower"));
        }
        if (name == QLatin1String("iif")) {
            arity(3, 3);
            return {QStringLiteral("CASE WHEN ") + args[0].text + QStringLiteral(" THEN ") +
                        args[1].text + QStringLiteral(" ELSE ") + args[2].text +
                        QStringLiteral(" END"),
                    OpNone,
                    {}};
        }
        if (name == QLatin1String("nz")) {
            arity(1, 2);
            return {QStringLiteral("ifnull(") + args[0].text + QStringLiteral(", ") +
                        (args.size() == 2 ? args[1].text : QStringLiteral("''")) + QLatin1Char(')'),
                    OpNone,
                    {}};
        }
        throw DbError(QStringLiteral("语句中有本程序不支持的函数“%1”（第 %2 个字符）。")
                          .arg(nameToken.text)
                          .arg(nameToken.pos + 1));
    }

    std::vector<JetToken> tokens_;
    size_t pos_ = 0;
    RewrittenSql& out_;
    QString* sink_;
    bool aggregate_ = false;
};

} // namespace

RewrittenSql rewriteJetSql(const QString& jetSql) {
    RewrittenSql result;
    Translator(jetSql, result).statement();
    return result;
}

} // namespace tolvi::db

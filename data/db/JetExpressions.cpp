// Jet expressions read by precedence, and Jet's functions, as SQLite text.
#include "data/db/DbError.h"
#include "data/db/JetTranslator.h"

namespace tolvi::db::jet {
namespace {

// The outermost operator of a translated expression. operand uses it to decide on parentheses, and
// OpNone marks an atom, a call or a parenthesised expression.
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

// Any expression with an operator is wrapped, so a + b used as a right operand becomes (a + b).
// Atoms and calls stay bare.
QString operand(const Expr& e) {
    return e.op == OpNone ? e.text : QLatin1Char('(') + e.text + QLatin1Char(')');
}

// The left side of a left-associative chain of the same operator needs no
// parenthesis; SQLite reads "a - b - c" as Jet does.
QString leftOperand(const Expr& e, int op) {
    // Example: in a - b - c, the left Expr "a - b" has op OpSub, so the result is "a - b - c". A
    // written a - (b - c) keeps its parentheses.
    return e.op == op ? e.text : operand(e);
}

} // namespace

// Pratt parser: operators binding at least minPower.
Expr Translator::parse(int minPower) {
    // Each pass finds the binding power of the next token and stops below minPower. infix parses
    // right operands at power + 1, so equal powers group to the left. Example: for 1 + 2 * 3 at
    // minPower 0, the right side of + is parsed at 7, takes * (9) and yields "1 + (2 * 3)".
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
        else if (t.isWord("not") &&
                 (peek(1).isWord("like") || peek(1).isWord("in") || peek(1).isWord("between"))) {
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
        // A power of 0 means the token is no operator, so the expression ends before it.
        if (power == 0 || power < minPower)
            return left;
        take();
        // For NOT LIKE, NOT IN and NOT BETWEEN only NOT has been taken; compareNegated takes the
        // operator word after it.
        if (negated)
            left = compareNegated(left);
        else
            left = infix(t, power, left);
    }
}

Expr Translator::prefix() {
    const JetToken& t = peek();
    if (t.isWord("not")) {
        take();
        // Parsing at kNot + 1 lets NOT cover a comparison but stop before AND or OR: not a = 1 and
        // b gives "NOT (a = 1) AND b".
        const Expr e = parse(kNot + 1);
        return {QStringLiteral("NOT ") + operand(e), OpNot, {}};
    }
    if (t.is("-")) {
        take();
        // kNeg is above every infix power, so the operand is a single primary or prefix: -a * b
        // gives "(-a) * b".
        const Expr e = parse(kNeg);
        return {QLatin1Char('-') + operand(e), OpNeg, {}};
    }
    if (t.is("+")) {
        take();
        // A unary plus adds nothing and is dropped.
        return parse(kNeg);
    }
    return primary();
}

Expr Translator::infix(const JetToken& t, int power, const Expr& left) {
    const auto binary = [&](int op, const char* sqlite) {
        const Expr right = parse(power + 1);
        return Expr{leftOperand(left, op) + QLatin1Char(' ') + QLatin1String(sqlite) +
                        QLatin1Char(' ') + operand(right),
                    op,
                    {}};
    };
    // Functions take the left text unwrapped, since the comma already separates the arguments: 7 /
    // 2 becomes "jet_div(7, 2)".
    const auto call = [&](const char* function) {
        const Expr right = parse(power + 1);
        return Expr{QLatin1String(function) + QLatin1Char('(') + left.text + QStringLiteral(", ") +
                        right.text + QLatin1Char(')'),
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
        return isNull(left);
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
            // A chain is flattened into one call: a & b & c gives jet_concat(a, b, c). A
            // parenthesised left side has an empty concat list, so (a & b) & c nests instead.
            e.concat = left.concat.isEmpty() ? QStringList{left.text} : left.concat;
            e.concat.append(right.text);
            e.text = QStringLiteral("jet_concat(") + e.concat.join(QStringLiteral(", ")) +
                     QLatin1Char(')');
            return e;
        }
    }
    if (t.isWord("mod"))
        return call("jet_mod");
    // refuse always throws, so control never leaves the end without a value.
    refuse(t);
}

Expr Translator::compareNegated(const Expr& left) {
    const JetToken& t = take();
    if (t.isWord("like")) {
        // Parsing at kCompare + 1 stops before a following comparison, AND or OR.
        const Expr right = parse(kCompare + 1);
        return {operand(left) + QStringLiteral(" NOT LIKE ") + operand(right), OpLike, {}};
    }
    if (t.isWord("in"))
        return in(left, true);
    return between(left, true);
}

Expr Translator::isNull(const Expr& left) {
    QString text = operand(left) + QStringLiteral(" IS ");
    if (peek().isWord("not")) {
        take();
        text += QStringLiteral("NOT ");
    }
    // Only IS NULL and IS NOT NULL are accepted; IS with any other operand is refused.
    if (!peek().isWord("null"))
        refuse(peek());
    take();
    return {text + QStringLiteral("NULL"), OpIs, {}};
}

Expr Translator::in(const Expr& left, bool negated) {
    if (!peek().is("("))
        refuse(peek());
    take();
    QString list;
    if (peek().isWord("select")) {
        list = subquery();
    } else {
        // Each item is parsed as a full expression, and the items are joined with ", ".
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

Expr Translator::between(const Expr& left, bool negated) {
    // Both bounds are parsed above comparison power, so the AND is read as part of BETWEEN: in x
    // between 1 and 5 and y, the low bound stops at the first AND.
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

Expr Translator::primary() {
    const JetToken& t = peek();
    switch (t.kind) {
    case JetToken::Number:
        return {take().text, OpNone, {}};
    case JetToken::String:
        return {quotedText(take().text), OpNone, {}};
    case JetToken::Date: {
        // The literal becomes a quoted stored-form text: #1/5/2024# gives '2024-01-05'. The error
        // message adds back the surrounding hashes.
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
        // refuse throws, so this case never falls through into Bracketed.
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
        return {
            lower == QLatin1String("true") ? QStringLiteral("1") : QStringLiteral("0"), OpNone, {}};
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
    // Any other reserved word cannot start a value.
    if (isReserved(t.text))
        refuse(t);
    // A word directly followed by "(" is a call; otherwise it is a column name.
    if (peek(1).is("("))
        return function();
    return column();
}

Expr Translator::column() {
    // At most one qualifier is read: t.c. A second dot is left for the caller, which refuses it.
    QString text = nameText(take());
    if (peek().is(".")) {
        take();
        if (!isName(peek()))
            refuse(peek());
        text += QLatin1Char('.') + nameText(take());
    }
    return {text, OpNone, {}};
}

Expr Translator::function() {
    const JetToken& nameToken = take();
    const QString name = nameToken.text.toLower();
    take(); // (
    QList<Expr> args;
    bool star = false;
    // "*" is accepted as an argument only for count.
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
        // The aggregate flag tells the enclosing select that its rows are grouped, so no row
        // source is recorded.
        aggregate_ = true;
        return star ? Expr{nameToken.text + QStringLiteral("(*)"), OpNone, {}}
                    : same(nameToken.text);
    }
    // These keep the name as written, since SQLite has functions of the same names.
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
    // IIf(c, a, b) becomes "CASE WHEN c THEN a ELSE b END", and each argument is inserted as
    // translated.
    if (name == QLatin1String("iif")) {
        arity(3, 3);
        return {QStringLiteral("CASE WHEN ") + args[0].text + QStringLiteral(" THEN ") +
                    args[1].text + QStringLiteral(" ELSE ") + args[2].text + QStringLiteral(" END"),
                OpNone,
                {}};
    }
    if (name == QLatin1String("nz")) {
        arity(1, 2);
        // With one argument the default is empty text: Nz(x) gives "ifnull(x, '')".
        return {QStringLiteral("ifnull(") + args[0].text + QStringLiteral(", ") +
                    (args.size() == 2 ? args[1].text : QStringLiteral("''")) + QLatin1Char(')'),
                OpNone,
                {}};
    }
    // Names not handled above are refused, never passed on for SQLite to resolve.
    throw DbError(QStringLiteral("语句中有本程序不支持的函数“%1”（第 %2 个字符）。")
                      .arg(nameToken.text)
                      .arg(nameToken.pos + 1));
}

} // namespace tolvi::db::jet

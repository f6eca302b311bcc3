#pragma once
// The translator behind rewriteJetSql: a recursive-descent reading of the
// Jet tokens that writes SQLite text as it goes. Statements are read in
// JetDialect.cpp, expressions and functions in JetExpressions.cpp.

#include "data/db/JetDialect.h"
#include "data/db/JetLexer.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace tolvi::db::jet {

// A clause or operator word here, or one of SQLite's own: refused as a bare
// name (Jet wants such names in brackets).
bool isReserved(const QString& word);
QString quotedText(const QString& value);
QString quotedName(const QString& name);

// An expression as SQLite text; op is 0 for something SQLite reads as one
// operand (a name, a literal, a call, a parenthesis), else the operator that
// joins its parts, so that an operand is parenthesised where precedences differ.
struct Expr {
    QString text;
    int op = 0;
    QStringList concat; // the parts of a & chain, joined in one call
};

class Translator {
public:
    Translator(const QString& statement, RewrittenSql& out)
        : tokens_(lexJet(statement)), out_(out), sink_(&out.sql) {
        out_.sql.reserve(statement.size() + 32);
    }

    void statement();

private:
    const JetToken& peek(size_t ahead = 0) const {
        return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)];
    }
    const JetToken& take() {
        const JetToken& t = tokens_[pos_];
        if (pos_ + 1 < tokens_.size())
            ++pos_;
        return t;
    }
    [[noreturn]] static void refuse(const JetToken& t);
    void expectWord(const char* word);
    void expectSymbol(const char* symbol);
    bool isName(const JetToken& t) const {
        return t.kind == JetToken::Bracketed || (t.kind == JetToken::Word && !isReserved(t.text));
    }
    static QString nameText(const JetToken& t) {
        return t.kind == JetToken::Bracketed ? QLatin1Char('[') + t.text + QLatin1Char(']')
                                             : t.text;
    }
    void put(const QString& text);
    void keyword() { put(take().text); }

    // statements
    void select(bool top);
    void selectItem();
    void alias();
    // The FROM list; returns the name of its one plain table, or empty.
    QString sources();
    // One FROM item; returns its name for a plain table of this database.
    QString source(int* count);
    QString tableName();
    void insert();
    void update();
    void remove();
    // create table name (column type[(size)] [not null] [primary key], ...)
    void create();
    void alter();
    void columnDefinition();

    // expressions
    void expression() { put(parse(0).text); }
    void expressionList();
    // A whole select in parentheses, for IN, EXISTS and FROM.
    QString subquery();
    // Pratt parser: operators binding at least minPower.
    Expr parse(int minPower);
    Expr prefix();
    Expr infix(const JetToken& t, int power, const Expr& left);
    Expr compareNegated(const Expr& left);
    Expr isNull(const Expr& left);
    Expr in(const Expr& left, bool negated);
    Expr between(const Expr& left, bool negated);
    Expr primary();
    Expr column();
    Expr function();

    std::vector<JetToken> tokens_;
    size_t pos_ = 0;
    RewrittenSql& out_;
    QString* sink_;
    bool aggregate_ = false;
};

} // namespace tolvi::db::jet

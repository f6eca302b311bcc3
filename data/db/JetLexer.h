#pragma once
// The tokens of a statement in the Jet dialect, read once by hand so that
// rewriting and analysis work on the same reading.

#include <QString>
#include <vector>

namespace tolvi::db {

struct JetToken {
    enum Kind {
        Word,      // a bare name or keyword, as typed
        Bracketed, // [name]; text is the name
        String,    // '...' or "..." (both text in Jet); text is the value
        Number,    // as typed
        Date,      // #...#; text is what lies between the signs
        Workbook,  // [excel 8.0;database=PATH].[SHEET$]; text is the schema, extra the sheet
        Symbol,    // ( ) , ; . * / \ + - & ^ = <> < > <= >=
        End
    };
    Kind kind = End;
    QString text;
    QString extra;
    qsizetype pos = 0; // where the token starts in the statement
    bool spaceBefore = false;

    bool is(const char* symbol) const; // a Symbol spelled so
    bool isWord(const char* lowerWord) const;
};

// Throws DbError naming the character or the unclosed quote it cannot read.
std::vector<JetToken> lexJet(const QString& statement);

} // namespace tolvi::db

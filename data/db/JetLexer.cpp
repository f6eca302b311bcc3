/*
 * Splits a Jet statement into JetTokens in one left-to-right pass, recording where each token
 * starts and whether blanks came before it. Quoted text, [names], workbook references and #dates#
 * are read up to their closing sign, and numbers, words and operator symbols are read by the
 * character tests below. A character outside those classes, a number running into a name, or an
 * unclosed quote, bracket or # throws DbError with a position counted from 1. The list always ends
 * with an End token at the statement's length, and Translator's peek and take stay on it once the
 * input is used up.
 */
#include "data/db/JetLexer.h"

#include "data/db/DbError.h"

namespace tolvi::db {
namespace {

bool isWordStart(QChar c) {
    // isLetter also covers non-Latin letters, so a Chinese name reads as a Word.
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c) {
    // $ may continue a word, as in a sheet name like Sheet1$, but it cannot begin one.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

[[noreturn]] void refuseCharacter(const QString& s, qsizetype at) {
    // at counts from 0 while the message counts from 1, so an offending third character is
    // reported as 3.
    throw DbError(QStringLiteral("语句中有本程序不支持的字符“%1”（第 %2 个字符）。")
                      .arg(s.at(at))
                      .arg(at + 1));
}

[[noreturn]] void refuseUnclosed(const QString& what, qsizetype at) {
    throw DbError(
        QStringLiteral("语句中的%1没有结束（从第 %2 个字符起），例如内容里多了一个单引号 '。")
            .arg(what)
            .arg(at + 1));
}

// "excel 8.0;database=" at the start of a bracket's text, blanks allowed around
// the parts; returns where the path starts, or -1.
qsizetype workbookPathStart(const QString& s, qsizetype from, qsizetype end) {
    qsizetype i = from;
    const auto blanks = [&] {
        while (i < end && s.at(i).isSpace())
            ++i;
    };
    const auto word = [&](QLatin1String w) {
        // compare returns 0 on a match, so any non-zero result means the text differs and nothing
        // is consumed.
        if (end - i < w.size() || QStringView(s).mid(i, w.size()).compare(w, Qt::CaseInsensitive))
            return false;
        i += w.size();
        return true;
    };
    blanks();
    if (!word(QLatin1String("excel")))
        return -1;
    const qsizetype afterExcel = i;
    blanks();
    // At least one blank must separate excel from 8.0: for "excel8.0", i has not moved past
    // afterExcel and the check fails.
    if (i == afterExcel || !word(QLatin1String("8.0")))
        return -1;
    blanks();
    if (!word(QLatin1String(";")))
        return -1;
    blanks();
    if (!word(QLatin1String("database")))
        return -1;
    blanks();
    if (!word(QLatin1String("=")))
        return -1;
    // i now points just past "=" and any blanks after it, which is where the path begins.
    return i;
}

} // namespace

bool JetToken::is(const char* symbol) const {
    // Symbol text is compared exactly, since symbols contain no letters.
    return kind == Symbol && text == QLatin1String(symbol);
}

bool JetToken::isWord(const char* lowerWord) const {
    // The word is compared ignoring case, so isWord("select") matches SELECT and Select.
    return kind == Word && text.compare(QLatin1String(lowerWord), Qt::CaseInsensitive) == 0;
}

std::vector<JetToken> lexJet(const QString& s) {
    std::vector<JetToken> tokens;
    // This is only a capacity guess of about one token per three characters, plus room for End.
    tokens.reserve(static_cast<size_t>(s.size() / 3 + 2));
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Set by any blank and cleared as soon as a token takes it, so spaceBefore tells whether a
    // token touched the one before it.
    bool space = false;
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            space = true;
            ++i;
            continue;
        }
        JetToken t;
        t.pos = i;
        t.spaceBefore = space;
        space = false;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            QString value;
            for (;;) {
                if (j >= n)
                    refuseUnclosed(QStringLiteral("引号"), i);
                if (s.at(j) == c) {
                    // A doubled quote sign inside the literal stands for one sign, so 'it''s'
                    // yields it's.
                    if (j + 1 < n && s.at(j + 1) == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += s.at(j++);
            }
            t.kind = JetToken::String;
            t.text = std::move(value);
            // j is on the closing sign, so i steps one past it.
            i = j + 1;
        } else if (c == QLatin1Char('[')) {
            // A workbook's path may itself hold brackets (订单[12月].xls), so
            // the reference ends at "].[" and then the next "]".
            const qsizetype close = s.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                refuseUnclosed(QStringLiteral("方括号"), i);
            // Trace for [excel 8.0;database=x.xls].[s$]: dot is the index of "].[" and the prefix
            // check passes. sheetEnd is the next ] after dot+3, so text becomes excel
            // 8.0;database=x.xls and extra becomes s$.
            const qsizetype dot = s.indexOf(QStringLiteral("].["), i + 1);
            const qsizetype path = dot > 0 ? workbookPathStart(s, i + 1, dot) : -1;
            const qsizetype sheetEnd = path >= 0 ? s.indexOf(QLatin1Char(']'), dot + 3) : -1;
            if (sheetEnd > 0) {
                t.kind = JetToken::Workbook;
                t.text = s.mid(i + 1, dot - i - 1);
                t.extra = s.mid(dot + 3, sheetEnd - dot - 3);
                i = sheetEnd + 1;
            } else {
                // Any other bracket ends at its first ], because no escaped ] is read.
                t.kind = JetToken::Bracketed;
                t.text = s.mid(i + 1, close - i - 1);
                i = close + 1;
            }
        } else if (c == QLatin1Char('#')) {
            // There is no escape inside # #, so the date text ends at the next #.
            const qsizetype close = s.indexOf(QLatin1Char('#'), i + 1);
            if (close < 0)
                refuseUnclosed(QStringLiteral("日期（#）"), i);
            t.kind = JetToken::Date;
            t.text = s.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (isDigit(c) || (c == QLatin1Char('.') && i + 1 < n && isDigit(s.at(i + 1)))) {
            qsizetype j = i;
            while (j < n && isDigit(s.at(j)))
                ++j;
            // The fraction is optional and may be empty, so the text "1." is one Number.
            if (j < n && s.at(j) == QLatin1Char('.'))
                for (++j; j < n && isDigit(s.at(j));)
                    ++j;
            if (j < n && (s.at(j) == QLatin1Char('e') || s.at(j) == QLatin1Char('E'))) {
                qsizetype k = j + 1;
                if (k < n && (s.at(k) == QLatin1Char('+') || s.at(k) == QLatin1Char('-')))
                    ++k;
                // The exponent is taken only if a digit follows e and its optional sign. For "1e",
                // j stays on e, and the word-character check then refuses it.
                if (k < n && isDigit(s.at(k))) {
                    while (k < n && isDigit(s.at(k)))
                        ++k;
                    j = k;
                }
            }
            // "12abc" is no number and no name.
            if (j < n && isWordChar(s.at(j)))
                refuseCharacter(s, j);
            t.kind = JetToken::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (isWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(s.at(j)))
                ++j;
            t.kind = JetToken::Word;
            t.text = s.mid(i, j - i);
            i = j;
        } else {
            t.kind = JetToken::Symbol;
            // Past the end, next is the null QChar, which matches none of the two-character tests.
            const QChar next = i + 1 < n ? s.at(i + 1) : QChar();
            switch (c.unicode()) {
            case u'<':
                t.text =
                    next == QLatin1Char('>') || next == QLatin1Char('=') ? s.mid(i, 2) : QString(c);
                break;
            case u'>':
                t.text = next == QLatin1Char('=') ? s.mid(i, 2) : QString(c);
                break;
            case u'(':
            case u')':
            case u',':
            case u';':
            case u'.':
            case u'*':
            case u'/':
            case u'\\':
            case u'+':
            case u'-':
            case u'&':
            case u'^':
            case u'=':
                t.text = QString(c);
                break;
            default:
                refuseCharacter(s, i);
            }
            // i advances by 1, or by 2 for <>, <= and >=. refuseCharacter never returns, so text
            // is never empty here.
            i += t.text.size();
        }
        tokens.push_back(std::move(t));
    }
    // The End token keeps the default kind End and empty text, and its spaceBefore records any
    // trailing blanks.
    JetToken end;
    end.pos = n;
    end.spaceBefore = space;
    tokens.push_back(std::move(end));
    return tokens;
}

} // namespace tolvi::db

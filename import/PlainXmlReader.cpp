/*
 * Reads plain UTF-8 XML from a byte buffer, one start or end element per call, keeping pointers
 * into the bytes rather than copies of them. next drives each step: it checks an optional
 * declaration at offset 0, scans the text up to the next '<' with scanText, then hands the tag to
 * startTag or endTag. Those two keep a stack of open elements and of the namespace prefixes each
 * element declared. Any input it cannot vouch for goes through fail, which marks the reader
 * unsupported and stops it for good. Names and attribute values are QLatin1StringView slices of
 * the buffer, so the bytes must stay alive and unchanged while the reader is used.
 */
#include "import/PlainXmlReader.h"

#include <cstring>

namespace tolvi {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Only ASCII names are accepted; a name whose first byte is above 0x7F fails qualifiedName, and
// that stops the reader as unsupported.
bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// ':' is deliberately absent, so that qualifiedName can split a name at its colon into prefix and
// local part.
bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// The length of the UTF-8 character at p, 0 when it is malformed or not one
// that every XML reader takes (C1 controls and non-characters are left to
// QXmlStreamReader).
int validUtf8(const char* p, const char* end) {
    const auto b0 = uchar(p[0]);
    int length = 0;
    char32_t c = 0;
    // Lead bytes 0x80-0xC1 and 0xF5-0xFF fall through to the last branch. They are either
    // continuation bytes or bytes that can only begin overlong forms or code points past 0x10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the buffer counts as malformed.
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        const auto b = uchar(p[i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // least[length] is the smallest code point that needs that many bytes, so overlong forms are
    // refused; e.g. E0 80 80 decodes to 0, which is below 0x800.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // Also refused are surrogates, the C1 range 0x80-0x9F (c < 0xA0), the non-characters FDD0-FDEF
    // and every code point ending in FFFE or FFFF; e.g. EF BF BE decodes to U+FFFE.
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c < 0xA0 ||
        (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE)
        return 0;
    return length;
}

// The code points a character reference may name: tab, LF, CR, printable ASCII, and the ranges
// that validUtf8 accepts for multi-byte characters.
bool validReferenced(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0x7F) ||
           (c >= 0xA0 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD && (c < 0xFDD0 || c > 0xFDEF)) ||
           (c >= 0x10000 && c <= 0x10FFFF && (c & 0xFFFE) != 0xFFFE);
}

// The reference at p ('&'): a predefined entity or a character reference.
// Moves p past it; false when it is anything else.
bool reference(const char*& p, const char* end, char32_t* c) {
    // The ';' is searched for up to the buffer's end. At most 11 bytes may lie between '&' and
    // ';', which is enough for "#x" followed by the 8 digits allowed below.
    const char* semicolon = static_cast<const char*>(std::memchr(p, ';', size_t(end - p)));
    if (!semicolon || semicolon - p > 12)
        return false;
    const QLatin1StringView body(p + 1, semicolon - p - 1);
    if (body == QLatin1StringView("lt"))
        *c = '<';
    else if (body == QLatin1StringView("gt"))
        *c = '>';
    else if (body == QLatin1StringView("amp"))
        *c = '&';
    else if (body == QLatin1StringView("quot"))
        *c = '"';
    else if (body == QLatin1StringView("apos"))
        *c = '\'';
    else if (body.size() >= 2 && body.front() == QLatin1Char('#')) {
        // Only a lowercase 'x' selects hex. For "&#X41;" the digits are read as decimal from
        // "X41", and the 'X' fails the digit test.
        const bool hex = body.at(1) == QLatin1Char('x');
        const QLatin1StringView digits = body.sliced(hex ? 2 : 1);
        // With at most 8 digits the value stays within char32_t: at most 0xFFFFFFFF in hex and
        // 99999999 in decimal.
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        char32_t value = 0;
        for (const char ch : digits) {
            int v = -1;
            if (ch >= '0' && ch <= '9')
                v = ch - '0';
            else if (hex && ch >= 'a' && ch <= 'f')
                v = ch - 'a' + 10;
            else if (hex && ch >= 'A' && ch <= 'F')
                v = ch - 'A' + 10;
            if (v < 0)
                return false;
            // E.g. "&#x41;" gives 4 * 16 + 1 = 65, which is 'A'.
            value = value * (hex ? 16 : 10) + char32_t(v);
        }
        if (!validReferenced(value))
            return false;
        *c = value;
    } else {
        return false;
    }
    // p moves only on success; every failing branch leaves it at the '&'.
    p = semicolon + 1;
    return true;
}

void appendUtf8(QString* text, const char* from, const char* to) {
    if (to > from)
        text->append(QString::fromUtf8(from, to - from));
}

// Goes through UCS-4, so a code point above 0xFFFF becomes a surrogate pair in the QString.
void appendChar(QString* text, char32_t c) {
    const char32_t one[] = {c};
    text->append(QString::fromUcs4(one, 1));
}

} // namespace

// Only pointers into bytes are kept: begin_ for the declaration check, p_ as the read position and
// end_ as the limit.
PlainXmlReader::PlainXmlReader(const QByteArray& bytes)
    : begin_(bytes.constData()), p_(begin_), end_(begin_ + bytes.size()) {}

// The failure sticks: with atEnd_ set, every later call to next returns Invalid at once.
QXmlStreamReader::TokenType PlainXmlReader::fail() {
    unsupported_ = true;
    atEnd_ = true;
    token_ = QXmlStreamReader::Invalid;
    return token_;
}

QXmlStreamReader::TokenType PlainXmlReader::next(QString* text) {
    if (atEnd_)
        return token_;
    // A self-closing tag was reported as StartElement on the previous call; this call reports its
    // EndElement without reading any more input.
    if (pendingEnd_) {
        pendingEnd_ = false;
        token_ = QXmlStreamReader::EndElement;
        close();
        return token_;
    }
    // The declaration is only looked for at offset 0. A "<?" anywhere later reaches startTag,
    // where '?' is no name start, and fails.
    if (p_ == begin_ && end_ - p_ >= 2 && p_[0] == '<' && p_[1] == '?' && !declaration())
        return fail();
    if (!scanText(text))
        return fail();
    // The end of input is a clean EndDocument only once the root element has closed; an unclosed
    // root fails.
    if (p_ == end_) {
        if (!finished_)
            return fail();
        atEnd_ = true;
        token_ = QXmlStreamReader::EndDocument;
        return token_;
    }
    // A second top-level element after the root has closed is refused, and so is a lone '<' as the
    // last byte.
    if (finished_ || end_ - p_ < 2)
        return fail();
    if (p_[1] == '/' ? !endTag() : !startTag())
        return fail();
    return token_;
}

// <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, the parts after
// the version optional; any other processing instruction is unsupported.
bool PlainXmlReader::declaration() {
    const auto literal = [&](const char* text) {
        const auto n = qsizetype(std::strlen(text));
        if (end_ - p_ < n || std::memcmp(p_, text, size_t(n)) != 0)
            return false;
        p_ += n;
        return true;
    };
    // Reads ="value" with either kind of quote and lets accept judge the raw value; e.g.
    // version='1.0' passes and version="1.1" fails.
    const auto value = [&](auto accept) {
        skipSpace();
        if (!literal("="))
            return false;
        skipSpace();
        if (p_ == end_ || (*p_ != '"' && *p_ != '\''))
            return false;
        const char quote = *p_++;
        const char* from = p_;
        while (p_ < end_ && *p_ != quote)
            ++p_;
        if (p_ == end_)
            return false;
        const QLatin1StringView v(from, p_ - from);
        ++p_;
        return accept(v);
    };
    // version must follow "<?xml" and white space. encoding and then standalone may follow only in
    // that order, each with white space before it.
    if (!literal("<?xml") || !skipSpace() || !literal("version") ||
        !value([](QLatin1StringView v) { return v == QLatin1StringView("1.0"); }))
        return false;
    bool space = skipSpace();
    if (space && literal("encoding")) {
        if (!value([](QLatin1StringView v) {
                return v.compare(QLatin1StringView("UTF-8"), Qt::CaseInsensitive) == 0;
            }))
            return false;
        space = skipSpace();
    }
    if (space && literal("standalone")) {
        if (!value([](QLatin1StringView v) {
                return v == QLatin1StringView("yes") || v == QLatin1StringView("no");
            }))
            return false;
        skipSpace();
    }
    // Any other content before "?>" leaves this literal unmatched, so the reader fails.
    return literal("?>");
}

// Returns whether any white space was skipped, for the places where white space is required.
bool PlainXmlReader::skipSpace() {
    const char* from = p_;
    while (p_ < end_ && isSpace(*p_))
        ++p_;
    return p_ != from;
}

// Text up to the next '<' or the end, checked and, when text is given,
// appended with its line ends as "\n" and its references resolved.
bool PlainXmlReader::scanText(QString* text) {
    if (open_.empty()) {
        // Outside the root element only white space.
        skipSpace();
        return p_ == end_ || *p_ == '<';
    }
    // run marks the first byte not yet appended. Plain bytes pile up and are copied in one piece
    // when a reference, a line end or the end of the text interrupts them.
    const char* run = p_;
    while (p_ < end_) {
        const char c = *p_;
        if (c == '<')
            break;
        // A multi-byte character is only validated here; it is copied together with the rest of
        // its run.
        if (uchar(c) >= 0x80) {
            const int n = validUtf8(p_, end_);
            if (n == 0)
                return false;
            p_ += n;
            continue;
        }
        if (c == '&') {
            char32_t referenced = 0;
            const char* at = p_;
            if (!reference(p_, end_, &referenced))
                return false;
            if (text) {
                appendUtf8(text, run, at);
                appendChar(text, referenced);
            }
            run = p_;
            continue;
        }
        // A CR or a CR LF pair becomes a single '\n'; e.g. "a\r\nb" gives "a\nb".
        if (c == '\r') {
            if (text) {
                appendUtf8(text, run, p_);
                text->append(QLatin1Char('\n'));
            }
            ++p_;
            if (p_ < end_ && *p_ == '\n')
                ++p_;
            run = p_;
            continue;
        }
        // All other C0 controls and DEL stop the reader.
        if ((uchar(c) < 0x20 && c != '\t' && c != '\n') || c == 0x7F)
            return false;
        if (c == '>' && p_ - begin_ >= 2 && p_[-1] == ']' && p_[-2] == ']')
            return false; // "]]>" is not allowed in text
        ++p_;
    }
    if (text)
        appendUtf8(text, run, p_);
    return true;
}

// Splits an ASCII name at one ':'; without a colon the prefix is empty. E.g. "a:b" gives prefix
// "a", local "b" and qualified "a:b", while "a:", ":b" and "a:b:c" are refused.
bool PlainXmlReader::qualifiedName(Name* name) {
    const char* from = p_;
    if (p_ == end_ || !isNameStart(*p_))
        return false;
    while (p_ < end_ && isNameChar(*p_))
        ++p_;
    name->prefix = {};
    name->local = QLatin1StringView(from, p_ - from);
    if (p_ < end_ && *p_ == ':') {
        ++p_;
        const char* local = p_;
        if (p_ == end_ || !isNameStart(*p_))
            return false;
        while (p_ < end_ && isNameChar(*p_))
            ++p_;
        name->prefix = name->local;
        name->local = QLatin1StringView(local, p_ - local);
    }
    if (p_ < end_ && *p_ == ':')
        return false;
    name->qualified = QLatin1StringView(from, p_ - from);
    return true;
}

// Validates a quoted value and records its raw byte range. plain stays true only when the value
// has no reference and no tab, CR or LF, so attribute() can return it without rewriting. A '<' or
// any other control character fails.
bool PlainXmlReader::attributeValue(Attribute* attribute) {
    if (p_ == end_ || (*p_ != '"' && *p_ != '\''))
        return false;
    const char quote = *p_++;
    attribute->from = p_;
    attribute->plain = true;
    while (p_ < end_ && *p_ != quote) {
        const char c = *p_;
        if (uchar(c) >= 0x80) {
            const int n = validUtf8(p_, end_);
            if (n == 0)
                return false;
            p_ += n;
            continue;
        }
        if (c == '&') {
            char32_t referenced = 0;
            if (!reference(p_, end_, &referenced))
                return false;
            attribute->plain = false;
            continue;
        }
        if (c == '<' || (uchar(c) < 0x20 && !isSpace(c)) || c == 0x7F)
            return false;
        if (c == '\t' || c == '\r' || c == '\n')
            attribute->plain = false;
        ++p_;
    }
    if (p_ == end_)
        return false;
    // to points at the closing quote, which is then skipped.
    attribute->to = p_++;
    return true;
}

// Searches every prefix declared by the open elements and by the current tag. prefixes_ works as a
// stack that close() cuts back.
bool PlainXmlReader::prefixDeclared(QLatin1StringView prefix) const {
    for (const QLatin1StringView& declared : prefixes_)
        if (declared == prefix)
            return true;
    return false;
}

bool PlainXmlReader::startTag() {
    ++p_; // '<'
    Name element;
    if (!qualifiedName(&element))
        return false;
    // attributes_ holds only the current start element's attributes; attribute() reads them until
    // the next start tag replaces them.
    attributes_.clear();
    // mark is where this element's own declarations begin; close() cuts prefixes_ back to it.
    const size_t mark = prefixes_.size();
    bool defaultDeclared = false;
    bool selfClosing = false;
    for (;;) {
        const bool space = skipSpace();
        if (p_ == end_)
            return false;
        if (*p_ == '>') {
            ++p_;
            break;
        }
        if (*p_ == '/') {
            if (end_ - p_ < 2 || p_[1] != '>')
                return false;
            p_ += 2;
            selfClosing = true;
            break;
        }
        Attribute a{};
        // An attribute needs white space before it, so '<a b="1"c="2">' fails.
        if (!space || !qualifiedName(&a.name))
            return false;
        skipSpace();
        if (p_ == end_ || *p_ != '=')
            return false;
        ++p_;
        skipSpace();
        if (!attributeValue(&a))
            return false;
        if (a.name.prefix.isEmpty() && a.name.local == QLatin1StringView("xmlns")) {
            if (defaultDeclared)
                return false;
            defaultDeclared = true;
        } else if (a.name.local == QLatin1StringView("xmlns")) {
            return false; // a prefixed "xmlns": left to Qt
        } else if (a.name.prefix == QLatin1StringView("xmlns")) {
            // Declarations are no attributes; the odd ones are left to Qt.
            if (a.to == a.from || a.name.local == QLatin1StringView("xml") ||
                a.name.local == QLatin1StringView("xmlns"))
                return false;
            // A prefix declared twice on one element is refused. Redeclaring a prefix that an
            // ancestor declared is accepted.
            for (size_t i = mark; i < prefixes_.size(); ++i)
                if (prefixes_[i] == a.name.local)
                    return false;
            prefixes_.push_back(a.name.local);
        } else {
            // Two attributes with one local name may clash after namespace
            // resolution; Qt decides.
            for (const Attribute& other : attributes_)
                if (other.name.local == a.name.local)
                    return false;
            attributes_.push_back(a);
        }
    }
    // Prefixes are checked only after all attributes are read, so a declaration may follow its use
    // on the same tag, as in <x:a xmlns:x="u">.
    if (!element.prefix.isEmpty() && !prefixDeclared(element.prefix))
        return false;
    // The prefix "xml" counts as bound without a declaration.
    for (const Attribute& a : attributes_)
        if (!a.name.prefix.isEmpty() && a.name.prefix != QLatin1StringView("xml") &&
            !prefixDeclared(a.name.prefix))
            return false;
    started_ = true;
    open_.push_back({element.qualified, mark});
    name_ = element.local;
    token_ = QXmlStreamReader::StartElement;
    // A self-closing element is reported as StartElement now, and next() reports its EndElement on
    // the following call.
    pendingEnd_ = selfClosing;
    return true;
}

bool PlainXmlReader::endTag() {
    p_ += 2; // "</"
    Name element;
    if (!qualifiedName(&element))
        return false;
    skipSpace();
    // The end tag must repeat the innermost open element's qualified name exactly, so "<x:a></a>"
    // fails.
    if (p_ == end_ || *p_ != '>' || open_.empty() || open_.back().qualified != element.qualified)
        return false;
    ++p_;
    name_ = element.local;
    token_ = QXmlStreamReader::EndElement;
    close();
    return true;
}

// Drops the prefixes the closing element declared. finished_ turns true when the root closes;
// after that next accepts only white space and the end of input.
void PlainXmlReader::close() {
    prefixes_.resize(open_.back().prefixes);
    open_.pop_back();
    finished_ = open_.empty();
}

QString PlainXmlReader::attribute(QLatin1StringView localName) const {
    for (const Attribute& a : attributes_) {
        if (a.name.local != localName)
            continue;
        if (a.plain)
            return QString::fromUtf8(a.from, a.to - a.from);
        // References resolved; literal tabs and line ends become spaces.
        QString value;
        const char* run = a.from;
        // Each tab, LF, CR or CR LF becomes one space, matching what attributeValue marked as not
        // plain; e.g. "a\r\nb" gives "a b".
        for (const char* p = a.from; p < a.to;) {
            if (*p == '&') {
                appendUtf8(&value, run, p);
                char32_t c = 0;
                // attributeValue has already checked this reference, so it resolves and moves p
                // past its ';'.
                reference(p, a.to, &c);
                appendChar(&value, c);
                run = p;
            } else if (*p == '\t' || *p == '\r' || *p == '\n') {
                appendUtf8(&value, run, p);
                value.append(QLatin1Char(' '));
                p += (*p == '\r' && p + 1 < a.to && p[1] == '\n') ? 2 : 1;
                run = p;
            } else {
                ++p;
            }
        }
        appendUtf8(&value, run, a.to);
        return value;
    }
    return {};
}

// Collects the current element's text by calling next with a text buffer until the element's end
// tag. With IncludeChildElements the nested text is appended in document order. With
// SkipChildElements nested elements are passed over.
QString PlainXmlReader::readElementText(QXmlStreamReader::ReadElementTextBehaviour behaviour) {
    if (!isStartElement())
        return {};
    QString result;
    for (;;) {
        const QXmlStreamReader::TokenType t = next(&result);
        if (t == QXmlStreamReader::EndElement)
            return result;
        // EndDocument or Invalid also ends the loop with the text gathered so far; the caller
        // learns of a failure from unsupported().
        if (t != QXmlStreamReader::StartElement)
            return result;
        if (behaviour == QXmlStreamReader::IncludeChildElements) {
            result += readElementText(behaviour);
        } else if (behaviour == QXmlStreamReader::SkipChildElements) {
            skipCurrentElement();
        } else {
            fail(); // QXmlStreamReader reports the unexpected element
            return result;
        }
    }
}

// Counts nesting from the current start element to its matching end, and stops early when the
// reader fails or ends. readNext passes no buffer, so the text is not kept.
void PlainXmlReader::skipCurrentElement() {
    int depth = 1;
    while (depth > 0 && !atEnd_) {
        readNext();
        if (isEndElement())
            --depth;
        else if (isStartElement())
            ++depth;
    }
}

} // namespace tolvi

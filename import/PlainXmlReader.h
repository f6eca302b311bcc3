#pragma once
// A fast reader of the plain XML that spreadsheet programs write for a sheet
// and its shared strings, with the part of QXmlStreamReader's interface that
// the .xlsx reader uses. Whatever it does not cover for certain (comments,
// CDATA, a DTD, another encoding, anything malformed) stops it as
// unsupported: the caller then reads the part with QXmlStreamReader, which
// gives the same result or the error.

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <vector>

namespace tolvi {

class PlainXmlReader {
public:
    // bytes must outlive the reader.
    explicit PlainXmlReader(const QByteArray& bytes);

    bool unsupported() const { return unsupported_; }
    bool atEnd() const { return atEnd_; }
    // Start and end elements only; text is read by readElementText.
    QXmlStreamReader::TokenType readNext() { return next(nullptr); }
    bool isStartElement() const { return token_ == QXmlStreamReader::StartElement; }
    bool isEndElement() const { return token_ == QXmlStreamReader::EndElement; }
    // The current element's local name.
    QLatin1StringView name() const { return name_; }
    // The current start element's first attribute with this local name, as
    // QXmlStreamReader gives it; empty when there is none.
    QString attribute(QLatin1StringView localName) const;
    QString readElementText(QXmlStreamReader::ReadElementTextBehaviour behaviour =
                                QXmlStreamReader::ErrorOnUnexpectedElement);
    void skipCurrentElement();

private:
    struct Name {
        QLatin1StringView prefix;
        QLatin1StringView local;
        QLatin1StringView qualified;
    };
    struct Attribute {
        Name name;
        const char* from;
        const char* to;
        bool plain; // no reference and no white space to normalise
    };
    struct Open {
        QLatin1StringView qualified;
        size_t prefixes; // declared prefixes before this element's own
    };

    QXmlStreamReader::TokenType next(QString* text);
    QXmlStreamReader::TokenType fail();
    bool declaration();
    bool scanText(QString* text);
    bool startTag();
    bool endTag();
    bool qualifiedName(Name* name);
    bool attributeValue(Attribute* attribute);
    bool prefixDeclared(QLatin1StringView prefix) const;
    bool skipSpace();
    void close();

    const char* begin_;
    const char* p_;
    const char* end_;
    bool unsupported_ = false;
    bool atEnd_ = false;
    bool started_ = false;  // the root element began
    bool finished_ = false; // and ended
    bool pendingEnd_ = false;
    QXmlStreamReader::TokenType token_ = QXmlStreamReader::NoToken;
    QLatin1StringView name_;
    std::vector<Attribute> attributes_;
    std::vector<Open> open_;
    std::vector<QLatin1StringView> prefixes_;
};

} // namespace tolvi

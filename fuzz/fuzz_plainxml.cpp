// The fast sheet-XML reader against QXmlStreamReader: whatever it reads
// itself it must read as Qt does, and it must give up wherever Qt finds a
// fault.

#include "FuzzText.h"
#include "import/PlainXmlReader.h"

#include <QStringList>
#include <iterator>

namespace {

QString qtAttribute(const QXmlStreamReader& xml, QLatin1StringView name) {
    const QXmlStreamAttributes attributes = xml.attributes();
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == name)
            return a.value().toString();
    return {};
}

QString plainAttribute(const tolvi::PlainXmlReader& xml, QLatin1StringView name) {
    return xml.attribute(name);
}

// As the .xlsx reader walks a part: <v> text alone, <t> with its children,
// <f> skipped.
template <typename Xml, typename Attribute> QStringList walk(Xml& xml, Attribute attribute) {
    QStringList seen;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            seen.append(QLatin1Char('/') + xml.name().toString());
            continue;
        }
        if (!xml.isStartElement())
            continue;
        QString line = QLatin1Char('<') + xml.name().toString();
        for (const char* name : {"r", "t", "s", "space"})
            line += QLatin1Char(' ') + attribute(xml, QLatin1StringView(name));
        seen.append(line);
        if (xml.name() == QLatin1String("v"))
            seen.append(xml.readElementText());
        else if (xml.name() == QLatin1String("t"))
            seen.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        else if (xml.name() == QLatin1String("f"))
            xml.skipCurrentElement();
    }
    return seen;
}

// Mostly well-formed XML built from the input's bytes as choices, so that
// the reader's own reading is reached and not only its giving up.
QByteArray built(const uint8_t* data, size_t size) {
    static const char* const names[] = {"row", "c", "v", "t", "is", "f", "si", "r", "rPh", "x:c"};
    static const char* const attributes[] = {
        " r=\"A1\"",     " t=\"s\"",   " s='2'",  " r=\"\t3\r\n\"", " xml:space=\"preserve\"",
        " t=\"&#10;x\"", " x:r=\"1\"", " r=\"1\""};
    static const char* const texts[] = {"12.5",     " 3581 ",    "&amp;&lt;&gt;&quot;&apos;",
                                        "&#20013;", "a\r\nb\rc", "广东省",
                                        "]]",       "&#x1F600;", "\t",
                                        "&#13;"};
    QByteArray out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root xmlns:x=\"u\">");
    QList<const char*> open;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        switch (b % 4) {
        case 0: {
            const char* name = names[(b / 4) % std::size(names)];
            out += QByteArray("<") + name;
            if (i + 1 < size)
                out += attributes[data[++i] % std::size(attributes)];
            if (b & 0x80) {
                out += "/>";
            } else {
                out += '>';
                open.append(name);
            }
            break;
        }
        case 1:
            if (!open.isEmpty())
                out += QByteArray("</") + open.takeLast() + '>';
            break;
        case 2:
            out += texts[(b / 4) % std::size(texts)];
            break;
        default:
            out += char(b / 4 + 0x20); // a raw byte, now and then a fault
            break;
        }
    }
    while (!open.isEmpty())
        out += QByteArray("</") + open.takeLast() + '>';
    return out + "</root>";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // An odd first byte builds the XML; an even one gives the bytes as they are.
    const QByteArray bytes =
        data[0] % 2 ? built(data + 1, size - 1) : tolvi::fuzz::bytesOf(data + 1, size - 1);
    QXmlStreamReader qt(bytes);
    const QStringList expected = walk(qt, qtAttribute);
    tolvi::PlainXmlReader plain(bytes);
    const QStringList seen = walk(plain, plainAttribute);
    if (!plain.unsupported() && (qt.hasError() || seen != expected))
        __builtin_trap();
    return 0;
}

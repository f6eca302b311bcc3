#include "report/TextBlock.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>
#include <algorithm>
#include <mutex>

namespace tolvi::report {
namespace {

// Room given to measurements that land on a box's edge to the last bit.
constexpr double kEps = 1e-3; // text units

// How far glyphs of the font reach below their baseline, in text units. A
// line counts as whole when its glyphs are: the line box of a CJK font (a
// quarter em taller than the 宋体 the reports were drawn for) may overhang a
// box that shows every glyph of it.
double inkBelow(const QFont& font) {
    static std::mutex mutex;
    static QHash<QString, double> known;
    const QString key = font.key() + QLatin1Char('/') + QString::number(font.pointSizeF());
    const std::lock_guard<std::mutex> lock(mutex);
    const auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    // An ideograph, Latin descenders, full-width brackets.
    const QRectF r = QFontMetricsF(font).tightBoundingRect(QStringLiteral("国gjy（）|"));
    const double below = std::max(0.0, r.bottom());
    known.insert(key, below);
    return below;
}

// The characters of a laid-out line that end within width.
int columnsWithin(const QTextLine& line, double width) {
    int n = line.xToCursor(width, QTextLine::CursorBetweenCharacters) - line.textStart();
    n = std::clamp(n, 0, line.textLength());
    while (n > 0 && line.cursorToX(line.textStart() + n) > width + kEps)
        --n;
    return n;
}

// cutAtWidth: a one-line label in a fixed box keeps only the characters
// that fit whole in its width.
void layoutParagraph(const QString& paragraph, const QFont& font, double width, bool wrap,
                     bool cutAtWidth, double& y, TextBlock& block) {
    auto shared = std::make_shared<QTextLayout>(paragraph, font);
    QTextLayout& layout = *shared;
    const int index = static_cast<int>(block.paragraphs.size());
    // Keep the shaped glyphs after endLayout: painting draws from them.
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        if (wrap) {
            line.setLineWidth(width);
        } else {
            line.setNumColumns(paragraph.size());
            if (cutAtWidth && line.naturalTextWidth() > width + kEps) {
                block.cut = true;
                const int n = columnsWithin(line, width);
                layout.endLayout();
                if (n > 0)
                    layoutParagraph(paragraph.left(n), font, width, false, false, y, block);
                return;
            }
        }
        TextBlockLine l;
        l.paragraph = index;
        l.line = line.lineNumber();
        l.text = paragraph.mid(line.textStart(), line.textLength());
        while (!l.text.isEmpty() && l.text.back().isSpace())
            l.text.chop(1);
        l.width = line.naturalTextWidth();
        l.height = line.height();
        l.top = y;
        l.baseline = y + line.ascent();
        y += line.height();
        block.lines.push_back(l);
    }
    layout.endLayout();
    block.paragraphs.push_back(std::move(shared));
}

double alignedOffset(HAlign a, double room) {
    switch (a) {
    case HAlign::Left:
        break;
    case HAlign::Center:
        return room / 2;
    case HAlign::Right:
        return room;
    }
    return 0;
}

} // namespace

bool TextBlock::fitsBox() const {
    // Slanted glyphs may reach past their advance, so they keep the clip.
    if (font.italic())
        return false;
    const double w = boxMm.width() * kTextUnitsPerMm + kEps;
    const double h = boxMm.height() * kTextUnitsPerMm + kEps;
    return std::all_of(lines.begin(), lines.end(), [w, h](const TextBlockLine& l) {
        return l.x >= -kEps && l.x + l.width <= w && l.top >= 0 && l.top + l.height <= h;
    });
}

TextBlock layoutText(const ReportItem& item, const QString& text, double mmPerPx) {
    TextBlock block;
    block.font = layoutFont(item.font());
    block.boxMm = QRectF(item.x() * mmPerPx, item.y() * mmPerPx, item.width() * mmPerPx,
                         item.height() * mmPerPx);
    const double boxW = block.boxMm.width() * kTextUnitsPerMm;
    const double boxH = block.boxMm.height() * kTextUnitsPerMm;
    const bool grows = item.autoSize() && !item.isRichText();
    const bool wrap = !grows && (item.wordWrap() || item.isRichText());

    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!item.isRichText() && !grows && !wrap)
        t.replace(QLatin1Char('\n'), QLatin1Char(' ')); // a plain label is one line
    double y = 0;
    const bool cutAtWidth = !grows && !wrap;
    for (const QString& paragraph : t.split(QLatin1Char('\n')))
        layoutParagraph(paragraph, block.font, boxW, wrap, cutAtWidth, y, block);

    if (grows) {
        double w = 0;
        for (const auto& l : block.lines)
            w = std::max(w, l.width);
        const double wMm = w / kTextUnitsPerMm;
        const double x =
            block.boxMm.x() + alignedOffset(item.alignment(), block.boxMm.width() - wMm);
        block.boxMm =
            QRectF(x, block.boxMm.y(), wMm, std::max(block.boxMm.height(), y / kTextUnitsPerMm));
        block.clip = false;
    } else {
        // A fixed box shows only the lines that fit in it whole.
        const double below = inkBelow(block.font);
        const auto outside = [&](const TextBlockLine& l) {
            const bool out = l.baseline + below > boxH + kEps || l.width > boxW + kEps;
            if (out && !l.text.isEmpty())
                block.cut = true;
            return out;
        };
        block.lines.erase(std::remove_if(block.lines.begin(), block.lines.end(), outside),
                          block.lines.end());
    }
    const double width = block.boxMm.width() * kTextUnitsPerMm;
    for (auto& l : block.lines)
        l.x = alignedOffset(item.alignment(), width - l.width);
    return block;
}

} // namespace tolvi::report

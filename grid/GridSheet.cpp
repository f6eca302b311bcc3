/*
 * Lays out a grid's dataset as spreadsheet cells for any CellSink. Rows run in this order: a title
 * row, an optional date row, an operator and time row, one caption row per '|' level, one row per
 * record, then the footer texts. sheetRowCount counts the same rows, so fitsXlsSheet can check the
 * .xls limits before anything is written. sheetFieldOrder fixes each field's sheet column, and
 * record cells and captions both use it, so each caption stays over its own data. writeGridSheet
 * wraps these cells in a BiffWriter's file begin and end.
 */
#include "grid/GridSheet.h"

#include "grid/BiffWriter.h"

#include <QStringList>

namespace tolvi::grid {
namespace {

// A hidden column keeps its sheet column with blank cells but gets no caption. titleLevels and
// writeGridCells both test it, so the row count matches the rows written.
const QString kHiddenMark = QStringLiteral("*****");

bool hiddenColumn(const GridColumn& c) {
    return !c.visible || c.caption().contains(kHiddenMark);
}

enum class Cell { Blank, Text, EmptyText, Integer, Number };

// A null or invalid value is blank whatever the kind. A declared kind decides the cell type, and
// only Auto falls back to the value's own type.
Cell cellFor(const QVariant& value, FieldKind kind) {
    if (value.isNull() || !value.isValid())
        return Cell::Blank;
    switch (kind) {
    case FieldKind::Memo:
        // An address is what a shipment list is for; a blob stays empty.
        return value.typeId() == QMetaType::QByteArray ? Cell::EmptyText : Cell::Text;
    case FieldKind::Integer:
        return Cell::Integer;
    case FieldKind::Float:
        return Cell::Number;
    case FieldKind::Text:
        return Cell::Text;
    case FieldKind::Auto:
        break;
    }
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return Cell::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Cell::Number;
    case QMetaType::QByteArray:
        return Cell::EmptyText; // a blob
    default:
        return Cell::Text;
    }
}

QString valueText(const QVariant& value) {
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace

QList<int> sheetFieldOrder(const SheetSource& source) {
    QList<int> order;
    if (!source.dataset)
        return order;
    // A field named by two columns gets one sheet column; unknown names are skipped. For columns
    // b, a, b over fields a, b, c the order is [1, 0, 2].
    QList<bool> taken(source.dataset->fieldNames().size(), false);
    for (const GridColumn& c : source.columns) {
        const int f = source.dataset->fieldIndex(c.fieldName);
        if (f >= 0 && !taken.at(f)) {
            taken[f] = true;
            order.append(f);
        }
    }
    for (int f = 0; f < taken.size(); ++f)
        if (!taken.at(f))
            order.append(f);
    return order;
}

namespace {

int titleLevels(const SheetSource& source) {
    int levels = 0;
    for (const GridColumn& c : source.columns)
        if (source.dataset->fieldIndex(c.fieldName) >= 0 && !hiddenColumn(c))
            levels = std::max(levels, int(c.caption().split(QLatin1Char('|')).size()));
    return levels;
}

bool hasDateRow(const SheetSource& source) {
    return !source.beginDate.isEmpty() || !source.endDate.isEmpty();
}

} // namespace

int sheetRowCount(const SheetSource& source) {
    if (!source.dataset)
        return 0;
    // Dates set, two caption levels and 100 records give 2 + 1 + 2 + 100 + 1 = 106 rows.
    return 2 + (hasDateRow(source) ? 1 : 0) + titleLevels(source) + source.dataset->recordCount() +
           1;
}

int sheetColumnCount(const SheetSource& source) {
    return int(sheetFieldOrder(source).size());
}

bool fitsXlsSheet(const SheetSource& source) {
    return sheetRowCount(source) <= kXlsMaxRows && sheetColumnCount(source) <= kXlsMaxColumns;
}

bool writeGridSheet(QIODevice* device, const SheetSource& source,
                    const std::function<void(int)>& progress) {
    // A sheet too large for .xls is refused before a single record is written.
    if (!source.dataset || !fitsXlsSheet(source))
        return false;
    BiffWriter w(device);
    w.beginOfFile();
    writeGridCells(w, source, progress);
    w.endOfFile();
    return w.ok();
}

bool writeGridCells(CellSink& w, const SheetSource& source,
                    const std::function<void(int)>& progress) {
    const db::Dataset* ds = source.dataset;
    if (!ds)
        return false;
    const QStringList names = ds->fieldNames();
    const QList<int> order = sheetFieldOrder(source);

    // Per field: hidden (blank cells) and how its values are written.
    QList<bool> hidden(names.size(), false);
    QList<FieldKind> kinds(names.size(), FieldKind::Auto);
    QList<int> sheetColumn(names.size(), -1);
    // Because sheetFieldOrder lists every field once, every entry of sheetColumn is set here.
    for (int i = 0; i < order.size(); ++i)
        sheetColumn[order.at(i)] = i;
    // Field names are lower-cased to match the fieldKinds keys.
    for (int f = 0; f < names.size(); ++f)
        kinds[f] = source.fieldKinds.value(names.at(f).toLower(), FieldKind::Auto);
    // Each visible title goes over its own field's cells, so a hidden column
    // in the middle does not shift the titles against the data.
    struct Titled {
        int sheetColumn;
        const GridColumn* column;
    };
    QList<Titled> titled;
    int levels = 0;
    for (const GridColumn& c : source.columns) {
        const int f = ds->fieldIndex(c.fieldName);
        if (f < 0)
            continue;
        if (hiddenColumn(c)) {
            hidden[f] = true;
            continue;
        }
        titled.append({sheetColumn.at(f), &c});
        levels = std::max(levels, int(c.caption().split(QLatin1Char('|')).size()));
    }

    const bool dates = hasDateRow(source);
    const int records = ds->recordCount();

    // The title, begin date, end date, operator and time cells sit at fixed columns 0, 3 and 5.
    w.text(0, 3, source.title);
    int row = 1;
    if (dates) {
        w.text(row, 0, source.beginDate);
        w.text(row, 5, source.endDate);
        ++row;
    }
    // The time comes from source.now, so the caller fixes the moment shown.
    w.text(row, 0, QStringLiteral("制表人：") + source.operatorName);
    w.text(row, 5,
           QStringLiteral("制表时间：") +
               source.now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    ++row;

    for (int level = 0; level < levels; ++level) {
        for (const Titled& t : titled) {
            const QStringList parts = t.column->caption().split(QLatin1Char('|'));
            // A title with fewer levels repeats its last part below.
            w.text(row + level, t.sheetColumn, parts.at(std::min(level, int(parts.size()) - 1)));
        }
    }
    row += levels;

    // Once the sink fails, no further records are written; row advances together with r.
    for (int r = 0; r < records && w.ok(); ++r, ++row) {
        for (int i = 0; i < order.size(); ++i) {
            const int f = order.at(i);
            const QVariant v = ds->value(r, f);
            // A hidden field's cells are blank whatever their values.
            const Cell cell = hidden.at(f) ? Cell::Blank : cellFor(v, kinds.at(f));
            switch (cell) {
            case Cell::Blank:
                w.blank(row, i);
                break;
            case Cell::EmptyText:
                w.text(row, i, QString());
                break;
            case Cell::Integer: {
                bool ok = false;
                const qlonglong n = v.toLongLong(&ok);
                bool real = false;
                const double d = v.toDouble(&real);
                // An integer cell is written as an integer only when its integer reading equals
                // its double reading, or no double reading exists. A value that reads only as a
                // double keeps its fraction as a number. Text such as "abc" reads as neither and
                // is written as text.
                if (ok && (!real || double(n) == d))
                    w.integer(row, i, n);
                else if (real)
                    w.number(row, i, d);
                else
                    w.text(row, i, valueText(v));
                break;
            }
            case Cell::Number: {
                bool ok = false;
                const double d = v.toDouble(&ok);
                if (ok)
                    w.number(row, i, d);
                else
                    w.text(row, i, valueText(v));
                break;
            }
            case Cell::Text:
                w.text(row, i, valueText(v));
                break;
            }
        }
        if (progress)
            progress(r + 1);
    }

    // The footer row lies just below the last record. Only fixed footer texts are written; columns
    // with footerSum get no cell.
    for (const Titled& t : titled)
        if (!t.column->footerSum && !t.column->footerText.isEmpty())
            w.text(row, t.sheetColumn, t.column->footerText);
    return w.ok();
}

} // namespace tolvi::grid

#pragma once
// The worksheet the export engine writes for a grid: title, operator line,
// one title row per title level, one row per record, the footer texts. The same
// cells go to an .xls record stream or, for longer lists, an .xlsx sheet.

#include "data/db/Dataset.h"
#include "grid/GridColumn.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <functional>

class QIODevice;

namespace tolvi::grid {

struct SheetSource {
    QList<GridColumn> columns;
    const db::Dataset* dataset = nullptr;
    QHash<QString, FieldKind> fieldKinds; // by lower-case field name
    QString title;
    QString operatorName;
    QString beginDate;
    QString endDate;
    QDateTime now;
};

// The sheet's column of each dataset field: the grid's columns' fields in
// column order, then the dataset's other fields in their order.
QList<int> sheetFieldOrder(const SheetSource& source);

class CellSink;

// The rows and columns an .xls sheet holds.
constexpr int kXlsMaxRows = 65536;
constexpr int kXlsMaxColumns = 256;

// The sheet's size: heading rows, one row per record, the footer row.
int sheetRowCount(const SheetSource& source);
int sheetColumnCount(const SheetSource& source);
bool fitsXlsSheet(const SheetSource& source);

// Writes every cell of the sheet. progress(n) is called after n records.
// Returns sink.ok() at the end; it stops early once the sink failed.
bool writeGridCells(CellSink& sink, const SheetSource& source,
                    const std::function<void(int)>& progress = {});

// Writes the whole .xls record stream. Returns false when the device failed
// or the sheet does not fit an .xls sheet (fitsXlsSheet).
bool writeGridSheet(QIODevice* device, const SheetSource& source,
                    const std::function<void(int)>& progress = {});

} // namespace tolvi::grid

#pragma once
// Where an exported sheet's cells go: the .xls record stream or an .xlsx sheet.

#include <QString>
#include <QtGlobal>

namespace tolvi::grid {

class CellSink {
public:
    virtual ~CellSink() = default;
    virtual void text(int row, int column, const QString& value) = 0;
    virtual void number(int row, int column, double value) = 0;
    virtual void integer(int row, int column, qint64 value) = 0;
    virtual void blank(int row, int column) = 0;
    // False once a write failed.
    virtual bool ok() const = 0;
};

} // namespace tolvi::grid

#pragma once
// Reads an exported workbook back with python3-xlrd, a reader that is not
// ours, opened without an encoding override: the file alone must tell it how
// its texts are encoded.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace tolvi::test {

struct XlrdSheet {
    QString error; // empty when the file was read
    int rows = 0;
    QJsonObject cells; // "row" -> array of the row's values
    QString text(int row, int column) const {
        return cells.value(QString::number(row)).toArray().at(column).toVariant().toString();
    }
    double number(int row, int column) const {
        return cells.value(QString::number(row)).toArray().at(column).toDouble();
    }
};

// The values of the given rows (all rows when none are given).
inline XlrdSheet readWithXlrd(const QString& path, const QList<int>& rows = {}) {
    static const char* script = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], logfile=sys.stderr)
sheet = book.sheet_by_index(0)
wanted = [int(r) for r in sys.argv[2:]] or range(sheet.nrows)
cells = {str(r): sheet.row_values(r) for r in wanted if r < sheet.nrows}
json.dump({"rows": sheet.nrows, "cells": cells}, sys.stdout)
)";
    QStringList args{QStringLiteral("-c"), QString::fromLatin1(script), path};
    for (int r : rows)
        args << QString::number(r);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), args);
    XlrdSheet sheet;
    if (!python.waitForFinished(300000) || python.exitCode() != 0) {
        sheet.error = QStringLiteral("python3-xlrd could not read the file: ") +
                      python.errorString() + QString::fromUtf8(python.readAllStandardError());
        return sheet;
    }
    const QJsonObject out = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    sheet.rows = out.value(QStringLiteral("rows")).toInt();
    sheet.cells = out.value(QStringLiteral("cells")).toObject();
    return sheet;
}

} // namespace tolvi::test

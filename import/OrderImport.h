#pragma once
// Copying the shop's orders into `data` without widgets: the sheet read and
// checked once, the orders already stored counted, and one INSERT … SELECT
// over exactly the rows read that stores every row or none.

#include "data/db/Connection.h"

#include <QString>

namespace tolvi {

class OrderImport {
public:
    // connection: open on the database the orders go into.
    OrderImport(db::Connection& connection, QString workbook);
    ~OrderImport();
    OrderImport(const OrderImport&) = delete;
    OrderImport& operator=(const OrderImport&) = delete;

    // Reads the sheet "brimvale" of the workbook and checks it: the fault
    // (a missing column, a value that cannot be stored), or an empty text.
    // Throws DbError when the file or the sheet cannot be read.
    QString readSheet();
    qsizetype orderCount() const { return qsizetype(sheet_.rows.size()); }
    // How many orders read have a non-empty order number already in data.
    // Throws DbError.
    qsizetype countAlreadyImported() const;
    // Stores the orders read, leaving out those counted above when
    // skipImported; returns how many were stored. Throws DbError, and then
    // nothing is stored.
    int store(bool skipImported);

private:
    db::Connection& connection_;
    QString workbook_;
    db::ExternalTable sheet_;
};

} // namespace tolvi

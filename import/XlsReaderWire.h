#pragma once
// The messages between the .xls reader process and the import: the reader's
// questions about columns, and its answer, a table or an error message.

#include "data/db/Connection.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tolvi::xlswire {

// The first byte of every message the reader writes.
enum Kind : char { kTable = 0, kError = 1, kQuestion = 2 };

QByteArray tableMessage(const db::ExternalTable& table);
QByteArray errorMessage(const QString& message);
// Whether the column is wanted; the import answers with one byte, 1 or 0.
QByteArray questionMessage(int column, const QString& title);

struct Question {
    int column = 0;
    QString title;
};

// The question at the front of buffer, taken off it; nothing while the
// buffer holds only part of one or starts with another message.
std::optional<Question> takeQuestion(QByteArray* buffer);

struct Result {
    bool wellFormed = false;
    bool isError = false;
    QString error;
    db::ExternalTable table;
};

// The reader's last message, all of its bytes; every length is checked
// against what arrived.
Result readResult(const QByteArray& bytes);

} // namespace tolvi::xlswire

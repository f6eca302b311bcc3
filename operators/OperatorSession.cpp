/*
 * Holds the current login: the operator's name, whether the operator is logged in, the id of the
 * login's row and whether rights are restricted. setRestricted emits restrictedChanged only when
 * the value really changes. writeSessionRow inserts the row into rz and takes the largest id back
 * as the session's id.
 */
#include "operators/OperatorSession.h"

#include "data/Mylib.h"
#include "data/Schema.h"
#include "data/db/Dataset.h"

#include <QDateTime>

namespace tolvi {

bool OperatorSession::isSuperAdministrator() const {
    return userName == kSuperAdministrator;
}

// Setting the same value again neither changes anything nor emits a signal.
void OperatorSession::setRestricted(bool restricted) {
    if (restricted_ == restricted)
        return;
    restricted_ = restricted;
    Q_EMIT restrictedChanged(restricted);
}

int writeSessionRow(OperatorSession& session, db::Dataset* runner) {
    execQuery(runner, QStringLiteral("Insert into rz (username,btime) values ('") +
                          sqlText(session.userName) + QStringLiteral("'") + QStringLiteral(",'") +
                          sessionTimeText() + QStringLiteral("')"));
    // The largest id in rz, read right after the insert, is taken as this login's row.
    openQuery(runner, QStringLiteral("select max(id) as maxid from rz"));
    session.sessionId = static_cast<int>(runner->fieldByName(QStringLiteral("maxid")).asInteger());
    return session.sessionId;
}

// At 00:00:00 only the date is written; at 09:05:00 the text also gets " 09:05:00".
QString sessionTimeText() {
    const QDateTime now = QDateTime::currentDateTime();
    const QTime t = now.time();
    QString text = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    if (t.hour() != 0 || t.minute() != 0 || t.second() != 0)
        text += QLatin1Char(' ') + t.toString(QStringLiteral("hh:mm:ss"));
    return text;
}

} // namespace tolvi

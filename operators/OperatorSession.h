#pragma once
// The current login and its rights, owned by the main window and handed to
// the windows that need them.

#include <QObject>
#include <QString>

namespace tolvi {

// Also the one rights mechanism: windows built at any time ask isRestricted()
// when they are built and follow restrictedChanged() afterwards.
class OperatorSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString userName; // as typed or chosen in the login, not trimmed
    bool loggedIn = false;
    int sessionId = 0; // id of this login's row in rz; 0 until written
    bool isSuperAdministrator() const;

    bool isRestricted() const { return restricted_; }
    void setRestricted(bool restricted);

Q_SIGNALS:
    void restrictedChanged(bool restricted);

private:
    bool restricted_ = false;
};

namespace db {
class Dataset;
}
// Writes a login row for session's operator into rz (the login log)
// through runner and returns its id, which becomes the session's id.
int writeSessionRow(OperatorSession& session, db::Dataset* runner);

// Text of the local date and time as the login log stores it: yyyy-mm-dd,
// then a blank and hh:mm:ss unless the time is exactly midnight.
QString sessionTimeText();

} // namespace tolvi

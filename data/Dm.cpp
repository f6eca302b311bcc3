#include "data/Dm.h"

#include "data/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

namespace tolvi {
namespace {

// SQLite opens a write-protected file for reading without a word; every save
// would then fail one by one. Better to say so once, before any window shows.
void refuseReadOnlyFile(db::Connection& c) {
    if (sqlite3_db_readonly(c.handle(), "main") != 1)
        return;
    const QString path = QDir::toNativeSeparators(c.path());
    c.close();
    throw db::DbError(
        QStringLiteral("数据库文件“%1”是只读的，无法保存数据。请去掉文件的只读属性或检查文件权限。")
            .arg(path));
}

// Every save writes a journal beside data.mdb; in a folder that refuses new
// files each save fails with "unable to open database file". A change that is
// rolled back at once touches the journal but leaves data.mdb as it was.
void refuseReadOnlyFolder(db::Connection& c) {
    sqlite3* h = c.handle();
    int rc = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(h, "CREATE TABLE tolvi_write_probe(x)", nullptr, nullptr, nullptr);
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    const int primary = rc & 0xff;
    const bool folderRefuses =
        primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM;
    // Other failures (a full disk) are reported by the save they stop.
    if (!folderRefuses && primary != SQLITE_BUSY && primary != SQLITE_LOCKED)
        return;
    const QString why = QString::fromUtf8(sqlite3_errmsg(h));
    const QString path = QDir::toNativeSeparators(c.path());
    const QString folder = QDir::toNativeSeparators(QFileInfo(c.path()).absolutePath());
    c.close();
    if (folderRefuses)
        throw db::DbError(QStringLiteral("数据库文件“%1”所在的文件夹“%2”是只读的，程序无法在其中"
                                         "写入临时文件，无法保存数据。请把程序和 data.mdb "
                                         "放到可以写入的文件夹中，或检查文件夹的权限。")
                              .arg(path, folder));
    throw db::DbError(QStringLiteral("无法写入数据库文件“%1”：%2").arg(path, why));
}

void refuseUnwritable(db::Connection& c) {
    refuseReadOnlyFile(c);
    refuseReadOnlyFolder(c);
}
} // namespace

Tdmfm::Tdmfm(const QString& connectionString, QObject* parent)
    : QObject(parent), connectionString_(connectionString) {
    ADOConnection1 = new db::Connection(this);
    ADOConnection1->open(connectionString);
    refuseUnwritable(*ADOConnection1);
    const QStringList missing = missingTables(*ADOConnection1);
    if (!missing.isEmpty()) {
        const QString path = ADOConnection1->path();
        ADOConnection1->close();
        throw db::DbError(QStringLiteral("“%1”不是本程序的数据库文件（缺少数据表：%2）。")
                              .arg(path, missing.join(QStringLiteral("、"))));
    }
    upgradeSchema(*ADOConnection1);
    auto make = [this](const QString& sql) {
        auto* d = new db::Dataset(ADOConnection1, this);
        if (!sql.isEmpty())
            d->setSql(sql);
        return d;
    };
    ADOQuery15 = make(QStringLiteral("select * from data"));
    ADOTable5 = make({});
    ADOTable5->setTableName(QStringLiteral("data"), true);
    ADOQuery7 = make(QStringLiteral("select * from post"));
    ADOTable6 = make({});
    ADOTable6->setTableName(QStringLiteral("post"));
    ADOQuery1 = make(QStringLiteral("select * from data1"));
    ADOTable2 = make({});
    ADOTable2->setTableName(QStringLiteral("data1"), true);
    ADOQuery13 = make(QStringLiteral("SELECT * from data1"));
    ADOQuery12 = make({});
}

Tdmfm::~Tdmfm() = default;

void Tdmfm::reopen() {
    ADOConnection1->open(connectionString_);
    refuseUnwritable(*ADOConnection1);
    upgradeSchema(*ADOConnection1);
}

} // namespace tolvi

// A data.mdb made before the waybill number gains its column when the data
// module opens it, with every stored value kept.
#include "data/Dm.h"
#include "data/Schema.h"
#include "data/db/Connection.h"
#include "support/TestEnv.h"

#include <QTest>

using namespace tolvi;

namespace {

QStringList columnsOfData(db::Connection& c) {
    QStringList names;
    for (const auto& row : c.selectBound(QStringLiteral("PRAGMA table_info(data)"), {}).rows)
        names.append(row.values.at(1).toString());
    return names;
}

// Every row of data as text, column by column, in rowid order.
QStringList dump(db::Connection& c, const QStringList& columns) {
    // Each name is put in double quotes so that digit-only names such as 1 and 2 are read as
    // columns rather than as number literals in the SELECT list.
    QStringList quoted;
    for (const QString& name : columns)
        quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
    QStringList out;
    const auto rows = c.selectBound(
        QStringLiteral("SELECT %1 FROM data ORDER BY rowid").arg(quoted.join(',')), {});
    // Each cell is written as its type name and text. A value that kept its text but changed type,
    // such as a number turned into a string, still shows as a difference, and null gets its own
    // marker.
    for (const auto& row : rows.rows) {
        QStringList cells;
        for (const QVariant& v : row.values)
            cells.append(v.isNull() ? QStringLiteral("<null>")
                                    : QString::fromLatin1(v.typeName()) + ':' + v.toString());
        out.append(cells.join('|'));
    }
    return out;
}

} // namespace

class TestSchemaUpgrade : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newDatabaseHasTheWaybillColumn() {
        test::TestEnv env;
        db::Connection c;
        c.openFile(env.dataMdb(), kDatabasePassword);
        QCOMPARE(columnsOfData(c), schemaColumns(QStringLiteral("data")));
        // ydh has to be last: the column is appended after all the old ones.
        QCOMPARE(columnsOfData(c).last(), QStringLiteral("ydh"));
        // Stored numbers keep their leading zeros and letters: a text column.
        c.exec(QStringLiteral("insert into data (a, ydh) values ('甲', '0012345678')"));
        QCOMPARE(c.select(QStringLiteral("select ydh from data")).rows.at(0).values.at(0),
                 QVariant(QStringLiteral("0012345678")));
    }

    void oldDatabaseGainsTheColumnAndKeepsItsRows() {
        test::TestEnv env;
        // Strips the file back to its older columns; the check below confirms that ydh is absent
        // before the upgrade runs.
        test::TestEnv::dropAddedColumns(env.dataMdb());
        QStringList before;
        QStringList oldColumns;
        {
            // This connection goes out of scope before the data module opens the same file.
            db::Connection c;
            c.openFile(env.dataMdb(), kDatabasePassword);
            oldColumns = columnsOfData(c);
            QVERIFY(!oldColumns.contains(QStringLiteral("ydh")));
            c.exec(QStringLiteral(
                "insert into data (a,b,c,d,g,h,i,j,k,z,[1],[2],[5],[7],day1) values "
                "('张三','13912345678','广州市天河区','申通快递','已打印','T恤','buyer','3581',"
                "'留言','备注',2,12.5,1,9,'2024-03-05 10:11:12')"));
            c.exec(QStringLiteral("insert into data (a) values ('李四')"));
            // The snapshot uses only the old column list, so the dumps after the upgrade compare
            // exactly the columns and values that existed before it.
            before = dump(c, oldColumns);
        }
        for (int round = 0; round < 2; ++round) { // a second opening finds it there
            // Building the data module opens the file. The first round must add ydh, and the
            // second must find it there without touching the rows again.
            Tdmfm dm(mainConnectionString());
            QCOMPARE(columnsOfData(*dm.ADOConnection1), schemaColumns(QStringLiteral("data")));
            QCOMPARE(dump(*dm.ADOConnection1, oldColumns), before);
            dm.ADOQuery15->setSql(QStringLiteral("select * from data"));
            dm.ADOQuery15->open();
            QCOMPARE(dm.ADOQuery15->recordCount(), 2);
            // The added column holds null for rows that existed before it.
            QVERIFY(dm.ADOQuery15->fieldByName(QStringLiteral("ydh")).isNull());
        }
    }
};

QTEST_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"

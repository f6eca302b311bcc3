// Jet statements against a real data.mdb: every statement the program runs
// gives the rows Jet would give, Jet's own operators mean what they mean in
// Jet, and what the translation does not know is refused by name.
#include "data/Schema.h"
#include "data/db/Connection.h"
#include "data/db/Dataset.h"
#include "support/TestEnv.h"

#include <QDate>
#include <QFile>
#include <QTest>
#include <memory>

using namespace tolvi;
using namespace tolvi::db;

namespace {

// Checks the SQL translation against a seeded data.mdb. initTestCase fills a master database once
// and installs a process-wide loader that serves orderSheet() for the workbook named in kImport.
// fixture() then gives every data row its own fresh copy, so statements that change data never
// leak into other rows. statements() either renders a select, or runs a change and renders
// "changed|check rows". refused() expects a DbError naming the offending token and proves nothing
// ran. The Dataset tests check which selects may be edited or deleted through, name-based writes,
// and sorting.
const char* const kOrderTitles[] = {"收货人姓名", "联系手机",   "收货地址",         "运送方式",
                                    "订单状态",   "宝贝总数量", "买家实际支付金额", "宝贝标题",
                                    "买家会员名", "订单编号",   "买家留言",         "订单付款时间"};

// Builds the in-memory workbook returned by the loader: one column per title in kOrderTitles, and
// two rows whose values follow that title order (name, phone, address, courier, status, count,
// paid, title, buyer, order number, message, paid time).
ExternalTable orderSheet() {
    ExternalTable t;
    for (const char* title : kOrderTitles)
        t.columns.append(QString::fromUtf8(title));
    // Order number T001 already sits in the fixture (张三), so the "skipping orders stored" import
    // drops this row and keeps only 钱七.
    t.rows.push_back({QStringLiteral("赵六"), QStringLiteral("13700000003"),
                      QStringLiteral("上海市"), QStringLiteral("快递"),
                      QStringLiteral("买家已付款"), 1.0, 9.9, QStringLiteral("书"),
                      QStringLiteral("b3"), QStringLiteral("T001"), QString(),
                      QStringLiteral("2024-05-01 10:00:00")});
    // The order number " T009 " keeps its blanks: the plain import stores it as " T009 ", while
    // the skip filter compares trim(订单编号) and so sees T009.
    t.rows.push_back({QStringLiteral("钱七"), QStringLiteral("13700000004"),
                      QStringLiteral("北京市"), QStringLiteral("快递"),
                      QStringLiteral("买家已付款"), 2.0, 19.8, QStringLiteral("笔"),
                      QStringLiteral("b4"), QStringLiteral(" T009 "), QStringLiteral("快点"),
                      QStringLiteral("2024-05-02 11:00:00")});
    return t;
}

// Rows as "v,v;v,v", NULL as "NULL"; width limits the columns shown (0: all).
QString render(const ResultSet& r, int width) {
    QStringList rows;
    for (const Row& row : r.rows) {
        QStringList cells;
        // For example, width 1 on "select * from data" shows only column a, and width 4 in "all
        // records" shows a, b, c and d.
        const int n = width > 0 ? std::min(width, int(row.values.size())) : row.values.size();
        for (int c = 0; c < n; ++c) {
            const QVariant& v = row.values.at(c);
            // NULL and empty text stay apart: the blank-name row renders as ",137,NULL,NULL", with
            // an empty first cell and NULL for c and d.
            cells.append(v.isNull() ? QStringLiteral("NULL") : Field({}, v).asString());
        }
        rows.append(cells.join(QLatin1Char(',')));
    }
    // No rows give the empty string, which is what "login, wrong password" expects.
    return rows.join(QLatin1Char(';'));
}

// INSERT...SELECT from a workbook in Jet's external-source syntax. 订单状态 feeds both g and z. The
// loader must receive the path with its inner "[12月]" brackets and the sheet name without the
// trailing $, or it throws.
const QString kImport = QStringLiteral(
    "INSERT INTO  data ([a], [b], [c], [d], [g], [1], [2],[h],[i],[j],[k],[day1],[z]) "
    "SELECT 收货人姓名,联系手机,收货地址,运送方式,订单状态,宝贝总数量,"
    "买家实际支付金额,宝贝标题,买家会员名,订单编号,买家留言,订单付款时间,订单状态 "
    "FROM [excel 8.0;database=C:\\订单[12月].xls].[brimvale$]");
// Starts with a blank because it is appended straight after a SET clause. In the fixture only the
// blank-name row has g NULL, so updates using it change exactly 1 row.
const QString kNotCleaned = QStringLiteral(" where g is null or g not in ('已打印','未打印')");

} // namespace

// Each _data slot feeds the slot of the same name one row at a time, and each row opens its own
// fixture copy.
class TestJetSql : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void statements_data();
    void statements();
    void refused_data();
    void refused();
    void editability_data();
    void editability();
    void editsWriteAndReadBackByColumnName();
    void computedColumnsCannotBeSet();
    void emptySortRestoresStatementOrder();

private:
    // A fresh copy of the fixture database, opened.
    std::unique_ptr<Connection> fixture();
    // Owns the temporary environment; dataMdb() and path() come from it, and it is reset only in
    // cleanupTestCase.
    std::unique_ptr<test::TestEnv> env_;
    // The seeded database. After initTestCase it is only copied, never opened again.
    QString master_;
    // Numbers the copies (copy1.mdb, copy2.mdb, ...) so no two fixture() calls aim at the same
    // file.
    int copies_ = 0;
};

// Seeds the master. The rows expect 超级管理员 with password 888 ahead of 店员 in userdb, although only
// 店员 is inserted here, so that user is already in the database when this runs.
void TestJetSql::initTestCase() {
    env_ = std::make_unique<test::TestEnv>();
    master_ = env_->dataMdb();
    Connection c;
    c.openFile(master_, kDatabasePassword);
    // Binds values by position. An empty QVariant, as for 李四's k or 梨's g and z, is read back as
    // NULL by the later rows (Nz, &, the customer-number filter).
    const auto put = [&](const char* sql, const QList<QVariant>& values) {
        c.execBound(QString::fromUtf8(sql), values);
    };
    // The numeric column names are double-quoted here. The statement rows reach the same columns
    // as [1], [2], [5] and so on.
    const char* const data =
        "insert into data (a,b,c,d,g,i,j,k,\"1\",\"2\",\"5\",\"6\",\"7\",\"8\","
        "day1) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    put(data, {"张三", "13800000001", "浙江省 杭州市", "申通快递", "未打印", "buyer1", "T001",
               "留言 join 我", 2, 12.5, 1, 10, 3, 30, "2024-03-05"});
    put(data, {"李四",
               "13900000002",
               "广东省 广州市",
               "圆通速递",
               "已打印",
               "buyer2",
               "T002",
               {},
               1,
               7,
               2,
               20,
               0,
               0,
               "2024-11-09 10:00:00"});
    // The third row has a blank name, b='137' and everything else NULL. [a]<>'' drops it, and
    // kNotCleaned updates only it.
    put("insert into data (a,b) values ('','137')", {});
    // Only 张三 gets a waybill number, which "waybill number column" finds with like '%F12%'.
    put("update data set ydh='SF123' where a='张三'", {});
    const char* const sale = "insert into data1 (a,b,c,d,e,g,z,\"3\",\"4\",a5,day1) values "
                             "(?,?,?,?,?,?,?,?,?,?,?)";
    // Sale rows: 苹果 in March and 香蕉 in November 2024, both with [3]>0.
    put(sale, {"苹果", "红", "A1", "水果", "pg", "王客户", "K01", 2, 6, 2, "2024-03-05"});
    put(sale, {"香蕉", "黄", "B2", "水果", "xj", "李客户", "K02", 1, 4, 1.5, "2024-11-09"});
    // 梨 is dated 2023 with [3]=0 and NULL g and z, so year, [3]>0 and customer filters all drop
    // it.
    put(sale, {"梨", "青", "C3", "水果", "l", {}, {}, 0, 0, 0, "2023-12-31"});
    put("insert into post values ('寄件人','13900000000','杭州','申通快递')", {});
    // The log gets id 1 here, so "session row" inserts id 2 and "session end" updates id 1.
    put("insert into rz (username,btime) values ('店员','2024-05-06 08:00:00')", {});
    put("insert into userdb values ('店员','123')", {});
    // The master is closed here and only ever copied afterwards by fixture().
    c.close();
    // Static, so it stays installed for every test until cleanupTestCase clears it. Any other path
    // or sheet throws DbError instead of returning data. The ColumnFilter is ignored.
    Connection::setExternalTableLoader(
        [](const QString& path, const QString& sheet, const ColumnFilter&) {
            if (path != QStringLiteral("C:\\订单[12月].xls") || sheet != QStringLiteral("brimvale"))
                throw DbError(QStringLiteral("unexpected workbook ") + path + sheet);
            return orderSheet();
        });
}

void TestJetSql::cleanupTestCase() {
    // Clears the static loader so no later code sees this test's workbook.
    Connection::setExternalTableLoader({});
    env_.reset();
}

std::unique_ptr<Connection> TestJetSql::fixture() {
    // QFile::copy fails if the target exists, so the counter keeps names unique. A failed copy
    // stops the whole run through qFatal.
    const QString copy = env_->path(QStringLiteral("copy%1.mdb").arg(++copies_));
    if (!QFile::copy(master_, copy))
        qFatal("cannot copy the fixture");
    auto c = std::make_unique<Connection>();
    c->openFile(copy, kDatabasePassword);
    return c;
}

// A select's rows; for other statements "changed|rows of check".
void TestJetSql::statements_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("expected");
    // Same yyyy-MM-dd form that the Date() rows are expected to render and store.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Three rows at width 4. The last one is the blank-name row: empty a, b 137, NULL c and d.
    const QString all = QStringLiteral("张三,13800000001,浙江省 杭州市,申通快递;"
                                       "李四,13900000002,广东省 广州市,圆通速递;,137,NULL,NULL");

    // The shipment list, its quick query and the courier box.
    QTest::newRow("all records") << "select * from data" << 4 << "" << all;
    QTest::newRow("quick query base") << "select * from data where [a]<>''" << 1 << ""
                                      << "张三;李四";
    QTest::newRow("quick query example")
        << "select * from data where [a]<>'' and d like '%申通%' and a like '%张%'" << 1 << ""
        << "张三";
    QTest::newRow("quick query, every box")
        << "select * from data where [a]<>'' and d like '%申通%' and a like '%张%' and c like "
           "'%杭州%' and j like '%T00%' and i like '%buyer%' and b like '%138%' and g like "
           "'%未打印%'"
        << 1 << ""
        << "张三";
    // The blank inside the pattern is kept: '% 杭州%' matches "浙江省 杭州市" only because of its space.
    QTest::newRow("quick query, blanks as typed")
        << "select * from data where [a]<>'' and c like '% 杭州%'" << 1 << ""
        << "张三";
    QTest::newRow("waybill number column")
        << "select * from data where [a]<>'' and ydh like '%F12%'" << 1 << ""
        << "张三";
    // The blank-name row's NULL courier comes first in the grouped, ordered list.
    QTest::newRow("courier box") << "select d from data group by d order by d" << 0 << ""
                                 << "NULL;圆通速递;申通快递";
    QTest::newRow("status list") << "select g from data group by g order by g" << 0 << ""
                                 << "NULL;已打印;未打印";
    // 张三 has [7]=3 and 李四 has 0. The blank row's NULL [7] does not satisfy <>0, so only 张三
    // remains.
    QTest::newRow("hidden stock filter")
        << "select * from data where [7]<>0 order by day1" << 1 << ""
        << "张三";
    // The blank row's NULL day1 sorts first, then "2024-03-05" before "2024-11-09 10:00:00".
    QTest::newRow("stock order") << "select * from data order by day1" << 1 << ""
                                 << ";张三;李四";
    QTest::newRow("sender profile") << "select * from post" << 0 << ""
                                    << "寄件人,13900000000,杭州,申通快递";

    // Import and its clean-up.
    QTest::newRow("import") << kImport << 0
                            << "select a,b,d,g,z,j,[2],day1 from data where rowid>3 order by rowid"
                            << "2|赵六,13700000003,快递,买家已付款,买家已付款,T001,9.9,2024-05-01 "
                               "10:00:00;钱七,13700000004,快递,买家已付款,买家已付款, T009 ,19.8,"
                               "2024-05-02 11:00:00";
    // T001 is already stored, so 赵六 is skipped. " T009 " trims to T009, which is not stored, so
    // one row (钱七) is inserted after the three seeded rows.
    QTest::newRow("import, skipping orders stored")
        << kImport + " WHERE trim(订单编号) IS NULL OR trim(订单编号)='' OR trim(订单编号) NOT IN "
                     "(SELECT trim(j) FROM data WHERE trim(j)<>'')"
        << 0 << "select a from data where rowid>3"
        << "1|钱七";
    // trim(j)<>'' drops the blank row's NULL order number, leaving T001 and T002.
    QTest::newRow("orders stored")
        << "SELECT DISTINCT trim(j) FROM data WHERE trim(j)<>''" << 0 << ""
        << "T001;T002";
    // Only the blank row matches kNotCleaned: 1 change, and the other two couriers stay as they
    // were.
    QTest::newRow("clean-up courier")
        << "update data set d='中通快递'" + kNotCleaned << 0 << "select d from data order by rowid"
        << "1|申通快递;圆通速递;中通快递";
    // Date() writes today's date, read back through the blank row (a='').
    QTest::newRow("clean-up date")
        << "update data set day1=Date()" + kNotCleaned << 0 << "select day1 from data where a=''"
        << "1|" + today;
    QTest::newRow("clean-up status")
        << "update data set g='未打印'" + kNotCleaned << 0 << "select g from data order by rowid"
        << "1|未打印;已打印;未打印";
    // Without the filter every row changes: 3 of 3.
    QTest::newRow("clean-up as first written")
        << "update data set d='中通快递'" << 0 << "select count(*) from data where d='中通快递'"
        << "3|3";
    // A trailing semicolon still counts as one statement. Grouping then shows one value because
    // all three rows hold today.
    QTest::newRow("clean-up date with semicolon")
        << "update data set day1=Date();" << 0 << "select day1 from data group by day1"
        << "3|" + today;

    // Operators and the login log.
    QTest::newRow("login") << "select username from userdb where passwd='123' and username='店员'"
                           << 0 << ""
                           << "店员";
    QTest::newRow("login, wrong password")
        << "select username from userdb where passwd='12' and username='店员'" << 0 << ""
        << "";
    QTest::newRow("administrator check")
        << "select username from userdb where passwd='888' and username='超级管理员'" << 0 << ""
        << "超级管理员";
    // Grouping orders 店员 before 超级管理员, while "operator list" keeps stored order with 超级管理员 first.
    QTest::newRow("operator box") << "select username from userdb group by username order by "
                                     "username"
                                  << 0 << ""
                                  << "店员;超级管理员";
    QTest::newRow("operator list") << "select username from userdb" << 0 << ""
                                   << "超级管理员;店员";
    // max(id) is 2 because rz held the one log row from initTestCase.
    QTest::newRow("session row") << "Insert into rz (username,btime) values ('店员','2024-05-06 "
                                    "08:00:00')"
                                 << 0 << "select max(id) as maxid from rz"
                                 << "1|2";
    // The closing quote runs straight into where without a blank, and the statement must still
    // parse.
    QTest::newRow("session end, no blank before where")
        << "update rz set jtime='2024-05-06 18:00:00'where id=1" << 0
        << "select jtime from rz order by id"
        << "1|2024-05-06 18:00:00";
    QTest::newRow("password reset, no blank")
        << "update userdb set passwd='888'where username='店员'" << 0
        << "select passwd from userdb where username='店员'"
        << "1|888";
    // No column list: values fill userdb's columns in order.
    QTest::newRow("operator added") << "Insert into userdb values ('新人','888')" << 0
                                    << "select username, passwd from userdb where username='新人'"
                                    << "1|新人,888";
    // One row is deleted, leaving only 超级管理员.
    QTest::newRow("operator deleted")
        << "delete from userdb where username='店员'" << 0 << "select username from userdb"
        << "1|超级管理员";
    // Both conditions must match the old password 123, so exactly one row changes.
    QTest::newRow("password change")
        << "update userdb set passwd='456' where username='店员' and passwd='123'" << 0
        << "select passwd from userdb where username='店员'"
        << "1|456";

    // Sales.
    QTest::newRow("sales this month") << "select * from data1 where day1 like '2024-%' and day1 "
                                         "like '%-03-%' order by day1"
                                      << 2 << ""
                                      << "1,苹果";
    // 梨's 2023 date sorts before both 2024 sales.
    QTest::newRow("sales, all") << "select * from data1 order by day1" << 2 << ""
                                << "3,梨;1,苹果;2,香蕉";
    // #...# literals are dates. e like '%pg%' narrows the result to 苹果.
    QTest::newRow("sales combined")
        << "select * from data1 where [3]>0  and d like '%水果%' and e like '%pg%' and "
           "day1>=#2024-03-01# and day1<=#2024-12-31#"
        << 2 << ""
        << "1,苹果";
    // Both bounds are inclusive: 2024-03-05 and 2024-11-09 are each kept.
    QTest::newRow("sales by dates") << "select * from data1 where [3]>0  and day1>=#2024-03-05# "
                                       "and day1<=#2024-11-09#"
                                    << 2 << ""
                                    << "1,苹果;2,香蕉";
    // #11/1/2024# is read month first, as 1 November 2024. 苹果 (March 2024) and 梨 (2023) come
    // before it, 香蕉 (9 November) does not.
    QTest::newRow("sales, US date order") << "select a from data1 where day1<#11/1/2024#" << 0 << ""
                                          << "苹果;梨";
    // 梨's NULL z does not match like, so only K01 and K02 return.
    QTest::newRow("customer number") << "select * from data1 where z like '%K0%'" << 2 << ""
                                     << "1,苹果;2,香蕉";
    // like '%%' matches every non-NULL b.
    QTest::newRow("goods search")
        << "select * from data where a like '%张三%' and b like '%%' and c like '%杭州%' and d "
           "like '%申通%' and day1 like '%2024-03-05%'"
        << 1 << ""
        << "张三";
    // year() is compared with the text '2024' and still matches. Sums of a5: March 2, November
    // 1.5. 梨 (2023) is left out.
    QTest::newRow("monthly profit") << "select month([day1]) as 月份,sum(a5) as 总量 from data1 "
                                       "where year([day1])='2024' group by month([day1])"
                                    << 0 << ""
                                    << "3,2;11,1.5";
    QTest::newRow("monthly sales") << "select month([day1]) as 月份,sum([4]) as 总量 from data1 "
                                      "where year([day1])='2024' group by month([day1])"
                                   << 0 << ""
                                   << "3,6;11,4";
    // Groups by day1 while selecting day(): the single March sale on the 5th gives "5,2".
    QTest::newRow("daily profit")
        << "select day([day1]) as 日期,sum(a5) as 总量 from data1 where month([day1])='3' and "
           "year([day1])='2024'  group by day1 order by day1"
        << 0 << ""
        << "5,2";
    // day() reads 9 from 李四's "2024-11-09 10:00:00", time part included.
    QTest::newRow("day as a number") << "select a from data where day(day1)=9" << 0 << ""
                                     << "李四";
    // The keyword's mixed case must be accepted. The blank row groups first with all NULL sums,
    // and [3] was never set, so every 进货金额 sum is NULL.
    QTest::newRow("summary")
        << "sELECT a,b,c,d, sum([2]) AS 进货数量,sum([3]) AS 进货金额,sum([5]) AS 销售数量,"
           "sum([6]) AS 销售金额, sum([7]) AS 库存数量,sum([8]) AS 库存金额 FROM data GROUP BY "
           "a,b,c,d "
        << 0 << ""
        << ",137,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL;"
           "张三,13800000001,浙江省 杭州市,申通快递,12.5,NULL,1,10,3,30;"
           "李四,13900000002,广东省 广州市,圆通速递,7,NULL,2,20,0,0";
    // data1 was seeded without [6], so it reads NULL.
    QTest::newRow("stock of a sale") << "select [6] from data1 where a='苹果'" << 0 << ""
                                     << "NULL";
    QTest::newRow("today") << "select Date() as d" << 0 << "" << today;
    // ALTER reports 0 changed rows. count(yd2) is 0 because the new column is NULL everywhere.
    QTest::newRow("new column") << "alter table data add column yd2 text(50)" << 0
                                << "select count(*), count(yd2) from data"
                                << "0|3,0";

    // What Jet means by its own operators and functions.
    QTest::newRow("& joins text") << "select a & '-' & b from data where a='张三'" << 0 << ""
                                  << "张三-13800000001";
    // For 李四, [1]=1, k is NULL and [2]=7, so '单号' & 1 & NULL & 7 gives 单号17.
    QTest::newRow("& reads NULL and numbers as text")
        << "select '单号' & [1] & k & [2] from data where a='李四'" << 0 << ""
        << "单号17";
    // & gives NULL only when every operand is NULL.
    QTest::newRow("& of NULLs only") << "select k & k from data where a='李四'" << 0 << ""
                                     << "NULL";
    // 1 + 2 is worked out first, then 'n' & 3 gives n3.
    QTest::newRow("& binds looser than +") << "select 'n' & 1 + 2" << 0 << ""
                                           << "n3";
    // 7/2 is 3.5, not 3. 张三's [1]=2, and 2/4 is 0.5.
    QTest::newRow("/ divides as real numbers")
        << "select 7/2, [1]/4 from data where a='张三'" << 0 << ""
        << "3.5,0.5";
    // 7\2=3. -7 mod 3 takes the dividend's sign (-1). 10.5 rounds to 10 (10 mod 3=1) and 11.5 to
    // 12 (12 mod 3=0). * binds before mod, so 2 + 7 mod (3*2) = 2 + 1 = 3, where 4 would mean mod
    // bound like *.
    QTest::newRow("\\ and Mod round halves to even")
        << "select 7\\2, 7 mod 3, -7 mod 3, 10.5 mod 3, 11.5 mod 3, 2 + 7 mod 3 * 2" << 0 << ""
        << "3,1,-1,1,0,3";
    // "b" is the text b, not column b, and no row holds b='b'.
    QTest::newRow("double quotes are text") << "select a from data where b=\"b\"" << 0 << ""
                                            << "";
    QTest::newRow("double quotes compare") << "select a from data where a=\"李四\"" << 0 << ""
                                           << "李四";
    // 张三's [1]=2 gives 多, 李四's 1 gives 少. The blank row is excluded.
    QTest::newRow("IIf") << "select IIf([1]>1,'多','少') from data where a<>'' order by rowid" << 0
                         << ""
                         << "多;少";
    // Nz with no default turns NULL into empty text: 李四 and the blank row give "!", and the blank
    // row's NULL d gives 无.
    QTest::newRow("Nz") << "select Nz(d,'无'), Nz(k) & '!' from data order by rowid" << 0 << ""
                        << "申通快递,留言 join 我!;圆通速递,!;无,!";
    QTest::newRow("True and False") << "select a from data where ([1]>1)=True or False" << 0 << ""
                                    << "张三";
    // [1]--1 is 2-(-1)=3 and 5--3 is 8, so -- is read as two minus signs.
    QTest::newRow("-- is minus minus")
        << "select [1]--1, 5--3 as v from data where a='张三'" << 0 << ""
        << "3,8";
    // [1]=1--1 means [1]=2, which selects 张三. Nothing after -- is dropped.
    QTest::newRow("-- is no comment") << "select a from data where [1]=1--1" << 0 << ""
                                      << "张三";
    // between includes both ends (7 for 李四, 12.5 for 张三), and not like then removes 李四.
    QTest::newRow("between, in, not like")
        << "select a from data where [2] between 7 and 12.5 and a in ('张三','李四') and a not "
           "like '李%'"
        << 0 << ""
        << "张三";
    // Len counts characters: 张三 gives 2.
    QTest::newRow("functions") << "select Len(a), UCase('ab'), Trim(' x ') & '|' from data where "
                                  "a='张三'"
                               << 0 << ""
                               << "2,AB,x|";
}

void TestJetSql::statements() {
    QFETCH(QString, statement);
    QFETCH(int, width);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    const auto c = fixture();
    QString got;
    if (check.isEmpty()) {
        got = render(c->select(statement), width);
    } else {
        const int changed = c->exec(statement);
        got = QString::number(changed) + QLatin1Char('|') + render(c->select(check), width);
    }
    QCOMPARE(got, expected);
}

// Each row's statement must throw DbError whose message contains "named": the offending token, or
// the error text for incomplete input or several statements.
void TestJetSql::refused_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("named");
    QTest::newRow("pragma") << "PRAGMA table_info(data)"
                            << "PRAGMA";
    QTest::newRow("attach") << "attach database 'x.db' as x"
                            << "attach";
    QTest::newRow("trigger") << "create trigger t before delete on data begin select 1; end"
                             << "trigger";
    QTest::newRow("limit") << "select a from data limit 1"
                           << "limit";
    // A limit inside the subquery is refused as well, so the delete removes nothing.
    QTest::newRow("limit in a subquery")
        << "delete from data where a in (select a from data limit 1)"
        << "limit";
    QTest::newRow("top") << "select top 1 * from data"
                         << "top";
    QTest::newRow("glob") << "select a from data where a glob '张*'"
                          << "glob";
    QTest::newRow("collate") << "select a from data order by a collate nocase"
                             << "collate";
    QTest::newRow("escape") << "select a from data where a like 'x' escape 'y'"
                            << "escape";
    QTest::newRow("case") << "select case when a='' then 1 end from data"
                          << "case";
    QTest::newRow("cast") << "select cast(a as text) from data"
                          << "cast";
    QTest::newRow("SQLite function") << "select typeof(a) from data"
                                     << "typeof";
    QTest::newRow("Jet function not translated") << "select Mid(a,1,1) from data"
                                                 << "Mid";
    QTest::newRow("count distinct") << "select count(distinct a) from data"
                                    << "distinct";
    // Argument counts are checked per function: IIf with two arguments is refused by name.
    QTest::newRow("wrong argument count") << "select IIf(a='x', 1) from data"
                                          << "IIf";
    QTest::newRow("||") << "select a || b from data"
                        << "|";
    QTest::newRow("!=") << "select a from data where a != 'x'"
                        << "!";
    QTest::newRow("%") << "select 7 % 2"
                       << "%";
    QTest::newRow("^") << "select 2^3"
                       << "^";
    QTest::newRow("parameter") << "select a from data where a = ?"
                               << "?";
    QTest::newRow("named parameter") << "select a from data where a = :x"
                                     << ":";
    QTest::newRow("backquote") << "select `a` from data"
                               << "`";
    QTest::newRow("comment") << "select a from data /* x */"
                             << "/";
    QTest::newRow("with") << "with t as (select 1) select * from t"
                          << "with";
    QTest::newRow("replace") << "replace into post values ('1','2','3','4')"
                             << "replace";
    QTest::newRow("insert or replace") << "insert or replace into post values ('1','2','3','4')"
                                       << "or";
    QTest::newRow("right join") << "select * from data right join data1 on data.a=data1.a"
                                << "right";
    QTest::newRow("join without kind") << "select * from data join data1 on data.a=data1.a"
                                       << "join";
    QTest::newRow("other database") << "select * from main.data"
                                    << ".";
    // IS is accepted only before NULL or NOT NULL, so 'x' is named.
    QTest::newRow("is not null only") << "select a from data where a is 'x'"
                                      << "'x'";
    // Impossible date literals are refused with their own text quoted.
    QTest::newRow("month 13") << "select a from data where day1>#2024-13-45#"
                              << "2024-13-45";
    QTest::newRow("30 February") << "select a from data where day1>#2024-02-30#"
                                 << "2024-02-30";
    QTest::newRow("two-digit year") << "select a from data where day1>#12/31/24#"
                                    << "12/31/24";
    QTest::newRow("time of day") << "select a from data where day1>#2024-01-01 25:00#"
                                 << "25:00";
    QTest::newRow("incomplete") << "select a from data where a='x' and"
                                << "不完整";
    QTest::newRow("unclosed quote") << "select * from data where a like '%王'%'"
                                    << "%";
    // The two statements are refused together: refused() then finds 3 data rows and userdb still
    // present.
    QTest::newRow("two statements") << "delete from data; drop table userdb"
                                    << "一次只能执行一条";
    QTest::newRow("vacuum") << "vacuum"
                            << "vacuum";
}

void TestJetSql::refused() {
    QFETCH(QString, statement);
    QFETCH(QString, named);
    const auto c = fixture();
    try {
        c->exec(statement);
        QFAIL("ran");
    } catch (const DbError& e) {
        QVERIFY2(e.message().contains(named), qPrintable(e.message()));
    }
    // Nothing of it ran.
    QCOMPARE(render(c->select("select count(*) from data"), 0), QStringLiteral("3"));
    QVERIFY(c->hasTable(QStringLiteral("userdb")));
}

// Editable means each result row maps to one stored row of one table. "join" or "group by" inside
// a string literal must not count.
void TestJetSql::editability_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("editable");
    QTest::newRow("all columns") << "select * from data" << true;
    QTest::newRow("join inside a text") << "select * from data where k like '%join%'" << true;
    QTest::newRow("group by inside a text") << "select a from data where k<>'group by x'" << true;
    QTest::newRow("some columns, alias") << "select b, a as 姓名 from data where a<>''" << true;
    QTest::newRow("computed column beside") << "select a, [1]*2 as 双 from data" << true;
    QTest::newRow("table alias") << "select d.a from data d where d.a<>''" << true;
    QTest::newRow("subquery in where")
        << "select * from data where exists (select * from data1 where [3]>0)" << true;
    // A bracketed table name still counts as a single table.
    QTest::newRow("table cursor") << "select * from [post]" << true;
    QTest::newRow("grouped") << "select d from data group by d order by d" << false;
    QTest::newRow("distinct") << "select distinct d from data" << false;
    QTest::newRow("aggregate") << "select count(*) from data" << false;
    QTest::newRow("two tables") << "select data.a, data1.a from data, data1" << false;
    QTest::newRow("inner join") << "select data.a from data inner join data1 on data1.[3]>0"
                                << false;
    QTest::newRow("union") << "select a from data union select a from data1" << false;
    QTest::newRow("from a subquery") << "select a from (select a from data)" << false;
    QTest::newRow("workbook") << "select 收货人姓名 from [excel 8.0;database=C:\\订单[12月].xls]."
                                 "[brimvale$]"
                              << false;
}

void TestJetSql::editability() {
    QFETCH(QString, statement);
    QFETCH(bool, editable);
    const auto c = fixture();
    Dataset d(c.get());
    d.setSql(statement);
    d.open();
    // Every statement must return a row, or the edit and delete checks would prove nothing.
    QVERIFY(d.recordCount() > 0);
    if (!editable) {
        QVERIFY_THROWS_EXCEPTION(DbError, d.edit());
        QVERIFY_THROWS_EXCEPTION(DbError, d.deleteCurrent());
        return;
    }
    // The current row is the one deleted, and only it.
    const int before = render(c->select("select count(*) from data"), 0).toInt() +
                       render(c->select("select count(*) from post"), 0).toInt();
    const qint64 rowid = d.rowid(0);
    QVERIFY(rowid > 0);
    // An unchanged edit must post without error before the delete.
    d.edit();
    d.post();
    d.deleteCurrent();
    const int after = render(c->select("select count(*) from data"), 0).toInt() +
                      render(c->select("select count(*) from post"), 0).toInt();
    QCOMPARE(after, before - 1);
}

void TestJetSql::editsWriteAndReadBackByColumnName() {
    const auto c = fixture();
    c->exec("create table p (x text, y text)");
    c->exec("insert into p values ('x1','y1')");
    Dataset d(c.get());
    // Columns come in a different order from the table, so setValue("y") must write y by name, not
    // by position.
    d.setSql("select y, x from p");
    d.open();
    d.edit();
    d.setValue("y", "y2");
    d.post();
    QCOMPARE(d.fieldByName("y").asString(), QStringLiteral("y2"));
    QCOMPARE(d.fieldByName("x").asString(), QStringLiteral("x1"));
    QCOMPARE(render(c->select("select x, y from p"), 0), QStringLiteral("x1,y2"));

    // An alias writes the column it shows; a computed column keeps its value.
    Dataset e(c.get());
    // The alias 电话 writes b. 双倍 is computed: 张三's [2]=12.5 gives 25.
    e.setSql("select b as 电话, [2]*2 as 双倍, a from data where a='张三'");
    e.open();
    e.edit();
    e.setValue("电话", "13800000009");
    e.setValue("a", "张三丰");
    e.post();
    QCOMPARE(render(c->select("select a, b from data where rowid=1"), 0),
             QStringLiteral("张三丰,13800000009"));
    QCOMPARE(e.fieldByName("双倍").asFloat(), 25.0);
    QCOMPARE(e.fieldByName("a").asString(), QStringLiteral("张三丰"));

    // An appended row reads back what the table stored, by name.
    Dataset t(c.get());
    // where 0 opens an empty result that append can still add to.
    t.setSql("select [2], a from data where 0");
    t.open();
    t.append();
    t.setValue("2", "88.5");
    t.setValue("a", "新");
    t.post();
    // The value was given as the text "88.5" but reads back as a Double 88.5.
    QCOMPARE(t.fieldByName("2").value().typeId(), QMetaType::Double);
    QCOMPARE(t.fieldByName("2").value(), QVariant(88.5));
    QCOMPARE(t.fieldByName("a").asString(), QStringLiteral("新"));
}

void TestJetSql::computedColumnsCannotBeSet() {
    const auto c = fixture();
    Dataset d(c.get());
    d.setSql("select a, [1]*2 as 双 from data where a='张三'");
    d.open();
    d.edit();
    // A computed column refuses setValue. After cancel, 张三's [1] is still 2.
    QVERIFY_THROWS_EXCEPTION(DbError, d.setValue("双", 5));
    d.cancel();
    QCOMPARE(render(c->select("select [1] from data where a='张三'"), 0), QStringLiteral("2"));
}

void TestJetSql::emptySortRestoresStatementOrder() {
    const auto c = fixture();
    Dataset d(c.get());
    d.setSql("select a from data order by b desc");
    d.open();
    const auto names = [&] {
        QStringList got;
        for (int i = 0; i < d.recordCount(); ++i)
            got.append(d.value(i, 0).toString());
        return got;
    };
    const QStringList stated = names();
    // b descending: 139..., 138..., 137 put 李四, 张三, then the blank name.
    QCOMPARE(stated, (QStringList{"李四", "张三", ""}));
    d.sort("[a] DESC"); // GBK order: 张 after 李
    QCOMPARE(names(), (QStringList{"张三", "李四", ""}));
    d.sort("a");
    // Ascending a puts the blank name first.
    QCOMPARE(names(), (QStringList{"", "李四", "张三"}));
    d.append();
    d.setValue("a", "王五");
    d.post();
    // An empty spec clears the sort: the statement's order returns and the appended 王五 stays at
    // the end rather than being placed by b desc.
    d.sort("");
    QCOMPARE(d.sortSpec(), QString());
    QCOMPARE(names(), stated + QStringList{"王五"});
    // A spec that does not parse throws DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, d.sort("a b c"));
}

QTEST_GUILESS_MAIN(TestJetSql)
#include "tst_jetsql.moc"

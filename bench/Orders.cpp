/*
 * Generates pseudo-random shop orders from a seed and writes them out in four forms: rows in the
 * table data of an encrypted SQLite database, a CSV shop report, an XLS workbook and an XLSX
 * workbook. generateOrders produces the orders that every writer consumes. The CSV and XLSX
 * writers share reportTitles and reportCells, so their columns line up. writeOrderXls reads an
 * existing CSV rather than the orders, so writeOrderCsv must run first. The same seed gives the
 * same orders from the same standard library, because std::mt19937 is deterministic.
 */
#include "Orders.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStringList>
#include <QTextStream>
#include <quazip.h>
#include <quazipfile.h>
#include <random>
#include <sqlcipher/sqlite3.h>
#include <stdexcept>

namespace bench {
namespace {

// Two entries have two characters, so generated names are two to four characters long.
const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄",   "赵",
                                 "吴", "周", "徐", "孙", "马", "朱", "胡",   "郭",
                                 "何", "高", "林", "罗", "郑", "梁", "谢",   "宋",
                                 "唐", "许", "韩", "冯", "邓", "曹", "欧阳", "司马"};
const char* const kGiven[] = {"伟",   "芳",   "娜",   "秀英", "敏",   "静",   "丽",   "强",  "磊",
                              "军",   "洋",   "勇",   "艳",   "杰",   "娟",   "涛",   "明",  "超",
                              "秀兰", "霞",   "平",   "刚",   "桂英", "建华", "晓东", "文",  "玉兰",
                              "海燕", "志强", "婷婷", "子涵", "浩然", "雨萱", "思远", "佳怡"};
// Each city has exactly three districts, and generateOrders picks one by index 0 to 2.
struct Place {
    const char* province;
    const char* city;
    const char* districts[3];
    const char* postcode;
};
const Place kPlaces[] = {
    {"广东省", "广州市", {"越秀区", "天河区", "海珠区"}, "510000"},
    {"广东省", "深圳市", {"南山区", "福田区", "宝安区"}, "518000"},
    {"浙江省", "杭州市", {"西湖区", "拱墅区", "滨江区"}, "310000"},
    {"江苏省", "南京市", {"鼓楼区", "玄武区", "江宁区"}, "210000"},
    {"上海", "上海市", {"浦东新区", "徐汇区", "闵行区"}, "200000"},
    {"北京", "北京市", {"朝阳区", "海淀区", "丰台区"}, "100000"},
    {"四川省", "成都市", {"武侯区", "锦江区", "青羊区"}, "610000"},
    {"湖北省", "武汉市", {"洪山区", "江汉区", "武昌区"}, "430000"},
    {"山东省", "青岛市", {"市南区", "崂山区", "黄岛区"}, "266000"},
    {"福建省", "厦门市", {"思明区", "湖里区", "集美区"}, "361000"},
};
const char* const kStreets[] = {"环市东路", "中山大道", "解放路", "人民路", "建设路",
                                "文化路",   "长江路",   "和平街", "新华路", "科技园路"};
const char* const kCouriers[] = {"申通", "圆通", "中通", "顺丰", "韵达", "EMS"};
const char* const kGoods[] = {"纯棉T恤 白色 XL",   "帆布鞋 经典款",       "真丝围巾 春秋款",
                              "蓝牙耳机 无线降噪", "保温杯 不锈钢 500ml", "儿童绘本 全套10册",
                              "手机壳 磨砂防摔",   "茶叶 西湖龙井 250g",  "羽绒服 加厚 黑色",
                              "瑜伽垫 加宽防滑",   "机械键盘 青轴",       "面膜 补水保湿 10片"};
// Three of the seven entries are empty, so about three orders in seven carry no buyer message.
const char* const kMessages[] = {"",        "", "", "请发顺丰，谢谢", "周末送货", "不要放快递柜",
                                 "尽快发货"};

// Picks a uniformly random entry with an index from 0 to size - 1 inclusive, so the list must not
// be empty.
QString pick(std::mt19937& rng, const char* const* list, size_t size) {
    return QString::fromUtf8(list[std::uniform_int_distribution<size_t>(0, size - 1)(rng)]);
}

// Takes N from the array type, so the tables above can be passed without a separate count.
template <size_t N> QString pick(std::mt19937& rng, const char* const (&list)[N]) {
    return pick(rng, list, N);
}

// Both bounds are inclusive: uniform(rng, 1, 5) can return 1 or 5.
int uniform(std::mt19937& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// Doubles each quote and wraps the text in quotes, so a"b becomes "a""b" and commas inside a cell
// stay in one field.
QString csvField(const QString& v) {
    QString q = v;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Built once on first use. The 27 titles must stay in the same order as the cells of reportCells,
// because both the CSV and the XLSX pair them by position.
const QStringList& reportTitles() {
    static const QStringList titles =
        QString::fromUtf8(
            "订单编号,买家会员名,买家支付宝账号,买家应付货款,买家应付邮费,买家支付积分,总金额,"
            "返点积分,买家实际支付金额,买家实际支付积分,订单状态,买家留言,收货人姓名,收货地址,"
            "运送方式,联系电话,联系手机,订单创建时间,订单付款时间,宝贝标题,宝贝种类,物流单号,"
            "物流公司,订单备注,宝贝总数量,店铺Id,店铺名称")
            .split(QLatin1Char(','));
    return titles;
}

// The report's cells as the shop shows them, before the CSV's quoting.
QStringList reportCells(const Order& o) {
    // Formatted with two decimals and used for the payable, total and actually paid columns, so
    // all three always agree.
    const QString amount = QString::number(o.amount, 'f', 2);
    return {o.orderNo,
            o.member,
            o.member + QStringLiteral("@example.com"),
            amount,
            QStringLiteral("0.00"),
            QStringLiteral("0"),
            amount,
            QStringLiteral("0"),
            amount,
            QStringLiteral("0"),
            QString::fromUtf8("买家已付款，等待卖家发货"),
            o.message,
            o.name,
            o.address,
            QString::fromUtf8("快递"),
            QString(),
            o.mobile,
            o.paid,
            o.paid,
            o.goods,
            QStringLiteral("1"),
            QString(),
            QString(),
            QString(),
            QString::number(o.quantity),
            QStringLiteral("0"),
            QString::fromUtf8("布林小店")};
}

// Positions in reportTitles: 0 is the order number and 16 is the mobile column, the 17th title.
constexpr int kOrderNoColumn = 0;
constexpr int kMobileColumn = 16;

// The CSV wraps the order number as a formula and the mobile as text.
QStringList reportRow(const Order& o) {
    // Starts from the plain cells, then rewrites each one for CSV in place.
    QStringList fields = reportCells(o);
    for (int c = 0; c < fields.size(); ++c) {
        // The order number becomes ="…", for example ="35151234567801234". The mobile gets a
        // leading apostrophe and no quoting, which holds only because mobiles are digits. Every
        // other cell goes through csvField.
        if (c == kOrderNoColumn)
            fields[c] = QStringLiteral("=\"") + fields[c] + QLatin1Char('"');
        else if (c == kMobileColumn)
            fields[c] = QLatin1Char('\'') + fields[c];
        else
            fields[c] = csvField(fields[c]);
    }
    return fields;
}

} // namespace

// A count of zero returns an empty vector. The draws run in a fixed order per order, so adding or
// reordering a draw changes every later order for the same seed.
std::vector<Order> generateOrders(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Order> orders;
    orders.reserve(static_cast<size_t>(count));
    // Three-digit prefixes plus the eight padded digits below give eleven-digit mobiles.
    const char* const prefixes[] = {"139", "138", "137", "136", "150", "151", "158", "159",
                                    "186", "187", "188", "135", "130", "131", "177", "199"};
    for (int i = 0; i < count; ++i) {
        Order o;
        o.name = pick(rng, kSurnames) + pick(rng, kGiven);
        // For example, prefix 139 with a draw of 42 gives 13900000042.
        o.mobile = pick(rng, prefixes) +
                   QStringLiteral("%1").arg(uniform(rng, 0, 99999999), 8, 10, QLatin1Char('0'));
        // The last index is derived from the table size, so adding places needs no other change.
        const Place& p = kPlaces[uniform(rng, 0, std::size(kPlaces) - 1)];
        const QString district = QString::fromUtf8(p.districts[uniform(rng, 0, 2)]);
        // Province, city and district are separated by spaces, then street, house, building, room
        // and postcode follow, for example 广东省 广州市 天河区 中山大道12号3栋505室(510000).
        o.address = QString::fromUtf8(p.province) + QLatin1Char(' ') + QString::fromUtf8(p.city) +
                    QLatin1Char(' ') + district + QLatin1Char(' ') + pick(rng, kStreets) +
                    QString::number(uniform(rng, 1, 3999)) + QString::fromUtf8("号") +
                    QString::number(uniform(rng, 1, 30)) + QString::fromUtf8("栋") +
                    QString::number(uniform(rng, 101, 2808)) + QString::fromUtf8("室(") +
                    QString::fromUtf8(p.postcode) + QLatin1Char(')');
        o.courier = pick(rng, kCouriers);
        // A draw of 0 out of 0 to 3 marks about one order in four as already printed.
        o.status =
            uniform(rng, 0, 3) == 0 ? QString::fromUtf8("已打印") : QString::fromUtf8("未打印");
        o.goods = pick(rng, kGoods);
        // Built from the recipient's name plus a number, so the member name and the recipient
        // correlate.
        o.member = QStringLiteral("tb_") + o.name + QString::number(uniform(rng, 1, 9999));
        // The prefix 3515, eight padded digits and five padded digits give a 17-digit order
        // number.
        o.orderNo = QStringLiteral("3515%1%2")
                        .arg(uniform(rng, 0, 99999999), 8, 10, QLatin1Char('0'))
                        .arg(uniform(rng, 0, 99999), 5, 10, QLatin1Char('0'));
        o.message = pick(rng, kMessages);
        // Days stop at 28, so every month gives a valid date.
        o.paid = QStringLiteral("2017-%1-%2 %3:%4:%5")
                     .arg(uniform(rng, 1, 12), 2, 10, QLatin1Char('0'))
                     .arg(uniform(rng, 1, 28), 2, 10, QLatin1Char('0'))
                     .arg(uniform(rng, 0, 23), 2, 10, QLatin1Char('0'))
                     .arg(uniform(rng, 0, 59), 2, 10, QLatin1Char('0'))
                     .arg(uniform(rng, 0, 59), 2, 10, QLatin1Char('0'));
        // About one order in five gets a memo. The rest get an empty string.
        o.memo = uniform(rng, 0, 4) == 0 ? QString::fromUtf8("老客户") : QString();
        o.quantity = uniform(rng, 1, 5);
        // Draws whole cents, so amounts run from 5.00 to 999.99.
        o.amount = uniform(rng, 500, 99999) / 100.0;
        orders.push_back(std::move(o));
    }
    return orders;
}

// Opens an existing database without creating it, and inserts all orders in one transaction with
// one reused statement.
void insertOrders(const QString& dbPath, const QString& password,
                  const std::vector<Order>& orders) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the benchmark database");
    // The key must be applied before the first statement touches the encrypted file.
    const QByteArray key = password.toUtf8();
    sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    // The numeric column names "1" and "2" need quotes in SQL. The bind order below must follow
    // this column list: a,b,c,d,g take the five texts, "1" takes the quantity, "2" the amount, and
    // h through z the remaining six texts.
    sqlite3_prepare_v2(db,
                       "INSERT INTO data (a,b,c,d,g,\"1\",\"2\",h,i,j,k,day1,z) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    if (!st)
        throw std::runtime_error(sqlite3_errmsg(db));
    for (const Order& o : orders) {
        // Resets the statement after the previous step so that it can be bound and run again.
        sqlite3_reset(st);
        const QString texts[] = {o.name, o.mobile, o.address, o.courier, o.status};
        int i = 1;
        for (const QString& t : texts) {
            const QByteArray u = t.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because u is destroyed at the end of
            // each loop pass.
            sqlite3_bind_text(st, i++, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_int(st, i++, o.quantity);
        sqlite3_bind_double(st, i++, o.amount);
        for (const QString& t : {o.goods, o.member, o.orderNo, o.message, o.paid, o.memo}) {
            const QByteArray u = t.toUtf8();
            sqlite3_bind_text(st, i++, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(st) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Truncates any existing file. Titles and cells are joined with commas and each row ends in CRLF.
void writeOrderCsv(const QString& path, const std::vector<Order>& orders) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the order CSV");
    // A UTF-8 byte order mark, which the XLS script skips by reading with utf-8-sig.
    QByteArray out("\xEF\xBB\xBF");
    QStringList quoted;
    for (const QString& t : reportTitles())
        quoted.append(csvField(t));
    out += quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
    for (const Order& o : orders)
        out += reportRow(o).join(QLatin1Char(',')).toUtf8() + "\r\n";
    f.write(out);
}

// Needs the CSV from writeOrderCsv at csvPath and a python3 with xlwt at the fixed path. Unlike
// the other writers it does not throw: it returns false when the script cannot run, fails, times
// out or leaves no file.
bool writeOrderXls(const QString& path, const QString& csvPath) {
    // Cells as the shop's converted workbook holds them: numbers for the
    // amounts and counts, text for the rest, the order number without its
    // ="…" wrapper and the mobile without its quote.
    static const char* script = R"PY(
import csv, sys, xlwt
src, dst = sys.argv[1], sys.argv[2]
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("brimvale")
numbers = {"买家实际支付金额", "宝贝总数量"}
with open(src, encoding="utf-8-sig", newline="") as f:
    rows = csv.reader(f)
    titles = next(rows)
    for c, t in enumerate(titles):
        sheet.write(0, c, t)
    for r, row in enumerate(rows, start=1):
        for c, v in enumerate(row):
            if v == "":
                continue
            if titles[c] in numbers:
                sheet.write(r, c, float(v))
                continue
            if v.startswith('="') and v.endswith('"'):
                v = v[2:-1]
            if v.startswith("'"):
                v = v[1:]
            sheet.write(r, c, v)
book.save(dst)
)PY";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromUtf8(script), csvPath, path});
    // Waits up to 600000 ms, which is ten minutes, for the conversion.
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit &&
           p.exitCode() == 0 && QFile::exists(path);
}

// Works from reportCells directly rather than from the CSV, so the cells carry none of the CSV's
// ="…" or apostrophe wrapping.
void writeOrderXlsx(const QString& path, const std::vector<Order>& orders) {
    // As a spreadsheet program saves the report: shared strings, numbers for
    // the amount and the count, empty cells left out.
    const QStringList& titles = reportTitles();
    // One flag per title, by position, marking the two columns written as numbers.
    std::vector<bool> numeric;
    for (const QString& t : titles)
        numeric.push_back(t == QString::fromUtf8("买家实际支付金额") ||
                          t == QString::fromUtf8("宝贝总数量"));
    QHash<QString, int> index;
    QStringList shared;
    // Returns the index of text in the shared string list, appending it the first time it is seen.
    // Repeated values such as the status text are therefore stored once.
    const auto sharedIndex = [&](const QString& text) {
        const auto it = index.constFind(text);
        if (it != index.constEnd())
            return *it;
        shared.append(text);
        return *index.insert(text, int(shared.size() - 1));
    };
    // Converts a zero-based column to a letter name in bijective base 26. For example, 0 gives A
    // and 25 gives Z. For 26, c becomes 27, giving the letter A and then c = 1, giving another A,
    // so the result is AA.
    const auto columnName = [](int c) {
        QString name;
        for (++c; c > 0; c = (c - 1) / 26)
            name.prepend(QChar(u'A' + (c - 1) % 26));
        return name;
    };
    QByteArray sheet = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    const auto addRow = [&](int row, const QStringList& cells, bool titleRow) {
        sheet += "<row r=\"" + QByteArray::number(row) + "\">";
        for (int c = 0; c < cells.size(); ++c) {
            // Empty cells are left out, but the row element is still written, so every order keeps
            // its row number.
            if (cells[c].isEmpty())
                continue;
            const QByteArray ref = (columnName(c) + QString::number(row)).toLatin1();
            // The title row is always written as strings, even for the numeric columns. Number
            // cells are written as Latin-1, which holds because they contain only digits and a
            // point.
            if (!titleRow && numeric[size_t(c)])
                sheet += "<c r=\"" + ref + "\"><v>" + cells[c].toLatin1() + "</v></c>";
            else
                sheet += "<c r=\"" + ref + "\" t=\"s\"><v>" +
                         QByteArray::number(sharedIndex(cells[c])) + "</v></c>";
        }
        sheet += "</row>";
    };
    addRow(1, titles, true);
    int row = 2;
    for (const Order& o : orders)
        addRow(row++, reportCells(o), false);
    sheet += "</sheetData></worksheet>";
    QByteArray strings = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    for (const QString& t : shared)
        strings += "<si><t>" + t.toHtmlEscaped().toUtf8() + "</t></si>";
    strings += "</sst>";

    // The package parts: the content types file lists an override for each of the workbook, sheet,
    // shared strings and styles parts, and the relationships link the workbook to those three.
    const std::pair<const char*, QByteArray> parts[] = {
        {"[Content_Types].xml",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>)"},
        {"_rels/.rels",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="brimvale" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)"},
        {"xl/styles.xml",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cellXfs count="1"><xf numFmtId="0"/></cellXfs></styleSheet>)"},
        {"xl/worksheets/sheet1.xml", sheet},
        {"xl/sharedStrings.xml", strings},
    };
    // mdCreate writes a new archive at path.
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        throw std::runtime_error("cannot write the order workbook");
    for (const auto& [name, bytes] : parts) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(name))) ||
            file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the order workbook");
        file.close();
    }
    zip.close();
    // Checks the error state after closing, which covers failures in writing the archive's
    // directory.
    if (zip.getZipError() != 0)
        throw std::runtime_error("cannot write the order workbook");
}

} // namespace bench

/*
 * Turns raw SQLite and dataset error texts into user messages in Chinese. userMessage tries each
 * entry of kKnown against the text in table order; the first match supplies the message, with its
 * first capture substituted, followed by the original text on a new line. Some entries match the
 * DbError messages that Field and Dataset throw.
 */
#include "data/db/ErrorText.h"

#include <QRegularExpression>

namespace tolvi::db {
namespace {

// Each pattern is a QRegularExpression source.
struct Known {
    const char* pattern; // case-insensitive; a capture, when there is one, is %1
    const char* chinese;
};

// Most specific first: "database table is locked" before "is locked".
const Known kKnown[] = {
    {R"(database or disk is full|disk full)",
     "磁盘空间已满，数据没有保存。请删除不用的文件、腾出磁盘空间后再试。"},
    {R"(database (?:table )?is locked|database is busy)",
     "数据库文件 data.mdb 正被其他程序使用（例如另一个打开的本程序、备份或杀毒软件）。"
     "请关闭那个程序，稍等片刻后再试。"},
    {R"(database disk image is malformed)",
     "数据库文件 data.mdb 已损坏。请在“数据备份”窗口中恢复最近的备份，或联系技术支持。"},
    {R"(attempt to write a readonly database)",
     "数据库文件 data.mdb 或它所在的文件夹是只读的，数据没有保存。"
     "请去掉只读属性或把程序放到可以写入的文件夹中，然后重新启动程序。"},
    {R"(unable to open database file)",
     "无法打开或写入数据库文件 data.mdb。请确认文件和它所在的文件夹存在并且可以写入"
     "（不是只读的，也不在光盘或已拔出的U盘上），然后重新启动程序。"},
    {R"(disk I/O error)",
     "读写磁盘时出错，数据可能没有保存。请检查磁盘或U盘是否连接正常、是否有足够空间，"
     "然后重新启动程序。"},
    {R"(file is (?:encrypted or is )?not a database)",
     "这个文件不是本程序的数据库文件，或数据库密码不正确。"},
    {R"(no such table: *([^\s]+))",
     "数据库中缺少数据表“%1”。数据库文件可能不是本程序的，请恢复备份或联系技术支持。"},
    {R"(no such column: *([^\s]+))",
     "数据库中缺少字段“%1”。数据库文件可能不是本程序的，请恢复备份或联系技术支持。"},
    {R"(Field '(.*)' not found)",
     "找不到字段“%1”。数据库文件可能不是本程序的，请恢复备份或联系技术支持。"},
    {R"('(.*)' is not a valid floating point value)",
     "“%1”不是有效的数字。请只输入数字和小数点，例如 12.5。"},
    {R"('(.*)' is not a valid integer value)", "“%1”不是有效的整数。请只输入数字，例如 3。"},
    {R"('(.*)' is not a valid date)", "“%1”不是有效的日期。请按“年-月-日”输入，例如 2024-05-06。"},
    {R"(CHECK constraint failed)", "数字字段中填了不是数字的内容。请只输入数字和小数点后再试。"},
    {R"(UNIQUE constraint failed)", "已经有一条相同的记录，这条记录没有保存。"},
    {R"(NOT NULL constraint failed)", "有必须填写的内容没有填写，请填写后再试。"},
    {R"(string or blob too big)", "输入的内容太长，请缩短后再试。"},
    {R"(out of memory)", "内存不足。请关闭其他程序后再试。"},
    {R"(unrecognized token|syntax error)",
     "输入的内容中有程序无法处理的字符（例如单引号 ' ），请去掉这些字符后再试。"},
    {R"(interrupted)", "操作被中断，数据没有保存，请再试一次。"},
};

} // namespace

// Each pattern is compiled on every call. A text no entry matches is returned unchanged.
QString userMessage(const QString& errorText) {
    for (const Known& k : kKnown) {
        const QRegularExpression re(QString::fromUtf8(k.pattern),
                                    QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(errorText);
        if (!m.hasMatch())
            continue;
        QString text = QString::fromUtf8(k.chinese);
        // Only the first capture is used. For "no such column: Price", %1 becomes Price.
        if (m.lastCapturedIndex() >= 1)
            text = text.arg(m.captured(1));
        // Keeping the original text after the message leaves the exact error available to support.
        return text + QLatin1Char('\n') + errorText;
    }
    return errorText;
}

} // namespace tolvi::db

/*
 * Maps each Courier value to the texts the program shows or stores for it (print-menu caption,
 * courier-list name, settings code) and to its waybill number rule, and turns a record's free
 * courier text back into a Courier. courierFromText first tries exact matches against those texts
 * for every courier in kAllCouriers order, then falls back to short-name stems. Each switch covers
 * every enumerator, so the trailing empty return is reached only for a value outside the enum.
 */
#include "waybill/Courier.h"

namespace tolvi {

QString courierCaption(Courier courier) {
    switch (courier) {
    case Courier::STO:
        return QStringLiteral("申通快递打印 (STO)");
    case Courier::YTO:
        return QStringLiteral("圆通速递打印 (YTO)");
    case Courier::ZTO:
        return QStringLiteral("中通速递打印 (ZTO)");
    case Courier::SF:
        return QStringLiteral("顺丰速运打印 (SF)");
    case Courier::YUNDA:
        return QStringLiteral("韵达快运打印 (YUNDA)");
    case Courier::TTK:
        return QStringLiteral("天天快递打印 (TTK)");
    case Courier::ZJS:
        return QStringLiteral("宅急送打印 (ZJS)");
    case Courier::HUITONG:
        return QStringLiteral("汇通快运打印");
    case Courier::EMS:
        return QStringLiteral("邮政特快专递 (EMS)");
    }
    return {};
}

QString courierListName(Courier courier) {
    switch (courier) {
    case Courier::STO:
        return QStringLiteral("申通快递");
    case Courier::YTO:
        return QStringLiteral("圆通速递");
    case Courier::ZTO:
        return QStringLiteral("中通速递");
    case Courier::SF:
        return QStringLiteral("顺丰速运");
    case Courier::YUNDA:
        return QStringLiteral("韵达快运");
    case Courier::TTK:
        return QStringLiteral("天天快递");
    case Courier::ZJS:
        // ZJS has no courier-list entry, so its list name is empty and courierListNames holds only
        // eight names.
        return {};
    case Courier::HUITONG:
        return QStringLiteral("汇通快运");
    case Courier::EMS:
        return QStringLiteral("EMS邮政快递");
    }
    return {};
}

// The list order differs from the enum: EMS comes first and HUITONG sits before ZTO.
QStringList courierListNames() {
    return {QStringLiteral("EMS邮政快递"), QStringLiteral("申通快递"), QStringLiteral("圆通速递"),
            QStringLiteral("顺丰速运"),    QStringLiteral("韵达快运"), QStringLiteral("汇通快运"),
            QStringLiteral("中通速递"),    QStringLiteral("天天快递")};
}

bool separatorAfterInMenu(Courier courier) {
    // One after ZTO and one before EMS, which follows HUITONG.
    return courier == Courier::ZTO || courier == Courier::HUITONG;
}

QString courierCode(Courier courier) {
    switch (courier) {
    case Courier::STO:
        return QStringLiteral("STO");
    case Courier::YTO:
        return QStringLiteral("YTO");
    case Courier::ZTO:
        return QStringLiteral("ZTO");
    case Courier::SF:
        return QStringLiteral("SF");
    case Courier::YUNDA:
        return QStringLiteral("YUNDA");
    case Courier::TTK:
        return QStringLiteral("TTK");
    case Courier::ZJS:
        return QStringLiteral("ZJS");
    case Courier::HUITONG:
        return QStringLiteral("HUITONG");
    case Courier::EMS:
        return QStringLiteral("EMS");
    }
    return {};
}

WaybillNumberRule waybillNumberRule(Courier courier) {
    // Only EMS uses the S10 rule; every other courier counts up its trailing digits.
    return courier == Courier::EMS ? WaybillNumberRule::S10 : WaybillNumberRule::Plain;
}

// The text is trimmed first, so a blank or all-space text gives no courier.
std::optional<Courier> courierFromText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // List names and captions must match exactly, while codes ignore case: " sf " trims to "sf",
    // which matches "SF".
    for (Courier c : kAllCouriers)
        if (t == courierListName(c) || t == courierCaption(c) ||
            t.compare(courierCode(c), Qt::CaseInsensitive) == 0)
            return c;
    // Imported or typed texts often carry only the short name. EMS before the
    // others: "EMS邮政快递" holds no other courier's name.
    static const std::array<std::pair<Courier, QStringList>, 9> stems = {{
        {Courier::EMS, {QStringLiteral("EMS"), QStringLiteral("邮政")}},
        {Courier::STO, {QStringLiteral("申通")}},
        {Courier::YTO, {QStringLiteral("圆通")}},
        {Courier::ZTO, {QStringLiteral("中通")}},
        {Courier::SF, {QStringLiteral("顺丰")}},
        {Courier::YUNDA, {QStringLiteral("韵达")}},
        {Courier::TTK, {QStringLiteral("天天")}},
        {Courier::ZJS, {QStringLiteral("宅急送")}},
        {Courier::HUITONG, {QStringLiteral("汇通")}},
    }};
    // The first stem the text contains wins, so stem order decides ties. "中通快递" matches no exact
    // text (the list name is "中通速递") but contains "中通" and gives ZTO. A text holding both "申通" and
    // "圆通" gives STO.
    for (const auto& [courier, names] : stems)
        for (const QString& n : names)
            if (t.contains(n, Qt::CaseInsensitive))
                return courier;
    // No exact text and no stem matched.
    return std::nullopt;
}

} // namespace tolvi

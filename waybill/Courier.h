#pragma once
// The couriers whose waybill forms the program prints on, in print-menu order.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace tolvi {

enum class Courier { STO, YTO, ZTO, SF, YUNDA, TTK, ZJS, HUITONG, EMS };

inline constexpr std::array<Courier, 9> kAllCouriers = {
    Courier::STO, Courier::YTO, Courier::ZTO,     Courier::SF, Courier::YUNDA,
    Courier::TTK, Courier::ZJS, Courier::HUITONG, Courier::EMS};

// The courier's short code in the settings ("STO", "YTO", …).
QString courierCode(Courier courier);
// The caption of the courier's entry in the print menus.
QString courierCaption(Courier courier);
// The courier's name in the courier lists; empty for ZJS, which has none.
QString courierListName(Courier courier);
// The eight names of the courier lists (quick query, entry panel, sender
// panel), in their list order.
QStringList courierListNames();
// The print menus put a separator after ZTO and before EMS.
bool separatorAfterInMenu(Courier courier);

// How the numbers of a courier's pre-printed forms follow each other in a
// stack: Plain counts up the trailing digits; S10 is the postal rule of EMS
// (two letters, eight-digit serial, check digit, two letters).
enum class WaybillNumberRule { Plain, S10 };
WaybillNumberRule waybillNumberRule(Courier courier);
// The courier a record's courier text (column d) names: its list name, print
// caption or code, or a text that contains the courier's short name ("中通",
// "邮政"); none for a text that names no courier of ours.
std::optional<Courier> courierFromText(const QString& text);

} // namespace tolvi

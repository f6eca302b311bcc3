#pragma once
// The arithmetic of waybill numbers: the number of the next form in a stack
// under a courier's rule, the EMS S10 check digit, and whether a typed or
// scanned number looks like one of the courier's.

#include "waybill/Courier.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tolvi {

// What a scanner or the seller typed, as it is stored: without surrounding
// blanks, letters in capitals.
QString normalizedWaybillNumber(const QString& text);

// The number after number, or none when it has no successor under the rule:
// Plain needs trailing digits and keeps their width (so 999 has none); S10
// needs a valid S10 number whose serial is not 99999999.
std::optional<QString> nextWaybillNumber(const QString& number, WaybillNumberRule rule);

// count numbers starting with first; shorter when the series ends early.
QStringList waybillNumberSeries(const QString& first, int count, WaybillNumberRule rule);

// The S10 check digit of an eight-digit serial (weights 8 6 4 2 3 5 9 7,
// 11 minus the sum modulo 11; 10 gives 0 and 11 gives 5); -1 when serial is
// not eight digits.
int s10CheckDigit(const QString& serial);

// Empty when number fits the rule's pattern, else why not, in Chinese. A
// courier whose format we do not know (Plain) only needs digits after
// optional leading letters, 8 to 20 characters; S10 is exact, check digit
// included.
QString waybillNumberProblem(const QString& number, WaybillNumberRule rule);

// The rule of a record's courier text (column d); Plain when it names none.
WaybillNumberRule waybillNumberRuleOfText(const QString& courierText);

} // namespace tolvi

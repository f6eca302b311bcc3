#pragma once
// Times assigning waybill numbers to 1,000 printed records and writing the
// shop's bulk-shipping file for them.

#include "Measure.h"

#include <QString>

namespace tolvi {
class Tdmfm;
}

namespace bench {

// Uses the first 1,000 records (fewer when the table holds fewer); leaves
// the list over every record.
void runWaybillNumbersBench(tolvi::Tdmfm& dm, const QString& dir, int runs, ResultTable* table);

} // namespace bench

#pragma once
// The program's single and batch waybill reports, held by the one object that
// prints: texts and positions one print run sets stay until the next run
// changes them, and the sender panel measures its texts against them.

#include "waybill/WaybillReport.h"

namespace tolvi {

struct WaybillForms {
    TForm8 single;
    TForm9 batch;
};

} // namespace tolvi

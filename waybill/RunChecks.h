#pragma once
// What a print run checks before its preview opens: a single waybill needs
// somebody to send it to, and texts that would be cut are named first, since
// a cut name or address on a courier's form is a parcel that may go astray.

#include "waybill/WaybillItem.h"

#include <QString>

class QWidget;

namespace tolvi {

namespace db {
class Dataset;
}
class TForm8;
class TForm9;
class WaybillReport;
struct WaybillForms;

// The single run's refusal of a record whose name, mobile and address are
// all empty.
QString emptyRecipientText();

// The question naming the waybills whose texts would be cut (the report as
// filled and placed now); the empty text when everything fits.
QString cutTextsQuestion(const WaybillReport& form);

// The single report, filled and placed: refuses an empty recipient, asks
// about cut texts. True when the run goes on to its preview.
bool checkSingleRun(QWidget* parent, const TForm8& form);
// The batch report, placed, for every record of the list.
bool checkBatchRun(QWidget* parent, TForm9& form, const db::Dataset* list);

// Whether the sender's name and address fit their boxes on both reports;
// the sender panel's hint, the empty text when they do.
QString senderCutHint(const WaybillForms& forms, const QString& name, const QString& address);

} // namespace tolvi

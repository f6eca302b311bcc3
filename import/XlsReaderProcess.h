#pragma once
// Reads an .xls workbook in the tolvi-xlsreader process: FreeXL does not check
// the lengths inside a workbook, and whatever a damaged file makes it do ends
// with that process.

#include "data/db/Connection.h"

#include <QString>

namespace tolvi {

// A reading that takes longer than this is a broken file, not a big one.
inline constexpr int kXlsReadTimeoutMs = 120000;

// The environment variable that names the reader program, for tests and the
// benchmark run from anywhere.
inline constexpr char kXlsReaderVariable[] = "TOLVI_XLSREADER";

struct XlsReader {
    QString program; // empty: not found
    int timeoutMs = kXlsReadTimeoutMs;
};

// The program named by TOLVI_XLSREADER, else tolvi-xlsreader next to the
// running program, else the one this build made.
XlsReader defaultXlsReader();

// What readXlsSheetInProcess gives, read by the reader process. A crash, a
// time-out or a broken answer is a DbError that calls the file unreadable;
// a sanitizer report from the reader is printed, and ends a sanitizer build.
db::ExternalTable readXlsSheet(const QString& path, const QString& sheet,
                               const db::ColumnFilter& wanted = {});
db::ExternalTable readXlsSheet(const XlsReader& reader, const QString& path, const QString& sheet,
                               const db::ColumnFilter& wanted = {});

// Whether a process's error output holds an AddressSanitizer, LeakSanitizer
// or UndefinedBehaviorSanitizer (or other sanitizer) report.
bool holdsSanitizerReport(const QByteArray& errorOutput);

// Whether this build has sanitizers, so that a report from the reader aborts.
bool sanitizerBuild();

} // namespace tolvi

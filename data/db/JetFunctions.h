#pragma once
// The SQL functions a translated Jet statement calls: Date(), Now(), the parts
// of a stored date, and Jet's own division, Mod and text concatenation.

struct sqlite3;

namespace tolvi::db {

void installJetFunctions(sqlite3* db);

} // namespace tolvi::db

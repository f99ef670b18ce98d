#pragma once
// The stored format of the settings file, shared by the code that opens it and the code that
// reads and writes it. Progress written by earlier launches is read back through this, so it only
// ever grows with a new schema version.
namespace af::settings_schema {

// The value column has no declared type so each value keeps its own storage class: integers for
// ints and for the bit pattern of floats (exact for every 32-bit value, NaN and -0 included, which
// a REAL column would not keep), text for strings.
enum Kind : int { kInt = 1, kFloat = 2, kString = 3 };

inline constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (1, 2, 3)),"
    " value NOT NULL"
    ") WITHOUT ROWID";

inline constexpr const char* kSelect = "SELECT kind, value FROM prefs WHERE key = ?1";
inline constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)";
inline constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
inline constexpr const char* kDeleteAll = "DELETE FROM prefs";

}  // namespace af::settings_schema

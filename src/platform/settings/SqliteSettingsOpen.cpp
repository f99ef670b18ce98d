// Opening a settings file: telling a usable store from a damaged or foreign file, and from a file
// that is fine but cannot be reached right now. Only the first may ever be moved aside.
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/settings/SqliteSettingsSchema.h"
#include "platform/settings/SaveWrites.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace af {
namespace fs = std::filesystem;

namespace {
using Kind = SqliteOpenError::Kind;

constexpr int kBusyTimeoutMs = SqliteSettingsStore::kBusyTimeoutMs;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

SqliteOpenError Failure(Kind kind, std::string reason) { return SqliteOpenError{kind, std::move(reason)}; }

bool Failed(const SqliteOpenError& error) { return error.kind != Kind::None; }

std::string Describe(sqlite3* db) {
    std::string text = sqlite3_errmsg(db);
    if (int system = sqlite3_system_errno(db)) text += std::string(" (") + std::strerror(system) + ")";
    return text;
}

// Only these codes say the bytes themselves are wrong; locks, I/O errors and permissions do not.
SqliteOpenError FromSqlite(sqlite3* db, int code, const std::string& what) {
    int primary = code & 0xff;
    bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    if (damaged) return Failure(Kind::NotAStore, "it is damaged (" + std::string(sqlite3_errmsg(db)) + ")");
    SqliteOpenError error = Failure(Kind::Unavailable, what + ": " + Describe(db));
    error.busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    return error;
}

// Looked at before SQLite opens the file, so a file of other bytes is named for what it is.
SqliteOpenError CheckFileBytes(const std::string& path) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return {};
    if (ec) return Failure(Kind::Unavailable, "cannot inspect it: " + ec.message());
    if (!fs::is_regular_file(status)) return Failure(Kind::Unavailable, "it is not a regular file");
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return Failure(Kind::Unavailable, "cannot inspect it: " + ec.message());
    if (size == 0) return {};  // an empty file is a store that was never written
    std::ifstream in(path, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    if (!in.is_open() || in.bad()) return Failure(Kind::Unavailable, "cannot read it");
    static const char kMagic[16] = "SQLite format 3";  // the terminating NUL is part of it
    if (in.gcount() != sizeof header || std::memcmp(header, kMagic, sizeof header) != 0)
        return Failure(Kind::NotAStore, "it is not an SQLite database");
    if (size < 100) return Failure(Kind::NotAStore, "it is truncated (" + std::to_string(size) + " bytes)");
    return {};
}

// Runs a one-row query and hands the row to `read`; a query with no row leaves the output alone.
template <class Read>
int QueryFirstRow(sqlite3* db, const char* sql, Read read) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) read(statement);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

int QueryText(sqlite3* db, const char* sql, std::string& out) {
    return QueryFirstRow(db, sql, [&out](sqlite3_stmt* statement) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        out = text ? text : "";
    });
}

// Every row of a one-column query, one per line.
int QueryLines(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        out += (out.empty() ? "" : "\n") + std::string(text ? text : "");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    return QueryFirstRow(db, sql, [&out](sqlite3_stmt* statement) { out = sqlite3_column_int64(statement, 0); });
}

struct Marks {
    std::int64_t applicationId = 0, version = 0, objects = 0;
    bool Blank() const { return applicationId == 0 && version == 0 && objects == 0; }
};

// One read transaction, so a commit by another copy of the game cannot land between the marks.
SqliteOpenError ReadMarks(sqlite3* db, Marks& marks) {
    const std::pair<const char*, std::int64_t*> queries[] = {{"PRAGMA application_id", &marks.applicationId},
                                                             {"PRAGMA user_version", &marks.version},
                                                             {"SELECT count(*) FROM sqlite_master", &marks.objects}};
    for (const auto& [sql, out] : queries)
        if (int rc = QueryInt(db, sql, *out); rc != SQLITE_OK) return FromSqlite(db, rc, "cannot read it");
    return {};
}

SqliteOpenError CheckMarks(const Marks& marks) {
    if (marks.applicationId != SqliteSettingsStore::kApplicationId)
        return Failure(Kind::NotAStore, "it is an SQLite database of another schema, application id " +
                                            std::to_string(marks.applicationId));
    if (marks.version > SqliteSettingsStore::kSchemaVersion)
        return Failure(Kind::NewerVersion, "it was written by a newer version of the game (schema version " +
                                               std::to_string(marks.version) + ", this build knows up to " +
                                               std::to_string(SqliteSettingsStore::kSchemaVersion) + ")");
    if (marks.version < 1) return Failure(Kind::NotAStore, "it has no schema version");
    return {};
}

// A file with our marks but without the table and columns the store uses is damaged.
SqliteOpenError CheckTable(sqlite3* db) {
    for (const char* sql : {settings_schema::kSelect, settings_schema::kUpsert}) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        sqlite3_finalize(statement);
        if (rc == SQLITE_ERROR) return Failure(Kind::NotAStore, std::string("its settings table is missing or wrong: ") + sqlite3_errmsg(db));
        if (rc != SQLITE_OK) return FromSqlite(db, rc, "cannot read its settings table");
    }
    return {};
}

// A row that breaks the table's rules, as opposed to damage to the file's structure: the other rows
// can still be trusted.
bool IsRowFault(const std::string& line) {
    return line.rfind("CHECK constraint failed in prefs", 0) == 0 || line.rfind("NULL value in prefs.", 0) == 0;
}

SqliteOpenError CheckIntegrity(sqlite3* db) {
    std::string verdict;
    if (int rc = QueryLines(db, "PRAGMA quick_check(20)", verdict); rc != SQLITE_OK)
        return FromSqlite(db, rc, "its integrity check could not finish");
    if (verdict == "ok") return {};
    // The verdict is shown to the player: one line, without SQLite's banner.
    const std::string banner = "*** in database main ***\n";
    if (verdict.rfind(banner, 0) == 0) verdict.erase(0, banner.size());
    bool rowsOnly = true;
    std::string line, shown;
    for (std::size_t at = 0; at <= verdict.size(); ++at) {
        if (at < verdict.size() && verdict[at] != '\n') {
            line += verdict[at];
            continue;
        }
        rowsOnly = rowsOnly && IsRowFault(line);
        shown += (shown.empty() ? "" : " ") + line;
        line.clear();
    }
    SqliteOpenError error = Failure(Kind::NotAStore, "its integrity check failed: " + shown);
    error.salvageable = rowsOnly;
    return error;
}

// FULL makes each commit durable when it returns; the game writes rarely, so the sync is cheap.
SqliteOpenError Configure(sqlite3* db, const std::string& path) {
    std::string mode;
#if defined(__EMSCRIPTEN__)
    // The browser's in-memory files have no shared memory for a WAL index, and the page writes the
    // save folder back file by file: one database file with a rollback journal suits it.
    if (int rc = QueryText(db, "PRAGMA journal_mode = DELETE", mode); rc != SQLITE_OK)
        return FromSqlite(db, rc, "cannot set its journal mode");
#else
    if (int rc = QueryText(db, "PRAGMA journal_mode = WAL", mode); rc != SQLITE_OK)
        return FromSqlite(db, rc, "cannot switch it to WAL mode");
    // Some file systems cannot share the WAL index; the rollback journal is still crash-safe.
    if (mode != "wal") Debug::Log("Settings: " + path + " stays in " + mode + " journal mode");
#endif
    if (int rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return FromSqlite(db, rc, "cannot configure it");
    return {};
}

// Table and marks are created in one transaction, so a file carries our marks only if complete;
// IF NOT EXISTS lets two copies of the game starting at once on a new file both succeed.
SqliteOpenError CreateSchema(sqlite3* db) {
    const std::string sql = std::string("BEGIN IMMEDIATE; ") + settings_schema::kCreateTable +
                            "; PRAGMA application_id = " + std::to_string(SqliteSettingsStore::kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(SqliteSettingsStore::kSchemaVersion) +
                            "; COMMIT;";
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return {};
    SqliteOpenError error = FromSqlite(db, rc, "cannot create the settings table");
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return error;
}

// Everything short of preparing the store's statements, in the order that never writes to a
// file before it is known to be ours.
// The marks and the checks of a file that has them, in one read transaction: what they see is
// one committed state of the file, never half of another copy's creation of it.
SqliteOpenError Inspect(sqlite3* db, bool& fresh) {
    if (int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return FromSqlite(db, rc, "cannot read it");
    Marks marks;
    SqliteOpenError error = ReadMarks(db, marks);
    fresh = !Failed(error) && marks.Blank();
    if (!Failed(error) && !fresh) {
        error = CheckMarks(marks);
        if (!Failed(error)) error = CheckIntegrity(db);
        if (!Failed(error)) error = CheckTable(db);
    }
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return error;
}

SqliteOpenError PrepareDatabase(sqlite3* db, const std::string& path) {
    if (sqlite3_db_readonly(db, "main") == 1) return Failure(Kind::Unavailable, "it can only be opened read-only");
    bool fresh = false;
    SqliteOpenError error = Inspect(db, fresh);
    if (Failed(error)) return error;
    error = Configure(db, path);
    if (!Failed(error) && fresh) error = CreateSchema(db);
    return error;
}

// Some lock waits return at once instead of calling the busy handler (changing the journal mode,
// reading a file another copy is creating): those are tried again until the same time is up.
SqliteOpenError PrepareWithinTimeout(sqlite3* db, const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        SqliteOpenError error = PrepareDatabase(db, path);
        if (!error.busy || std::chrono::steady_clock::now() >= deadline) return error;
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::string& path, SqliteOpenError& error) {
    error = CheckFileBytes(path);
    if (Failed(error)) return nullptr;
    // A name starting with "file:" would read as a URI where SQLite is built to accept those.
    const std::string name = path.rfind("file:", 0) == 0 ? "./" + path : path;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) {
        error = Failure(Kind::Unavailable, "cannot open it: " + (raw ? Describe(raw) : sqlite3_errstr(rc)));
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // A file we turn down is left as found: closing would otherwise checkpoint its WAL into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    error = PrepareWithinTimeout(db.get(), path);
    if (Failed(error)) return nullptr;
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(db.release(), path));
    if (!store->PrepareStatements(error)) return nullptr;
    sqlite3_db_config(store->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
    AnnounceCommits(store->db_);
    return store;
}

}  // namespace af

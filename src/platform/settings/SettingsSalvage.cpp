/*
 * Rebuilds a settings store row by row from a damaged one, and copies another store whole.
 * SalvageRows opens both files, has CreateEmptyStore begin a transaction on the new one, filters
 * the old rows through RowFits and commits at the end, so table, marks and rows land together or
 * not at all. CopyStore leaves the work to SQLite's VACUUM INTO. Connections and statements sit in
 * owning handles, so an early return releases them.
 */
#include "platform/settings/SettingsSalvage.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>

#include "platform/settings/SqliteSettingsSchema.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace af {
namespace {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementCloser>;

DbHandle OpenFile(const std::string& path, int flags) {
    sqlite3* raw = nullptr;
    const std::string name = path.rfind("file:", 0) == 0 ? "./" + path : path;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    // Wrapped before the result is checked, because SQLite usually hands back a handle even when
    // opening fails, and that handle still has to be closed.
    DbHandle db(raw);
    if (rc != SQLITE_OK) return nullptr;
    sqlite3_busy_timeout(db.get(), SqliteSettingsStore::kBusyTimeoutMs);
    return db;
}

StatementHandle Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return nullptr;
    return StatementHandle(raw);
}

// A new file in rollback-journal mode, so it is one file until it is opened as the store.
std::string CreateEmptyStore(sqlite3* db) {
    const std::string sql = std::string("PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; BEGIN IMMEDIATE; ") +
                            settings_schema::kCreateTable + "; PRAGMA application_id = " +
                            std::to_string(SqliteSettingsStore::kApplicationId) + "; PRAGMA user_version = " +
                            std::to_string(SqliteSettingsStore::kSchemaVersion) + ";";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
    return "";
}

// A row keeps the table's rules when its key is text, its kind one of ours and its value present.
bool RowFits(sqlite3_stmt* row) {
    const int kind = sqlite3_column_int(row, 1);
    return sqlite3_column_type(row, 0) == SQLITE_TEXT && sqlite3_column_type(row, 1) == SQLITE_INTEGER &&
           kind >= settings_schema::kInt && kind <= settings_schema::kString &&
           sqlite3_column_type(row, 2) != SQLITE_NULL;
}

}  // namespace

SalvageResult SalvageRows(const std::string& damaged, const std::string& target) {
    SalvageResult result;
    std::error_code ec;
    std::filesystem::remove(target, ec);
    // A journal left by an interrupted attempt could be rolled back into the new file of the same
    // name, so it goes too.
    std::filesystem::remove(target + "-journal", ec);
    // Without the CREATE flag a missing damaged file is an error, not a new empty database.
    DbHandle from = OpenFile(damaged, SQLITE_OPEN_READWRITE);
    DbHandle to = OpenFile(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!from || !to) {
        result.problem = "the files cannot be opened";
        return result;
    }
    // The damaged file is left as it was found, -wal and all.
    sqlite3_db_config(from.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    if (std::string problem = CreateEmptyStore(to.get()); !problem.empty()) {
        result.problem = "the new file cannot be written: " + problem;
        return result;
    }
    // Declared after the connections, so the statements are finalized first on return;
    // sqlite3_close refuses a connection that still has some.
    StatementHandle read = Prepare(from.get(), "SELECT key, kind, value FROM prefs");
    StatementHandle write = Prepare(to.get(), settings_schema::kUpsert);
    if (!read || !write) {
        result.problem = std::string("its rows cannot be read: ") + sqlite3_errmsg(from.get());
        return result;
    }
    int rc;
    while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
        // A row of kind 4, for example, is outside 1 to 3 and is counted as dropped without ending
        // the run.
        if (!RowFits(read.get())) {
            ++result.dropped;
            continue;
        }
        // Columns count from 0 and parameters from 1. Binding the value object keeps its storage
        // class, so an integer is not turned into text.
        for (int column = 0; column < 3; ++column)
            sqlite3_bind_value(write.get(), column + 1, sqlite3_column_value(read.get(), column));
        if (sqlite3_step(write.get()) != SQLITE_DONE) {
            result.problem = std::string("the new file cannot be written: ") + sqlite3_errmsg(to.get());
            return result;
        }
        // SQLite rejects new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(write.get());
        ++result.kept;
    }
    // The loop also ends on a read error; rows copied up to then must not pass for a complete
    // store.
    if (rc != SQLITE_DONE) {
        result.problem = std::string("its rows cannot be read: ") + sqlite3_errmsg(from.get());
        return result;
    }
    // This is the handle's reset, which finalizes the insert, so it is gone before the COMMIT.
    write.reset();
    if (sqlite3_exec(to.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        result.problem = std::string("the new file cannot be written: ") + sqlite3_errmsg(to.get());
        return result;
    }
    result.built = true;
    return result;
}

std::string CopyStore(const std::string& source, const std::string& target) {
    DbHandle from = OpenFile(source, SQLITE_OPEN_READONLY);
    if (!from) return "the file cannot be opened";
    // VACUUM cannot run inside a transaction, so the store's own connection could not do this
    // during a Transaction body.
    StatementHandle vacuum = Prepare(from.get(), "VACUUM INTO ?1");
    if (!vacuum) return sqlite3_errmsg(from.get());
    sqlite3_bind_text(vacuum.get(), 1, target.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(vacuum.get()) != SQLITE_DONE) return sqlite3_errmsg(from.get());
    return "";
}

}  // namespace af

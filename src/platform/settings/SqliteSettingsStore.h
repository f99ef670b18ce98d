#pragma once
// The settings store on disk: one SQLite file in WAL mode. Every write is its own transaction, so a
// crash loses at most the write under way; every read is a query, so nothing cached can go stale.
// The file can be edited outside the game: a value left in another form than the game writes is read
// when it is one value of its kind (StoredValue.h), else it reads as the default with a line in the log,
// and the file is copied aside before the game first saves over it.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/settings/SettingsStore.h"
#include "platform/settings/StoredValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace af {

// Why a settings file could not be opened; the kind decides what may be done with the file.
struct SqliteOpenError {
    enum class Kind {
        None,
        NotAStore,     // the bytes are not a settings store (damaged, foreign): safe to move aside
        NewerVersion,  // written by a later build of the game: leave it alone for that build
        Unavailable,   // cannot be read or written right now: leave it alone
    };
    Kind kind = Kind::None;
    std::string reason;
    bool busy = false;         // another connection held a lock past the wait for it
    bool salvageable = false;  // NotAStore only because of rows that break the table's rules
};

class SqliteSettingsStore : public SettingsStore {
public:
    // Marks in the database header that tell our files from any other SQLite database.
    static constexpr std::int32_t kApplicationId = 0x41465354;  // "AFST"
    static constexpr std::int32_t kSchemaVersion = 1;
    // How long a call waits for another running copy of the game to release the file.
    static constexpr int kBusyTimeoutMs = 2000;

    // Opens the store at `path`, creating it when the file is missing or empty. Returns null and
    // fills `error` when the file cannot serve as the store; the file is never changed then.
    // Locks held by another copy of the game are waited out (up to kBusyTimeoutMs) before giving up.
    static std::unique_ptr<SqliteSettingsStore> Open(const std::string& path, SqliteOpenError& error);

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    int GetInt(const std::string& key, int def = 0) const override;
    float GetFloat(const std::string& key, float def = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Transaction(const std::function<void()>& body) override;

    const std::string& path() const { return path_; }

private:
    SqliteSettingsStore(sqlite3* db, std::string path);
    bool PrepareStatements(SqliteOpenError& error);

    // What one key holds, copied out of the database.
    struct Row {
        int kind = 0;
        StoredValue value;
    };
    // False when the key holds nothing or the read failed (reported).
    bool ReadRow(const std::string& key, Row& row) const;
    // A value of the right kind that an edit outside the game left in a form that is not one value of
    // that kind: logged once per key, and remembered so that the file is copied before it is replaced.
    void ReportUnreadable(const std::string& key, const Row& row, const char* wanted, const std::string& def) const;
    // Before the game's own write replaces such a value (or deletes it), the file as it was is copied
    // aside once, so that what the player had can still be found.
    void KeepCopyBeforeReplacing(const std::string& key);
    void Write(const std::string& key, int kind, std::int64_t number, const std::string* text);
    void FinishWrite(int rc, const char* verb, const std::string* key);
    void ReportFailure(const char* verb, const std::string* key) const;
    std::string ErrorText() const;
    // Inside a transaction: the first failure dooms it, and later writes are dropped.
    void DoomTransaction(const char* verb, const std::string* key) const;
    bool WritesDropped() const { return transactionDepth_ > 0 && !transactionFailure_.empty(); }
    bool RunOutermost(const std::function<void()>& body);
    void EndTransaction(const char* sql);

    sqlite3* db_ = nullptr;
    std::string path_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    // One connection and its statements are shared by every caller, whatever thread it is on.
    // Recursive so that a transaction holds it for its whole body while the body's calls take it again.
    mutable std::recursive_mutex mutex_;
    int transactionDepth_ = 0;
    mutable std::string transactionFailure_;  // why the open transaction is doomed; empty while it is not
    // A failing disk is reported once, not on every write that follows.
    mutable bool failing_ = false;
    mutable std::set<std::string> unreadable_;  // keys reported by ReportUnreadable, not yet replaced
    std::string keptCopy_;                      // where the file was copied before a replacement
};

}  // namespace af

/*
 * Reads and writes settings as rows of one SQLite table, through four statements prepared once and
 * reused for the life of the store. Getters go through ReadRow and then convert the stored value;
 * setters go through Write, and both deletes and writes end in FinishWrite. A recursive mutex
 * guards the connection, the statements and the failure state. Inside a Transaction the first
 * failed read or write is remembered and turns the final commit into a rollback. A value that
 * cannot be read is noted per key, so that the file can be copied before that key is overwritten
 * or deleted.
 */
#include "platform/settings/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <optional>

#include "platform/core/Debug.h"
#include "platform/math/FloatBits.h"
#include "platform/settings/AccessProblem.h"
#include "platform/settings/SettingsFileMoves.h"
#include "platform/settings/SettingsSalvage.h"
#include "platform/settings/SqliteSettingsSchema.h"

namespace af {
namespace schema = settings_schema;

namespace {

// Returns a statement to its unbound, unstepped state when a call is done with it.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    // The reset ends the statement's hold on the database, which an unfinished read would
    // otherwise keep. Clearing the bindings drops the pointers BindText left, which may dangle
    // once the call returns.
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    // A copy would reset the shared statement a second time, possibly while a later call is using
    // it.
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// Keys may hold any bytes; binding with an explicit length keeps embedded NULs.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_STATIC means SQLite does not copy the bytes, so the string has to outlive the
    // StatementUse around the call. Callers meet this by binding their own reference parameters.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

// Takes over the connection, which the destructor closes; the path serves the messages and the
// copy made before an unreadable value is replaced.
SqliteSettingsStore::SqliteSettingsStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

SqliteSettingsStore::~SqliteSettingsStore() {
    // Statements go before the connection, because sqlite3_close fails with SQLITE_BUSY and leaves
    // it open while any remain.
    for (sqlite3_stmt* statement : {select_, upsert_, delete_, deleteAll_}) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

// Stops at the first statement that fails. Open then drops the store, and its destructor releases
// what was prepared up to there.
bool SqliteSettingsStore::PrepareStatements(SqliteOpenError& error) {
    struct Entry {
        const char* sql;
        sqlite3_stmt** statement;
    };
    const Entry entries[] = {{schema::kSelect, &select_},
                             {schema::kUpsert, &upsert_},
                             {schema::kDelete, &delete_},
                             {schema::kDeleteAll, &deleteAll_}};
    for (const Entry& entry : entries) {
        // The persistent flag tells SQLite that the statement will be kept for a long time and
        // reused.
        if (sqlite3_prepare_v3(db_, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr) == SQLITE_OK)
            continue;
        // The table was checked on opening, so this is a passing condition, not damage.
        error.kind = SqliteOpenError::Kind::Unavailable;
        error.reason = std::string("cannot prepare its queries: ") + sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

// SQLite's words plus the system's cause when there is one: "disk I/O error" alone does not say
// that the disk is full or the file was made read-only.
std::string SqliteSettingsStore::ErrorText() const {
    std::string text = sqlite3_errmsg(db_);
    if (int system = sqlite3_system_errno(db_)) text += " (" + DescribeErrno(system) + ")";
    return text;
}

void SqliteSettingsStore::ReportFailure(const char* verb, const std::string* key) const {
    // One report per run of failures: a successful write clears the flag in FinishWrite, but a
    // successful read does not.
    if (failing_) return;
    failing_ = true;
    std::string action = verb;
    if (key) action += " \"" + *key + "\"";
    const std::string text = "could not " + action + " in " + path_ + ": " + ErrorText();
    Debug::Log("Settings: " + text + " (further failures are not logged until a write succeeds)");
    TellFailure("The settings " + text + ".");
}

// False means either no such row or a failed read. Callers treat both alike, and within a
// transaction the doom keeps decisions based on a failed read from being committed.
bool SqliteSettingsStore::ReadRow(const std::string& key, Row& row) const {
    StatementUse use(select_);
    BindText(select_, 1, key);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        ReportFailure("read", &key);
        DoomTransaction("read", &key);
        return false;
    }
    row.kind = sqlite3_column_int(select_, 0);
    StoredValue& value = row.value;
    switch (sqlite3_column_type(select_, 1)) {
        case SQLITE_INTEGER:
            value.storage = StoredValue::Storage::Integer;
            value.integer = sqlite3_column_int64(select_, 1);
            break;
        case SQLITE_FLOAT:
            value.storage = StoredValue::Storage::Real;
            value.real = sqlite3_column_double(select_, 1);
            break;
        case SQLITE_TEXT: {
            value.storage = StoredValue::Storage::Text;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
            // The byte count is asked for after the text pointer, the order SQLite advises, and an
            // explicit length keeps embedded NULs.
            value.text.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select_, 1)));
            break;
        }
        // Takes NULL as well as blobs. SQLite returns a null pointer for NULL and for an empty
        // blob, both with length 0, so the fallback yields an empty text.
        default: {
            value.storage = StoredValue::Storage::Blob;
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select_, 1));
            value.text.assign(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(select_, 1)));
        }
    }
    return true;
}

// A row of another kind is the game's own doing (a key set as another type) and reads as the default
// without a word. A row of the asked kind whose value is in another form can only come from an edit
// outside the game: read when it means one value of the kind ('500' for an int), else reported.
int SqliteSettingsStore::GetInt(const std::string& key, int def) const {
    // The mutex is recursive because a Transaction body calls these methods on the thread that
    // already holds it.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Row row;
    if (!ReadRow(key, row) || row.kind != schema::kInt) return def;
    if (std::optional<int> value = ReadAsInt(row.value)) return *value;
    ReportUnreadable(key, row, "a whole number the game can hold", std::to_string(def));
    return def;
}

float SqliteSettingsStore::GetFloat(const std::string& key, float def) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Row row;
    if (!ReadRow(key, row) || row.kind != schema::kFloat) return def;
    if (std::optional<float> value = ReadAsFloat(row.value)) return *value;
    // The default is wrapped as a stored value so that the message describes it in the same form
    // as the value found.
    StoredValue shown;
    shown.storage = StoredValue::Storage::Real;
    shown.real = def;
    ReportUnreadable(key, row, "a number", DescribeStored(shown));
    return def;
}

std::string SqliteSettingsStore::GetString(const std::string& key, const std::string& def) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Row row;
    if (!ReadRow(key, row) || row.kind != schema::kString) return def;
    if (std::optional<std::string> value = ReadAsString(row.value)) return *value;
    StoredValue shown;
    shown.storage = StoredValue::Storage::Text;
    shown.text = def;
    ReportUnreadable(key, row, "text", DescribeStored(shown));
    return def;
}

void SqliteSettingsStore::ReportUnreadable(const std::string& key, const Row& row, const char* wanted,
                                           const std::string& def) const {
    // The set keeps a key that is read over and over from filling the log, and it also tells
    // KeepCopyBeforeReplacing which keys need a copy. Once the key has been written or deleted, a
    // new unreadable value is reported again.
    if (!unreadable_.insert(key).second) return;
    Debug::Log("Settings: \"" + key + "\" in " + path_ + " holds " + DescribeStored(row.value) + ", which is not " +
               wanted + "; it reads as " + def + ", and the file keeps it until the game saves \"" + key +
               "\" again (a copy of the file is kept then)");
}

// Acts only on keys a getter has reported; the others return at once. One copy serves the whole
// life of the store: if "a" and "b" are both unreadable, saving "a" makes the copy and saving "b"
// only logs its name.
void SqliteSettingsStore::KeepCopyBeforeReplacing(const std::string& key) {
    if (unreadable_.erase(key) == 0) return;
    if (keptCopy_.empty()) {
        const std::string copy = FreeAsideName(path_, ".unread-");
        if (std::string problem = CopyStore(path_, copy); !problem.empty()) {
            Debug::Log("Settings: \"" + key + "\" in " + path_ +
                       " is saved over a value the game could not read, and no copy of the file could be kept: " +
                       problem);
            // The caller's write goes ahead without a copy. As keptCopy_ stays empty, the next
            // unreadable key to be replaced tries again.
            return;
        }
        keptCopy_ = copy;
    }
    Debug::Log("Settings: \"" + key + "\" in " + path_ + " is saved over a value the game could not read; " +
               keptCopy_ + " keeps the file as it was");
}

bool SqliteSettingsStore::HasKey(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Row row;
    // True for a value the getters cannot read too, since only the row's presence counts.
    return ReadRow(key, row);
}

// Autocommit: each statement below is a transaction of its own, durable once it returns.
void SqliteSettingsStore::Write(const std::string& key, int kind, std::int64_t number, const std::string* text) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (WritesDropped()) return;
    // This has to precede the upsert: outside a transaction the old value is gone from the file as
    // soon as that statement finishes.
    KeepCopyBeforeReplacing(key);
    StatementUse use(upsert_);
    BindText(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, kind);
    // The pointer decides the value's storage class; for strings the number is ignored.
    if (text)
        BindText(upsert_, 3, *text);
    else
        sqlite3_bind_int64(upsert_, 3, number);
    FinishWrite(sqlite3_step(upsert_), "write", &key);
}

void SqliteSettingsStore::FinishWrite(int rc, const char* verb, const std::string* key) {
    // A delete that matches no row also ends in SQLITE_DONE, so removing a missing key counts as
    // success.
    if (rc == SQLITE_DONE) {
        failing_ = false;
        return;
    }
    ReportFailure(verb, key);
    DoomTransaction(verb, key);
}

void SqliteSettingsStore::SetInt(const std::string& key, int value) { Write(key, schema::kInt, value, nullptr); }

void SqliteSettingsStore::SetFloat(const std::string& key, float value) {
    // Stores the bit pattern as an integer: 1.0f becomes 1065353216 (0x3F800000).
    Write(key, schema::kFloat, FloatBits(value), nullptr);
}

void SqliteSettingsStore::SetString(const std::string& key, const std::string& value) {
    Write(key, schema::kString, 0, &value);
}

void SqliteSettingsStore::DeleteKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (WritesDropped()) return;
    KeepCopyBeforeReplacing(key);
    StatementUse use(delete_);
    BindText(delete_, 1, key);
    FinishWrite(sqlite3_step(delete_), "delete", &key);
}

void SqliteSettingsStore::DeleteAll() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (WritesDropped()) return;
    // With the set emptied, no copy of the file is made for these keys. It happens after the
    // dropped-write check, so a doomed transaction leaves the set alone.
    unreadable_.clear();  // the player asked for everything to go
    StatementUse use(deleteAll_);
    FinishWrite(sqlite3_step(deleteAll_), "delete all keys", nullptr);
}

void SqliteSettingsStore::DoomTransaction(const char* verb, const std::string* key) const {
    // Does nothing outside a transaction, where a failed statement affects only itself. The first
    // failure is kept, since later ones may merely follow from it.
    if (transactionDepth_ == 0 || !transactionFailure_.empty()) return;
    transactionFailure_ = std::string("could not ") + verb + (key ? " \"" + *key + "\"" : "") + ": " + ErrorText();
}

// BEGIN IMMEDIATE takes the write lock at once (waiting out another copy of the game within the
// busy timeout), so what the body reads cannot change under it before it commits.
bool SqliteSettingsStore::Transaction(const std::function<void()>& body) {
    // Held until the body and its commit or rollback are over, which is what makes other threads
    // wait.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // A nested call has no savepoint and leaves the depth at 1. Its result covers the whole outer
    // transaction so far, so it is false even when the failure came before this body ran.
    if (transactionDepth_ > 0) {
        body();
        return transactionFailure_.empty();
    }
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Debug::Log("Settings: a change to " + path_ + " was not saved: cannot start a transaction: " +
                   sqlite3_errmsg(db_));
        return false;
    }
    return RunOutermost(body);
}

bool SqliteSettingsStore::RunOutermost(const std::function<void()>& body) {
    transactionDepth_ = 1;
    transactionFailure_.clear();
    try {
        body();
    } catch (...) {
        // The depth must be back at 0 before the exception leaves, or the next Transaction would
        // take itself for a nested one and never begin or commit.
        EndTransaction("ROLLBACK");
        throw;
    }
    // COMMIT is tried only when nothing failed, and its own failure joins the same path to the log
    // and the rollback.
    if (transactionFailure_.empty() && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        transactionFailure_ = std::string("could not commit: ") + sqlite3_errmsg(db_);
    // Copied because EndTransaction clears the member before the result is returned.
    const std::string failure = transactionFailure_;
    if (!failure.empty())
        Debug::Log("Settings: a change to " + path_ + " was rolled back, none of it was saved: " + failure);
    EndTransaction(failure.empty() ? nullptr : "ROLLBACK");
    return failure.empty();
}

// A failed COMMIT may leave the transaction open; SQLite may also have rolled it back already.
void SqliteSettingsStore::EndTransaction(const char* sql) {
    // Autocommit is on when no transaction is open, and a ROLLBACK would then only raise an error.
    // After a successful COMMIT sql is null, and just the state below is reset.
    if (sql && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    transactionDepth_ = 0;
    transactionFailure_.clear();
}

}  // namespace af

/*
 * Keeps the player's profile and scores in SQLite tables. The public calls post jobs to one
 * worker, and only those jobs touch the connection and the player id. Authenticate has to succeed
 * first: it opens the database, creates the tables and loads or makes the profile, and until then
 * reports and reads are turned down. The player name is the exception to the worker rule, as other
 * threads may ask for it, so it has its own mutex.
 */
#include "platform/gameservices/LocalGameServicesProvider.h"

#include <sqlite3.h>

#include <ctime>
#include <random>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/settings/SaveWrites.h"

namespace af {
namespace {

// Another connection may hold the file's lock; SQLite then retries for up to two seconds instead
// of failing at once with a busy error.
constexpr int kBusyTimeoutMs = 2000;

// Run at every open, so each statement must be harmless when its table or index already exists.
// The index matches the filter and main sort of ReadScores. The scores table keeps its implicit
// rowid because that query uses it as the last tie-break.
constexpr const char* kCreateTables =
    "CREATE TABLE IF NOT EXISTS gameservices_profile ("
    " id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, created_at INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS gameservices_scores ("
    " leaderboard TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, reported_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS gameservices_scores_by_board ON gameservices_scores (leaderboard, score DESC);";

// A prepared statement that finalises itself.
class Statement {
public:
    // When preparing fails, s_ stays null, which sqlite3_finalize accepts, so the destructor needs
    // no check.
    Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return ok_; }
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive this call.
    // Parameters count from 1, while the columns read below count from 0.
    void Bind(int i, const std::string& v) { sqlite3_bind_text(s_, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT); }
    void Bind(int i, int64_t v) { sqlite3_bind_int64(s_, i, v); }
    int Step() { return sqlite3_step(s_); }
    std::string Text(int col) const {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        // SQLite gives a null pointer for an SQL NULL, and building a std::string from that would
        // be undefined.
        return t ? t : "";
    }
    int64_t Int(int col) const { return sqlite3_column_int64(s_, col); }

private:
    sqlite3_stmt* s_ = nullptr;
    bool ok_ = false;
};

std::string NewPlayerId() {
    std::random_device device;
    // Two 32-bit draws fill the upper and lower halves of the 64-bit seed.
    std::mt19937_64 rng((uint64_t(device()) << 32) ^ device());
    static const char* kHex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 16; ++i) id += kHex[rng() % 16];
    return id;
}

}  // namespace

LocalGameServicesProvider::LocalGameServicesProvider(std::string databasePath)
    : path_(std::move(databasePath)), worker_(MakeTaskRunner()) {}

std::shared_ptr<LocalGameServicesProvider> LocalGameServicesProvider::InMemory() {
    return std::make_shared<LocalGameServicesProvider>(":memory:");
}

LocalGameServicesProvider::~LocalGameServicesProvider() {
    // Jobs use db_ through a raw this pointer, so the worker must be gone before the connection
    // closes.
    worker_.reset();
    if (db_) sqlite3_close(db_);
}

std::string LocalGameServicesProvider::LocalPlayerName() const {
    std::lock_guard<std::mutex> lock(nameMutex_);
    return playerName_;
}

// Opens on first use and remembers either outcome: after one failure this object never tries
// again, and later calls return false without logging.
bool LocalGameServicesProvider::OpenDatabase() {
    if (db_) return true;
    if (openFailed_) return false;
    // SQLite can read a name starting with "file:" as a URI. Prefixing it turns "file:a.db" into
    // "./file:a.db", an ordinary relative path; ":memory:" passes unchanged.
    const std::string name = path_.rfind("file:", 0) == 0 ? "./" + path_ : path_;
    int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        // Set before the tables are created, since that step can meet a lock too.
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        AnnounceCommits(db_);
        rc = sqlite3_exec(db_, kCreateTables, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // The message is read before closing because it belongs to the handle. A failed open
        // usually still yields a handle, which has to be closed as well.
        Debug::Log("Game services: cannot use " + path_ + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
        sqlite3_close(db_);
        db_ = nullptr;
        openFailed_ = true;
        return false;
    }
    return true;
}

bool LocalGameServicesProvider::LoadOrCreateProfile() {
    // Should there be several profiles, the oldest one is the player.
    Statement read(db_, "SELECT id, name FROM gameservices_profile ORDER BY created_at LIMIT 1");
    if (!read.ok()) return false;
    int rc = read.Step();
    std::string id, name;
    if (rc == SQLITE_ROW) {
        id = read.Text(0);
        name = read.Text(1);
    } else if (rc == SQLITE_DONE) {
        // Only SQLITE_DONE means the table is empty. Other codes are errors and must not lead
        // here, or a locked file would produce a second player. An id starting "3fa9" gives the
        // name "Pilot 3fa9".
        id = NewPlayerId();
        name = "Pilot " + id.substr(0, 4);
        Statement insert(db_, "INSERT INTO gameservices_profile (id, name, created_at) VALUES (?1, ?2, ?3)");
        if (!insert.ok()) return false;
        insert.Bind(1, id);
        insert.Bind(2, name);
        insert.Bind(3, int64_t(std::time(nullptr)));
        if (insert.Step() != SQLITE_DONE) return false;
    } else {
        return false;
    }
    // Reached only once the row has been read or stored, so a failure leaves the previous id and
    // name alone.
    playerId_ = id;
    std::lock_guard<std::mutex> lock(nameMutex_);
    playerName_ = name;
    return true;
}

void LocalGameServicesProvider::Authenticate(Done done) {
    worker_->Post([this, done = std::move(done)] {
        bool ok = authenticated_ || (OpenDatabase() && LoadOrCreateProfile());
        // A failed open has already been logged and leaves db_ null, so this reports profile
        // errors only.
        if (!ok && db_) Debug::Log(std::string("Game services: cannot read the player profile: ") + sqlite3_errmsg(db_));
        authenticated_ = ok;
        if (done) done(ok);
    });
}

// Adds a row for every report and replaces none, so one player can hold several places on a board.
bool LocalGameServicesProvider::InsertScore(int64_t score, const std::string& leaderboardId) {
    Statement insert(db_, "INSERT INTO gameservices_scores (leaderboard, player, score, reported_at) VALUES (?1, ?2, ?3, ?4)");
    if (!insert.ok()) return false;
    insert.Bind(1, leaderboardId);
    insert.Bind(2, playerId_);
    insert.Bind(3, score);
    insert.Bind(4, int64_t(std::time(nullptr)));
    return insert.Step() == SQLITE_DONE;
}

void LocalGameServicesProvider::ReportScore(int64_t score, const std::string& leaderboardId, Done done) {
    worker_->Post([this, score, leaderboardId, done = std::move(done)] {
        // The order matters: authenticated_ guarantees that playerId_ is set before InsertScore
        // stores it.
        bool ok = authenticated_ && !leaderboardId.empty() && OpenDatabase() && InsertScore(score, leaderboardId);
        if (done) done(ok);
    });
}

LeaderboardPage LocalGameServicesProvider::ReadScores(const std::string& leaderboardId, int maxCount) {
    LeaderboardPage page;
    page.title = "High scores";
    // The left join keeps scores whose player has no profile row, shown as "Pilot". Equal scores
    // go to the earlier report, then to the earlier insert. A negative limit means no limit in
    // SQLite.
    Statement read(db_,
                   "SELECT s.player, COALESCE(p.name, 'Pilot'), s.score, s.reported_at FROM gameservices_scores s"
                   " LEFT JOIN gameservices_profile p ON p.id = s.player WHERE s.leaderboard = ?1"
                   " ORDER BY s.score DESC, s.reported_at ASC, s.rowid ASC LIMIT ?2");
    if (!read.ok()) return page;
    read.Bind(1, leaderboardId);
    read.Bind(2, int64_t(maxCount));
    int rc;
    while ((rc = read.Step()) == SQLITE_ROW) {
        LeaderboardEntry e;
        // Rank is the position in the result, so scores of 900, 900 and 700 rank 1, 2 and 3.
        e.rank = int(page.entries.size()) + 1;
        e.playerId = read.Text(0);
        e.playerName = read.Text(1);
        e.score = read.Int(2);
        e.reportedAt = read.Int(3);
        e.localPlayer = e.playerId == playerId_;
        page.entries.push_back(std::move(e));
    }
    // An error midway keeps the rows read so far but leaves the page not ok; an empty board is ok
    // with no entries.
    page.ok = rc == SQLITE_DONE;
    return page;
}

void LocalGameServicesProvider::LoadScores(const std::string& leaderboardId, int maxCount,
                                           std::function<void(LeaderboardPage)> done) {
    worker_->Post([this, leaderboardId, maxCount, done = std::move(done)] {
        LeaderboardPage page;
        if (authenticated_ && OpenDatabase()) page = ReadScores(leaderboardId, maxCount);
        if (done) done(std::move(page));
    });
}

}  // namespace af

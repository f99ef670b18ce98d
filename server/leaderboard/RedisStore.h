#pragma once
// The leaderboards in Redis. Keys:
//   lb:player:<id>        hash: name, salt, tokenHash, createdAt (one per player)
//   lb:{<board>}:scores   sorted set: player id -> best score (the order of the board)
//   lb:{<board>}:best     hash: player id -> best score as exact decimal digits
//   lb:{<board>}:time     hash: player id -> when that best was reported (seconds since 1970)
//   lb:rate:<id>:<minute> counter of one player's reports in one minute, gone after two
// The braces are a cluster hash tag: one board's three keys share a slot, so the script that updates
// them runs on one node. A sorted set orders by a double, exact only up to 2^53; the exact best lives
// beside it, and "only when higher" is decided on those digits.
//
// Connections are pooled: each request borrows one, so the server's threads never share a connection.
// Every call throws StoreUnavailable when Redis cannot be reached or answers with an error.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct redisContext;

namespace lbserver {

struct RedisAddress {
    std::string host = "127.0.0.1";
    int port = 6379;
    std::string password;  // empty: no AUTH
};

class StoreUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlayerRecord {
    std::string name, salt, tokenHash;
};

struct BoardEntry {
    int64_t rank = 0;  // 1 + the number of players with a higher score: a tie shares its rank
    std::string playerId, name;
    int64_t score = 0;
    int64_t reportedAt = 0;
};

struct ReportOutcome {
    bool improved = false;
    int64_t best = 0;
    int64_t rank = 0;
};

class RedisStore {
public:
    RedisStore(RedisAddress address, std::chrono::milliseconds timeout);
    ~RedisStore();
    RedisStore(const RedisStore&) = delete;
    RedisStore& operator=(const RedisStore&) = delete;

    void Ping();
    // False if the id is taken (never in practice: ids are 128 random bits).
    bool CreatePlayer(const std::string& id, const PlayerRecord& record, int64_t createdAt);
    std::optional<PlayerRecord> FindPlayer(const std::string& id);
    // Counts one report of this player in the minute `minute`; returns the count so far.
    int64_t CountReport(const std::string& id, int64_t minute);
    ReportOutcome ReportScore(const std::string& board, const std::string& id, int64_t score, int64_t now);
    std::vector<BoardEntry> Top(const std::string& board, int count);
    std::optional<BoardEntry> Entry(const std::string& board, const std::string& id);

    class Connection;

private:
    std::unique_ptr<Connection> Borrow(bool& reused);
    void Return(std::unique_ptr<Connection> c);
    template <class F>
    auto WithConnection(F&& f);

    const RedisAddress address_;
    const std::chrono::milliseconds timeout_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace lbserver

#include "RedisStore.h"

#include <hiredis/hiredis.h>

#include <utility>

namespace lbserver {
namespace {

// Keeps the best only when the new score is higher. Scores are canonical decimal digits (no sign, no
// leading zeros), so a longer one is larger and equal lengths compare as text: exact for all 63 bits,
// where the sorted set's double is not. Answers whether it improved, the best and the player's rank.
// KEYS: scores, best, time. ARGV: player, score, now.
constexpr const char* kReportScript = R"lua(
local old = redis.call('HGET', KEYS[2], ARGV[1])
local new = ARGV[2]
local improved = 0
if not old or #new > #old or (#new == #old and new > old) then
  redis.call('HSET', KEYS[2], ARGV[1], new)
  redis.call('HSET', KEYS[3], ARGV[1], ARGV[3])
  redis.call('ZADD', KEYS[1], new, ARGV[1])
  improved = 1
  old = new
end
local above = redis.call('ZCOUNT', KEYS[1], '(' .. redis.call('ZSCORE', KEYS[1], ARGV[1]), '+inf')
return {improved, old, above + 1}
)lua";

// One player's best, its time and its rank (1 + the players strictly above). KEYS: scores, best, time.
constexpr const char* kEntryScript = R"lua(
local s = redis.call('ZSCORE', KEYS[1], ARGV[1])
if not s then return false end
local above = redis.call('ZCOUNT', KEYS[1], '(' .. s, '+inf')
return {above + 1, redis.call('HGET', KEYS[2], ARGV[1]), redis.call('HGET', KEYS[3], ARGV[1]) or '0'}
)lua";

struct ReplyFree {
    void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyFree>;

std::string PlayerKey(const std::string& id) { return "lb:player:" + id; }
std::string BoardKey(const std::string& board, const char* part) { return "lb:{" + board + "}:" + part; }

int64_t ToInt(const redisReply* r) {
    if (!r) return 0;
    if (r->type == REDIS_REPLY_INTEGER) return r->integer;
    if (r->type == REDIS_REPLY_STRING) return std::stoll(std::string(r->str, r->len));
    return 0;
}

std::string ToString(const redisReply* r) {
    return r && (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS) ? std::string(r->str, r->len) : "";
}

}  // namespace

class RedisStore::Connection {
public:
    Connection(const RedisAddress& a, std::chrono::milliseconds timeout) {
        const timeval tv{long(timeout.count() / 1000), long(timeout.count() % 1000) * 1000};
        c_ = redisConnectWithTimeout(a.host.c_str(), a.port, tv);
        if (!c_ || c_->err) {
            const std::string why = c_ ? c_->errstr : "out of memory";
            if (c_) redisFree(c_);
            c_ = nullptr;
            throw StoreUnavailable("cannot reach Redis at " + a.host + ":" + std::to_string(a.port) + ": " + why);
        }
        redisSetTimeout(c_, tv);
        if (!a.password.empty()) Run({"AUTH", a.password});  // the password is never put in a message
    }
    ~Connection() {
        if (c_) redisFree(c_);
    }
    bool broken() const { return broken_; }
    // The socket failed (not Redis refusing a command): Redis went away, perhaps to come back.
    bool lost() const { return lost_; }

    Reply Run(const std::vector<std::string>& args) {
        Append(args);
        return Next();
    }
    void Append(const std::vector<std::string>& args) {
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        for (const std::string& a : args) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
        if (redisAppendCommandArgv(c_, int(args.size()), argv.data(), lengths.data()) != REDIS_OK) Fail();
    }
    Reply Next() {
        void* raw = nullptr;
        if (redisGetReply(c_, &raw) != REDIS_OK || !raw) Fail();
        Reply r(static_cast<redisReply*>(raw));
        if (r->type == REDIS_REPLY_ERROR) {
            const std::string text(r->str, r->len);
            if (text.rfind("NOSCRIPT", 0) == 0) throw NoScript();
            broken_ = true;  // answers to the rest of a pipeline may still be on their way
            throw StoreUnavailable("Redis refused a command: " + text);
        }
        return r;
    }
    // Runs a script by its digest, loading it into this Redis the first time (or after a restart).
    Reply Script(const char* body, std::string& sha, const std::vector<std::string>& keys,
                 const std::vector<std::string>& args) {
        for (int attempt = 0;; ++attempt) {
            if (sha.empty()) sha = ToString(Run({"SCRIPT", "LOAD", body}).get());
            std::vector<std::string> call{"EVALSHA", sha, std::to_string(keys.size())};
            call.insert(call.end(), keys.begin(), keys.end());
            call.insert(call.end(), args.begin(), args.end());
            try {
                return Run(call);
            } catch (const NoScript&) {
                sha.clear();
                if (attempt > 0) throw StoreUnavailable("Redis lost a script twice");
            }
        }
    }

    std::string reportSha, entrySha;

private:
    struct NoScript {};
    [[noreturn]] void Fail() {
        broken_ = lost_ = true;
        throw StoreUnavailable(std::string("Redis connection failed: ") + (c_->errstr[0] ? c_->errstr : "no reply"));
    }
    redisContext* c_ = nullptr;
    bool broken_ = false;
    bool lost_ = false;
};

RedisStore::RedisStore(RedisAddress address, std::chrono::milliseconds timeout)
    : address_(std::move(address)), timeout_(timeout) {}

RedisStore::~RedisStore() = default;

std::unique_ptr<RedisStore::Connection> RedisStore::Borrow(bool& reused) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            reused = true;
            return c;
        }
    }
    reused = false;
    return std::make_unique<Connection>(address_, timeout_);
}

void RedisStore::Return(std::unique_ptr<Connection> c) {
    if (c->broken()) return;  // a connection that failed mid-reply may hold a stray answer: drop it
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(std::move(c));
}

// A pooled connection that finds its socket dead means Redis was restarted: every idle connection is
// as dead, so they all go, and the call is made once more on a new connection. A restarted Redis never
// saw what was sent on the old socket; should a reply alone have been lost, the repeat is harmless (a
// report keeps the higher best, a registration answers that the id is taken).
template <class F>
auto RedisStore::WithConnection(F&& f) {
    for (int attempt = 0;; ++attempt) {
        bool reused = false;
        std::unique_ptr<Connection> c = Borrow(reused);
        try {
            auto result = f(*c);
            Return(std::move(c));
            return result;
        } catch (const StoreUnavailable&) {
            const bool retry = reused && c->lost() && attempt == 0;
            if (!c->broken()) Return(std::move(c));
            if (!retry) throw;
            std::lock_guard<std::mutex> lock(mutex_);
            idle_.clear();
        }
    }
}

void RedisStore::Ping() {
    WithConnection([](Connection& c) { return c.Run({"PING"}); });
}

bool RedisStore::CreatePlayer(const std::string& id, const PlayerRecord& p, int64_t createdAt) {
    return WithConnection([&](Connection& c) {
        // HSETNX on the name claims the id; the other fields follow in the same transaction.
        c.Append({"MULTI"});
        c.Append({"HSETNX", PlayerKey(id), "name", p.name});
        c.Append({"HSET", PlayerKey(id), "salt", p.salt, "tokenHash", p.tokenHash, "createdAt", std::to_string(createdAt)});
        c.Append({"EXEC"});
        c.Next();
        c.Next();
        c.Next();
        Reply exec = c.Next();
        return exec->type == REDIS_REPLY_ARRAY && exec->elements == 2 && ToInt(exec->element[0]) == 1;
    });
}

std::optional<PlayerRecord> RedisStore::FindPlayer(const std::string& id) {
    return WithConnection([&](Connection& c) -> std::optional<PlayerRecord> {
        Reply r = c.Run({"HMGET", PlayerKey(id), "name", "salt", "tokenHash"});
        if (r->type != REDIS_REPLY_ARRAY || r->elements != 3) return std::nullopt;
        for (size_t i = 0; i < 3; ++i)
            if (r->element[i]->type != REDIS_REPLY_STRING) return std::nullopt;
        return PlayerRecord{ToString(r->element[0]), ToString(r->element[1]), ToString(r->element[2])};
    });
}

int64_t RedisStore::CountReport(const std::string& id, int64_t minute) {
    return WithConnection([&](Connection& c) {
        const std::string key = "lb:rate:" + id + ":" + std::to_string(minute);
        // The counter outlives its minute a little, so a slow clock on another server still sees it.
        c.Append({"INCR", key});
        c.Append({"EXPIRE", key, "120"});
        const int64_t n = ToInt(c.Next().get());
        c.Next();
        return n;
    });
}

ReportOutcome RedisStore::ReportScore(const std::string& board, const std::string& id, int64_t score, int64_t now) {
    return WithConnection([&](Connection& c) {
        Reply r = c.Script(kReportScript, c.reportSha,
                           {BoardKey(board, "scores"), BoardKey(board, "best"), BoardKey(board, "time")},
                           {id, std::to_string(score), std::to_string(now)});
        if (r->type != REDIS_REPLY_ARRAY || r->elements != 3) throw StoreUnavailable("unexpected reply to a report");
        return ReportOutcome{ToInt(r->element[0]) == 1, ToInt(r->element[1]), ToInt(r->element[2])};
    });
}

std::vector<BoardEntry> RedisStore::Top(const std::string& board, int count) {
    return WithConnection([&](Connection& c) {
        std::vector<BoardEntry> entries;
        Reply ids = c.Run({"ZREVRANGE", BoardKey(board, "scores"), "0", std::to_string(count - 1)});
        if (ids->type != REDIS_REPLY_ARRAY || ids->elements == 0) return entries;
        std::vector<std::string> best{"HMGET", BoardKey(board, "best")}, time{"HMGET", BoardKey(board, "time")};
        for (size_t i = 0; i < ids->elements; ++i) {
            entries.push_back({0, ToString(ids->element[i]), "", 0, 0});
            best.push_back(entries.back().playerId);
            time.push_back(entries.back().playerId);
        }
        // One round trip for the exact scores, the times and every name.
        c.Append(best);
        c.Append(time);
        for (const BoardEntry& e : entries) c.Append({"HGET", PlayerKey(e.playerId), "name"});
        Reply scores = c.Next(), times = c.Next();
        for (size_t i = 0; i < entries.size(); ++i) {
            BoardEntry& e = entries[i];
            e.score = i < scores->elements ? ToInt(scores->element[i]) : 0;
            e.reportedAt = i < times->elements ? ToInt(times->element[i]) : 0;
            e.name = ToString(c.Next().get());
            // Competition ranking: equal scores share the rank of the first of them.
            e.rank = i > 0 && e.score == entries[i - 1].score ? entries[i - 1].rank : int64_t(i) + 1;
        }
        return entries;
    });
}

std::optional<BoardEntry> RedisStore::Entry(const std::string& board, const std::string& id) {
    return WithConnection([&](Connection& c) -> std::optional<BoardEntry> {
        Reply r = c.Script(kEntryScript, c.entrySha,
                           {BoardKey(board, "scores"), BoardKey(board, "best"), BoardKey(board, "time")}, {id});
        if (r->type != REDIS_REPLY_ARRAY || r->elements != 3) return std::nullopt;
        BoardEntry e{ToInt(r->element[0]), id, "", ToInt(r->element[1]), ToInt(r->element[2])};
        e.name = ToString(c.Run({"HGET", PlayerKey(id), "name"}).get());
        return e;
    });
}

}  // namespace lbserver

/*
 * Answers the leaderboard's HTTP requests by checking each one and then reading or changing the
 * Redis store. MountLeaderboardApi binds the paths to methods of one shared Api object, wrapped so
 * that a storage failure becomes a refusal. A handler runs its checks in order; the first to fail
 * writes the response itself and ends the request, so a score is stored only after all of them
 * have passed. The object keeps nothing between requests: players, scores and report counts live
 * in the store.
 */
#include "LeaderboardApi.h"

#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "RedisStore.h"
#include "Secrets.h"
#include "Validation.h"

namespace lbserver {
namespace {

using nlohmann::json;

constexpr size_t kPlayerIdBytes = kPlayerIdHexDigits / 2, kSecretBytes = kSecretHexDigits / 2, kSaltBytes = 16;

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Send(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& why) { Send(res, status, {{"error", why}}); }

json EntryJson(const BoardEntry& e) {
    return {{"rank", e.rank}, {"playerId", e.playerId}, {"name", e.name}, {"score", e.score}, {"reportedAt", e.reportedAt}};
}

// The body as a JSON object, or a refusal.
bool ReadObject(const httplib::Request& req, httplib::Response& res, json& out) {
    // With exceptions turned off, malformed text gives a discarded value; a throw would end in the
    // exception handler as a 500 instead of a 400.
    out = json::parse(req.body, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        Refuse(res, 400, "the body must be a JSON object");
        return false;
    }
    return true;
}

// One instance serves all requests, possibly on several threads at once, so it has no members that
// change. The store is held by reference and must outlive the server; the settings are a copy.
class Api {
public:
    Api(RedisStore& store, const ApiSettings& settings) : store_(store), settings_(settings) {}

    void Register(const httplib::Request& req, httplib::Response& res) {
        json body;
        if (!ReadObject(req, res, body)) return;
        std::string name;
        // An empty reason means accepted, and from then on the name used is the one CheckName
        // wrote out, not the one in the body.
        const std::string why = body.contains("name") && body["name"].is_string()
                                    ? CheckName(body["name"].get<std::string>(), name)
                                    : "name must be a string";
        if (!why.empty()) return Refuse(res, 400, why);
        const std::string id = RandomHex(kPlayerIdBytes), secret = RandomHex(kSecretBytes), salt = RandomHex(kSaltBytes);
        // The store gets only the salt and the salted hash, so the reply below is the one time the
        // secret can be handed out.
        if (!store_.CreatePlayer(id, {name, salt, HashSecret(salt, secret)}, Now()))
            return Refuse(res, 409, "player id taken; register again");
        Send(res, 201, {{"playerId", id}, {"token", id + "." + secret}, {"name", name}});
    }

    void Me(const httplib::Request& req, httplib::Response& res) {
        std::string id, name;
        if (!Authorise(req, res, id, name)) return;
        Send(res, 200, {{"playerId", id}, {"name", name}});
    }

    void Report(const httplib::Request& req, httplib::Response& res) {
        const std::string board = req.matches[1];
        if (!KnownBoard(board, res)) return;
        std::string id, name;
        if (!Authorise(req, res, id, name)) return;
        json body;
        if (!ReadObject(req, res, body)) return;
        int64_t score = 0;
        const std::string why = body.contains("score") ? CheckScore(body["score"], score) : "score is missing";
        if (!why.empty()) return Refuse(res, 400, why);
        // Counting comes after the checks above, so a malformed report uses up nothing. The count
        // includes this report: with a limit of 30, the 30th in a minute passes and the 31st is
        // refused. Dividing by 60 numbers the minutes, so seconds 120 to 179 are all minute 2, and
        // the next minute is at most 60 seconds away, as Retry-After says.
        if (store_.CountReport(id, Now() / 60) > settings_.reportsPerMinute) {
            res.set_header("Retry-After", "60");
            return Refuse(res, 429, "too many reports this minute");
        }
        const ReportOutcome outcome = store_.ReportScore(board, id, score, Now());
        Send(res, 200, {{"improved", outcome.improved}, {"best", outcome.best}, {"rank", outcome.rank}});
    }

    void Top(const httplib::Request& req, httplib::Response& res) {
        const std::string board = req.matches[1];
        if (!KnownBoard(board, res)) return;
        int count = 10;
        if (req.has_param("count")) {
            const std::string v = req.get_param_value("count");
            // The tests run left to right, so stoi sees only one to four digits and cannot throw.
            // With a maximum of 100, "100" passes, "0" and "101" fail on the range, and "12a"
            // never reaches stoi.
            if (v.empty() || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos ||
                (count = std::stoi(v)) < 1 || count > settings_.maxTopCount)
                return Refuse(res, 400, "count must be from 1 to " + std::to_string(settings_.maxTopCount));
        }
        json entries = json::array();
        for (const BoardEntry& e : store_.Top(board, count)) entries.push_back(EntryJson(e));
        Send(res, 200, {{"leaderboard", board}, {"entries", entries}});
    }

    void Player(const httplib::Request& req, httplib::Response& res) {
        const std::string board = req.matches[1], id = req.matches[2];
        if (!KnownBoard(board, res)) return;
        if (!IsPlayerId(id)) return Refuse(res, 404, "no such player");
        const auto entry = store_.Entry(board, id);
        if (!entry) return Refuse(res, 404, "no score on this leaderboard");
        Send(res, 200, EntryJson(*entry));
    }

    void Health(const httplib::Request&, httplib::Response& res) {
        // Throws when Redis does not answer, and route turns that into a 503, so ok is sent only
        // after a reply.
        store_.Ping();
        res.set_content("ok\n", "text/plain");
    }

private:
    bool KnownBoard(const std::string& board, httplib::Response& res) {
        if (settings_.boards.count(board)) return true;
        Refuse(res, 404, "unknown leaderboard");
        return false;
    }

    // The bearer token names a player and proves it: its secret must hash to the stored hash.
    bool Authorise(const httplib::Request& req, httplib::Response& res, std::string& id, std::string& name) {
        const std::string header = req.get_header_value("Authorization");
        const std::string kBearer = "Bearer ";
        std::string secret;
        if (header.rfind(kBearer, 0) != 0 || !SplitToken(header.substr(kBearer.size()), id, secret)) {
            res.set_header("WWW-Authenticate", "Bearer");
            Refuse(res, 401, "a player token is needed");
            return false;
        }
        const auto player = store_.FindPlayer(id);
        // An unknown player and a wrong secret get the same answer, so this reply does not tell
        // whether the id is registered.
        if (!player || !SameHash(HashSecret(player->salt, secret), player->tokenHash)) {
            res.set_header("WWW-Authenticate", "Bearer");
            Refuse(res, 401, "unknown player token");
            return false;
        }
        name = player->name;
        return true;
    }

    RedisStore& store_;
    const ApiSettings settings_;
};

}  // namespace

void MountLeaderboardApi(httplib::Server& server, RedisStore& store, const ApiSettings& settings, LogLine log) {
    auto api = std::make_shared<Api>(store, settings);
    // Each handler turns Redis being away into a 503 with its reason in the server's log.
    auto route = [api, log](void (Api::*handler)(const httplib::Request&, httplib::Response&)) {
        // Captures by value, because the server calls this after MountLeaderboardApi has returned;
        // the copies of api keep the object alive.
        return [api, log, handler](const httplib::Request& req, httplib::Response& res) {
            try {
                ((*api).*handler)(req, res);
            } catch (const StoreUnavailable& e) {
                log(std::string("storage: ") + e.what());
                Refuse(res, 503, "the leaderboard storage is unavailable");
            }
        };
    };
    server.Post("/v1/players", route(&Api::Register));
    server.Get("/v1/players/me", route(&Api::Me));
    server.Post(R"(/v1/leaderboards/([^/]+)/scores)", route(&Api::Report));
    server.Get(R"(/v1/leaderboards/([^/]+)/top)", route(&Api::Top));
    server.Get(R"(/v1/leaderboards/([^/]+)/players/([^/]+))", route(&Api::Player));
    server.Get("/healthz", route(&Api::Health));
    // Refusals httplib makes itself (no such route, a body over the limit) get the same JSON form.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // httplib calls this for the handlers' own refusals too; those already have a body, which
        // must not be overwritten.
        if (!res.body.empty()) return;
        Refuse(res, res.status, res.status == 413 ? "the body is too large" : res.status == 404 ? "no such resource" : "request refused");
    });
    // Takes what route does not catch. The exception can be read only by throwing it again; its
    // text goes to the log, and the client gets a fixed message.
    server.set_exception_handler([log](const httplib::Request&, httplib::Response& res, std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            log(std::string("internal error: ") + x.what());
        } catch (...) {
            log("internal error");
        }
        Refuse(res, 500, "internal error");
    });
    if (settings.logRequests)
        server.set_logger([log](const httplib::Request& req, const httplib::Response& res) {
            log(req.method + " " + req.path + " " + std::to_string(res.status));
        });
}

}  // namespace lbserver

#pragma once
// The server's HTTP/JSON interface, mounted on an httplib server:
//   POST /v1/players                          {"name"} -> 201 {"playerId", "token", "name"}
//   GET  /v1/players/me                       (token) -> {"playerId", "name"}
//   POST /v1/leaderboards/<id>/scores         (token) {"score"} -> {"improved", "best", "rank"}
//   GET  /v1/leaderboards/<id>/top?count=N    -> {"leaderboard", "entries": [{"rank", "playerId",
//                                                 "name", "score", "reportedAt"}]}, best first
//   GET  /v1/leaderboards/<id>/players/<pid>  -> one entry, or 404 while the player has no score
//   GET  /healthz                             -> 200 while Redis answers
// The token goes in "Authorization: Bearer <token>", never in a URL (URLs end up in logs). Every
// refusal is a 4xx with {"error": why} and changes no score; Redis being away is a 503.
#include <functional>
#include <set>
#include <string>

namespace httplib {
class Server;
}

namespace lbserver {

class RedisStore;

struct ApiSettings {
    std::set<std::string> boards;       // the leaderboard ids this deployment serves
    int reportsPerMinute = 30;          // per player, counted in Redis so every server sees the same
    int maxTopCount = 100;
    bool logRequests = true;            // one line per request: method, path, status (no headers, no bodies)
};

using LogLine = std::function<void(const std::string&)>;

void MountLeaderboardApi(httplib::Server& server, RedisStore& store, const ApiSettings& settings, LogLine log);

}  // namespace lbserver

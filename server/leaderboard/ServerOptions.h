#pragma once
// astrofray-leaderboard's command line.
#include <string>
#include <vector>

#include "LeaderboardApi.h"
#include "RedisStore.h"

namespace lbserver {

struct ServerOptions {
    std::string host = "127.0.0.1";  // loopback unless told otherwise
    int port = 8770;                 // 0: any free port (the one taken is printed)
    RedisAddress redis;
    ApiSettings api;
    size_t maxBodyBytes = 1024;
    int threads = 16;
    int redisTimeoutMs = 2000;
    bool help = false;
};

struct ServerOptionsResult {
    ServerOptions options;
    std::string error;
};

// The Redis password, if any, comes from the environment (LEADERBOARD_REDIS_PASSWORD), never from the
// command line, which other users of the machine can read.
ServerOptionsResult ParseServerOptions(const std::vector<std::string>& args, const char* redisPassword);
std::string ServerUsage();

}  // namespace lbserver

// astrofray-leaderboard: the online leaderboard server. Stateless: every request is answered from
// Redis, so any number of these can run behind an HTTP load balancer over one Redis.
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>

#include "LeaderboardApi.h"
#include "RedisStore.h"
#include "ServerOptions.h"

namespace {

// One line per event on standard output, with the time. Requests are logged by method, path and
// status only: tokens travel in a header and names in bodies, and neither is ever written here.
void LogLine(const std::string& line) {
    static std::mutex mutex;
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::lock_guard<std::mutex> lock(mutex);
    std::printf("%s %s\n", stamp, line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const lbserver::ServerOptionsResult parsed =
        lbserver::ParseServerOptions({argv + 1, argv + argc}, std::getenv("LEADERBOARD_REDIS_PASSWORD"));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "astrofray-leaderboard: %s\n%s", parsed.error.c_str(), lbserver::ServerUsage().c_str());
        return 2;
    }
    const lbserver::ServerOptions& o = parsed.options;
    if (o.help) {
        std::printf("%s", lbserver::ServerUsage().c_str());
        return 0;
    }

    // SIGINT and SIGTERM are taken by one thread that stops the server; every other thread blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    lbserver::RedisStore store(o.redis, std::chrono::milliseconds(o.redisTimeoutMs));
    try {
        store.Ping();
    } catch (const lbserver::StoreUnavailable& e) {
        // Not fatal: Redis may come up after us; requests get a 503 until it does.
        LogLine(std::string("storage: ") + e.what());
    }

    httplib::Server server;
    const int threads = o.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    server.set_payload_max_length(o.maxBodyBytes);
    server.set_keep_alive_max_count(1000);
    // A response goes out in more than one write: without this, Nagle's algorithm and the client's
    // delayed acknowledgement hold each answer back by tens of milliseconds.
    server.set_tcp_nodelay(true);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    lbserver::MountLeaderboardApi(server, store, o.api, LogLine);

    int port = o.port;
    if (port == 0) port = server.bind_to_any_port(o.host);
    else if (!server.bind_to_port(o.host, port)) port = -1;
    if (port <= 0) {
        std::fprintf(stderr, "astrofray-leaderboard: cannot listen on %s:%d\n", o.host.c_str(), o.port);
        return 1;
    }
    std::string boards;
    for (const std::string& b : o.api.boards) boards += (boards.empty() ? "" : ",") + b;
    LogLine("listening on http://" + o.host + ":" + std::to_string(port) + " (redis " + o.redis.host + ":" +
            std::to_string(o.redis.port) + ", leaderboards " + boards + ")");

    std::thread stopper([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    server.listen_after_bind();
    LogLine("stopped");
    if (stopper.joinable()) {
        // The listener ended on its own (not by a signal): wake the stopper so it can be joined.
        kill(getpid(), SIGTERM);
        stopper.join();
    }
    return 0;
}

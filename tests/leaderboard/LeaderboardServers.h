#pragma once
// A real redis-server and the real astrofray-leaderboard, started for one test on free loopback ports
// in a directory of their own, and stopped with it. No mocks: the tests speak HTTP to the server and
// look into Redis directly to see what was stored.
#include <sys/types.h>

#include <string>
#include <vector>

namespace af::test {

class LeaderboardServers {
public:
    static constexpr const char* kBoard = "astrofray_high_score";

    // The redis-server on PATH, or "" (the tests skip without it).
    static std::string RedisServerPath();

    LeaderboardServers() = default;
    ~LeaderboardServers();
    LeaderboardServers(const LeaderboardServers&) = delete;
    LeaderboardServers& operator=(const LeaderboardServers&) = delete;

    // Starts Redis, then one server with these extra options; false with the reason in `why`.
    bool Start(std::string& why, std::vector<std::string> serverOptions = {});
    // Another server over the same Redis (the servers keep no state of their own); returns its port.
    int StartAnotherServer(std::string& why);

    void KillServer();    // kill -9: the server is simply gone
    void PauseServer();   // SIGSTOP: connections are accepted by the kernel and never answered
    void ResumeServer();
    bool RestartServer(std::string& why);
    void KillRedis();     // kill -9
    bool RestartRedis(std::string& why);  // same port and directory: it reloads its append-only file

    std::string url() const { return "http://127.0.0.1:" + std::to_string(serverPort_); }
    int port() const { return serverPort_; }
    std::string ServerLog() const;

    // Every key Redis holds with its value, sorted, leaving out the per-minute report counters: two
    // equal snapshots mean nothing was stored in between.
    std::string StoredState() const;
    // One Redis command, its reply flattened to text (arrays joined by newlines).
    std::string Redis(const std::vector<std::string>& args) const;

private:
    bool StartRedis(std::string& why);
    bool StartServerProcess(int& port, pid_t& pid, std::string& why);
    static bool WaitForHealth(int port, pid_t pid);

    std::string dir_;
    pid_t redis_ = -1;
    std::vector<pid_t> servers_;
    pid_t server_ = -1;
    int redisPort_ = 0, serverPort_ = 0;
    std::vector<std::string> serverOptions_;
};

}  // namespace af::test

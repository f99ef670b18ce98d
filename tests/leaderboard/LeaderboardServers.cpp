/*
 * Runs real redis-server and leaderboard processes as children of the test and looks into Redis
 * directly. Start makes a temporary directory, brings Redis up on a free loopback port and only
 * then the first server, which is told that port; each start waits until the process answers.
 * servers_ holds the pids of the running servers and server_ the first one again, so kills and
 * restarts must keep both in step. The destructor kills what is left before it removes the
 * directory with the logs and the Redis data.
 */
#include "leaderboard/LeaderboardServers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <hiredis/hiredis.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace af::test {
namespace {

// A port nobody listens on right now (the kernel picks it); the process started next takes it.
int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname then reads back which one it took. The port is
    // free again after close, so another process can still get it first, and a result of 0 means
    // failure.
    a.sin_port = 0;
    socklen_t size = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

// The child only calls what is safe after a fork in a program with threads: everything it needs is
// made before.
pid_t Spawn(const std::vector<std::string>& args, const std::string& logPath) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Appending lets several servers, and a restarted one, share a log without overwriting it.
    // Close-on-exec drops this descriptor in the child, while the copies dup2 makes on 1 and 2
    // stay open.
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // A test program that dies without its destructors (a sanitizer's abort, a signal) takes its
        // Redis and server with it instead of leaving them running.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal only covers a parent that dies after prctl; if it died between fork and
        // here, the parent pid has already changed.
        if (getppid() != parent) _exit(1);
        dup2(log, 1);
        dup2(log, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(log);
    return pid;
}

// A pid of -1 or 0 would make kill signal a whole set of processes, so those are turned away. The
// -1 set at the end makes a second Reap do nothing, and waiting for the end means the process no
// longer holds its port when this returns.
void Reap(pid_t& pid, int signal) {
    if (pid <= 0) return;
    kill(pid, SIGCONT);
    kill(pid, signal);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

bool Exited(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == pid; }

// Works down nested arrays; a nil reply, like no reply, becomes an empty text. Two keys a and b
// come out as a, newline, b.
std::string Flatten(const redisReply* r) {
    if (!r) return "";
    switch (r->type) {
        case REDIS_REPLY_STRING: case REDIS_REPLY_STATUS: case REDIS_REPLY_ERROR:
            return std::string(r->str, r->len);
        case REDIS_REPLY_INTEGER: return std::to_string(r->integer);
        case REDIS_REPLY_ARRAY: {
            std::string out;
            for (size_t i = 0; i < r->elements; ++i) out += (i ? "\n" : "") + Flatten(r->element[i]);
            return out;
        }
        default: return "";
    }
}

}  // namespace

std::string LeaderboardServers::RedisServerPath() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/redis-server";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

LeaderboardServers::~LeaderboardServers() {
    for (pid_t& pid : servers_) Reap(pid, SIGKILL);
    Reap(redis_, SIGKILL);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

bool LeaderboardServers::Start(std::string& why, std::vector<std::string> serverOptions) {
    serverOptions_ = std::move(serverOptions);
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char pattern[] = "/tmp/astrofray-leaderboard-test-XXXXXX";
    if (!mkdtemp(pattern)) {
        why = "cannot make a directory for Redis";
        return false;
    }
    dir_ = pattern;
    redisPort_ = FreePort();
    return StartRedis(why) && StartServerProcess(serverPort_, server_, why);
}

bool LeaderboardServers::StartRedis(std::string& why) {
    // Syncing the append-only file on each write lets a killed Redis come back with what it had
    // acknowledged. Without daemonizing, the pid from Spawn stays that of Redis itself.
    redis_ = Spawn({RedisServerPath(), "--port", std::to_string(redisPort_), "--bind", "127.0.0.1", "--dir", dir_,
                    "--appendonly", "yes", "--appendfsync", "always", "--save", "", "--daemonize", "no"},
                   dir_ + "/redis.log");
    // Up to 500 tries with 10 ms between them. While Redis is still loading its file, PING gets an
    // error text and not PONG, so a restart waits for the data too.
    for (int i = 0; i < 500 && Redis({"PING"}) != "PONG"; ++i) {
        // Exited has already collected the process; clearing the pid keeps a later Reap from
        // signalling a number the system may have given away.
        if (Exited(redis_)) { redis_ = -1; break; }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (Redis({"PING"}) != "PONG") {
        why = "redis-server did not start on port " + std::to_string(redisPort_);
        return false;
    }
    return true;
}

void LeaderboardServers::KillRedis() { Reap(redis_, SIGKILL); }
bool LeaderboardServers::RestartRedis(std::string& why) { return StartRedis(why); }

// port and pid are results: Start passes the members, StartAnotherServer passes locals, and the
// pid joins servers_ only once the server is healthy.
bool LeaderboardServers::StartServerProcess(int& port, pid_t& pid, std::string& why) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        port = FreePort();
        std::vector<std::string> args{LEADERBOARD_SERVER_BINARY, "--port", std::to_string(port), "--redis",
                                      "127.0.0.1:" + std::to_string(redisPort_), "--boards", std::string(kBoard) + ",other_board"};
        args.insert(args.end(), serverOptions_.begin(), serverOptions_.end());
        pid = Spawn(args, dir_ + "/server.log");
        if (WaitForHealth(port, pid)) {
            servers_.push_back(pid);
            return true;
        }
        Reap(pid, SIGKILL);  // the port was taken meanwhile: try another
    }
    why = "astrofray-leaderboard did not start; its log:\n" + ServerLog();
    return false;
}

bool LeaderboardServers::WaitForHealth(int port, pid_t pid) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(0, 200000);
    for (int i = 0; i < 500; ++i) {
        if (auto r = client.Get("/healthz"); r && r->status == 200) return true;
        if (Exited(pid)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int LeaderboardServers::StartAnotherServer(std::string& why) {
    int port = 0;
    pid_t pid = -1;
    return StartServerProcess(port, pid, why) ? port : 0;
}

void LeaderboardServers::KillServer() {
    // Looked up before Reap, which sets server_ to -1 and would leave nothing to find.
    auto it = std::find(servers_.begin(), servers_.end(), server_);
    Reap(server_, SIGKILL);
    if (it != servers_.end()) servers_.erase(it);
}

void LeaderboardServers::PauseServer() { kill(server_, SIGSTOP); }
void LeaderboardServers::ResumeServer() { kill(server_, SIGCONT); }

bool LeaderboardServers::RestartServer(std::string& why) {
    KillServer();
    const int keep = serverPort_;
    // The same port again, so a client that knows the address finds the server back.
    for (int i = 0; i < 100; ++i) {
        std::vector<std::string> args{LEADERBOARD_SERVER_BINARY, "--port", std::to_string(keep), "--redis",
                                      "127.0.0.1:" + std::to_string(redisPort_), "--boards", std::string(kBoard) + ",other_board"};
        args.insert(args.end(), serverOptions_.begin(), serverOptions_.end());
        server_ = Spawn(args, dir_ + "/server.log");
        if (WaitForHealth(keep, server_)) {
            servers_.push_back(server_);
            return true;
        }
        Reap(server_, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    why = "astrofray-leaderboard did not come back on port " + std::to_string(keep);
    return false;
}

std::string LeaderboardServers::ServerLog() const {
    std::ifstream in(dir_ + "/server.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string LeaderboardServers::Redis(const std::vector<std::string>& args) const {
    const timeval timeout{2, 0};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", redisPort_, timeout);
    // hiredis can return a context that carries an error, and that one still has to be freed.
    if (!c || c->err) {
        if (c) redisFree(c);
        return "";
    }
    redisSetTimeout(c, timeout);
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const std::string& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    auto* reply = static_cast<redisReply*>(redisCommandArgv(c, int(args.size()), argv.data(), lengths.data()));
    std::string out = Flatten(reply);
    if (reply) freeReplyObject(reply);
    redisFree(c);
    return out;
}

std::string LeaderboardServers::StoredState() const {
    std::stringstream keys(Redis({"KEYS", "*"}));
    std::vector<std::string> lines;
    std::string key;
    while (std::getline(keys, key)) {
        if (key.empty() || key.rfind("lb:rate:", 0) == 0) continue;
        const std::string type = Redis({"TYPE", key});
        std::string value;
        if (type == "hash") value = Redis({"HGETALL", key});
        else if (type == "zset") value = Redis({"ZRANGE", key, "0", "-1", "WITHSCORES"});
        else value = Redis({"GET", key});
        lines.push_back(key + " = " + value);
    }
    // KEYS promises no order, so sorting is what makes two snapshots comparable as text.
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace af::test

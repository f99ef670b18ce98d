// A bounded load run against astrofray-leaderboard: many concurrent clients, each a registered player
// on its own keep-alive connection, alternating a score report and a read of the top ten until the time
// is up. Prints requests per second and the p50/p99 latency of each kind. With --acked FILE it also
// writes each player's highest acknowledged score (for the kill -9 check).
//
// Usage: astrofray_leaderboard_load --port N [--clients 64] [--seconds 10] [--board ID] [--acked FILE]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

struct Options {
    int port = 8770, clients = 64;
    double seconds = 10;
    std::string board = "astrofray_high_score", acked;
};

// The identity and results of one simulated player. One thread fills it in Run and main reads it
// only after joining that thread, so no field needs a lock.
struct Client {
    std::string id, token;
    // Stays -1 until a report is acknowledged, and main leaves such players out of the file.
    int64_t acked = -1;
    std::vector<double> reportMs, readMs;
    long errors = 0;
};

// Nearest-rank percentile, with p from 0 to 1. The added 0.5 rounds to the closest index: for 200
// values and p 0.99, 197.01 + 0.5 is cut to index 197. nth_element puts just that element in its
// sorted place, which costs less than a full sort but reorders the caller's vector. With no
// samples it answers 0.
double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    const size_t k = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + long(k), v.end());
    return v[k];
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--port") o.port = std::stoi(v);
        else if (a == "--clients") o.clients = std::max(1, std::stoi(v));
        else if (a == "--seconds") o.seconds = std::min(600.0, std::max(0.1, std::stod(v)));
        else if (a == "--board") o.board = v;
        else if (a == "--acked") o.acked = v;
        else return false;
    }
    return true;
}

// Registers one player, then sends its requests until the deadline. The deadline is checked only
// between requests, so one begun just before it is still finished and counted.
void Run(const Options& o, Client& me, Clock::time_point until, std::atomic<bool>& failed) {
    httplib::Client http("127.0.0.1", o.port);
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    // The server's listen queue is short (httplib's is 5): clients arriving together may have to retry.
    http.set_connection_timeout(3, 0);
    http.set_read_timeout(5, 0);
    static std::atomic<int> serial{0};
    const std::string name = "Load " + std::to_string(serial++);
    auto r = http.Post("/v1/players", json{{"name", name}}.dump(), "application/json");
    // Up to four more tries, five in all. r is empty when no reply came, so it is tested before
    // its status is read.
    for (int attempt = 1; attempt < 5 && !(r && r->status == 201); ++attempt)
        r = http.Post("/v1/players", json{{"name", name}}.dump(), "application/json");
    if (!r || r->status != 201) {
        failed = true;
        return;
    }
    const json body = json::parse(r->body);
    me.id = body["playerId"];
    me.token = body["token"];
    const httplib::Headers auth{{"Authorization", "Bearer " + me.token}};
    const std::string scores = "/v1/leaderboards/" + o.board + "/scores", top = "/v1/leaderboards/" + o.board + "/top?count=10";
    int64_t score = 0;
    for (bool report = true; Clock::now() < until; report = !report) {
        const auto start = Clock::now();
        if (report) {
            // The step depends on the last score and is at least 1, so each report is higher than
            // the one before: 1, 3, 7, 8, 10, 14. The server then has a new best to store, not a
            // score to ignore.
            score += 1 + (score % 7);
            r = http.Post(scores.c_str(), auth, json{{"score", score}}.dump(), "application/json");
        } else {
            r = http.Get(top.c_str());
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Failures are counted but leave no latency sample. A refusal such as 429 is one too, and
        // skips the pause because the server did answer. The continue still flips report, so a
        // failed report is followed by a read.
        if (!r || r->status != 200) {
            ++me.errors;
            if (!r) std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the server is away: do not spin
            continue;
        }
        (report ? me.reportMs : me.readMs).push_back(ms);
        // Takes the best the server confirms, not the score sent, so a report whose reply was lost
        // is not claimed as stored.
        if (report) me.acked = std::max(me.acked, json::parse(r->body)["best"].get<int64_t>());
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: %s --port N [--clients N] [--seconds S] [--board ID] [--acked FILE]\n", argv[0]);
        return 2;
    }
    std::vector<Client> clients(size_t(o.clients));
    std::vector<std::thread> threads;
    std::atomic<bool> failed{false};
    const auto begin = Clock::now();
    const auto until = begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    // Each thread holds a reference into clients, so the vector must not grow until the joins
    // below are done.
    for (Client& c : clients) threads.emplace_back([&, &c = c] { Run(o, c, until, failed); });
    for (std::thread& t : threads) t.join();
    // Measured after the joins, so the rate covers the time really taken, registration and late
    // replies included.
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    if (failed) {
        std::fprintf(stderr, "load: a client could not register\n");
        return 1;
    }
    std::vector<double> reports, reads;
    long errors = 0;
    for (Client& c : clients) {
        reports.insert(reports.end(), c.reportMs.begin(), c.reportMs.end());
        reads.insert(reads.end(), c.readMs.begin(), c.readMs.end());
        errors += c.errors;
    }
    const size_t total = reports.size() + reads.size();
    std::vector<double> all = reports;
    all.insert(all.end(), reads.begin(), reads.end());
    std::printf("server: %d clients, %.1f s, %zu requests answered (%ld failed): %.0f requests/s\n", o.clients, seconds,
                total, errors, double(total) / seconds);
    std::printf("  all          p50 %.2f ms  p99 %.2f ms\n", Percentile(all, 0.5), Percentile(all, 0.99));
    std::printf("  report       p50 %.2f ms  p99 %.2f ms  (%zu)\n", Percentile(reports, 0.5), Percentile(reports, 0.99), reports.size());
    std::printf("  top ten      p50 %.2f ms  p99 %.2f ms  (%zu)\n", Percentile(reads, 0.5), Percentile(reads, 0.99), reads.size());
    if (!o.acked.empty()) {
        std::ofstream out(o.acked);
        for (const Client& c : clients)
            if (c.acked >= 0) out << c.id << " " << c.acked << "\n";
    }
    return 0;
}

/*
 * Turns the command line into ServerOptions in one pass, each option replacing a default. Numbers
 * are checked by ParseInt and board ids by IsBoardId before they are stored. The first bad
 * argument ends the parse with a message in `error`; the options are then only partly filled in,
 * so callers must look at `error` first.
 */
#include "ServerOptions.h"

#include <cerrno>
#include <cctype>
#include <cstdlib>

namespace lbserver {
namespace {

// Digits only, so signs, spaces and trailing text are refused. Nine digits at most (999999999) fit
// even a 32-bit long, so strtol cannot overflow. `out` is also written when the number is out of
// range.
bool ParseInt(const std::string& s, long lo, long hi, long& out) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 9) return false;
    out = std::strtol(s.c_str(), nullptr, 10);
    return out >= lo && out <= hi;
}

// Board ids become part of Redis keys inside a {hash tag}; keeping braces and colons out leaves
// the tag and the key's parts intact.
bool IsBoardId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

}  // namespace

// The defaults and limits in this text are typed by hand: change them along with ServerOptions and
// the ranges in ParseServerOptions.
std::string ServerUsage() {
    return "usage: astrofray-leaderboard [options]\n"
           "  --host ADDR              address to listen on (default 127.0.0.1, loopback only)\n"
           "  --port N                 port to listen on (default 8770; 0 takes any free port)\n"
           "  --redis HOST:PORT        the Redis server (default 127.0.0.1:6379); a password, if any,\n"
           "                           in the environment variable LEADERBOARD_REDIS_PASSWORD\n"
           "  --boards ID[,ID...]      the leaderboard ids served (default high_score)\n"
           "  --reports-per-minute N   score reports one player may make in a minute (default 30)\n"
           "  --max-body BYTES         largest request body accepted (default 1024)\n"
           "  --threads N              request threads (default 16)\n"
           "  --quiet                  no line per request\n"
           "  --help                   this text\n";
}

ServerOptionsResult ParseServerOptions(const std::vector<std::string>& args, const char* redisPassword) {
    ServerOptionsResult r;
    ServerOptions& o = r.options;
    o.api.boards = {"high_score"};
    // Null when the variable is unset, and a std::string must not be assigned from null.
    if (redisPassword) o.redis.password = redisPassword;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v = i + 1 < args.size() ? args[i + 1] : "";
        // Tells a missing value from an empty one, since `v` is "" in both cases.
        const bool hasValue = i + 1 < args.size();
        long n = 0;
        auto fail = [&r](const std::string& why) {
            r.error = why;
            return r;
        };
        // Parsing goes on after this, so a bad argument later in the line still reports an error.
        if (a == "--help" || a == "-h") { o.help = true; continue; }
        if (a == "--quiet") { o.api.logRequests = false; continue; }
        if (!hasValue) return fail(a + " needs a value (see --help)");
        ++i;
        if (a == "--host") {
            if (v.empty()) return fail("--host needs an address");
            o.host = v;
        } else if (a == "--port") {
            if (!ParseInt(v, 0, 65535, n)) return fail("--port needs a port from 0 to 65535");
            o.port = int(n);
        } else if (a == "--redis") {
            // The last colon splits host from port, so a host may hold colons itself: "::1:6379"
            // gives "::1" and 6379.
            const size_t colon = v.rfind(':');
            if (colon == std::string::npos || colon == 0 || !ParseInt(v.substr(colon + 1), 1, 65535, n))
                return fail("--redis needs HOST:PORT");
            o.redis.host = v.substr(0, colon);
            o.redis.port = int(n);
        } else if (a == "--boards") {
            // The list replaces the default board, or an earlier --boards, rather than adding to
            // it.
            o.api.boards.clear();
            // `<=` lets an empty last piece through to the check: for "a," the second round starts
            // at 2, the size, and the empty id is refused. For "a,b" start goes 0, 2, 4 and the
            // loop ends.
            for (size_t start = 0; start <= v.size();) {
                size_t comma = v.find(',', start);
                if (comma == std::string::npos) comma = v.size();
                const std::string id = v.substr(start, comma - start);
                if (!IsBoardId(id)) return fail("--boards needs ids of letters, digits, '_', '-' or '.', 1 to 64 long");
                o.api.boards.insert(id);
                start = comma + 1;
            }
        } else if (a == "--reports-per-minute") {
            if (!ParseInt(v, 1, 100000, n)) return fail("--reports-per-minute needs a number from 1 to 100000");
            o.api.reportsPerMinute = int(n);
        } else if (a == "--max-body") {
            if (!ParseInt(v, 64, 1 << 20, n)) return fail("--max-body needs a size from 64 to 1048576 bytes");
            o.maxBodyBytes = size_t(n);
        } else if (a == "--threads") {
            if (!ParseInt(v, 1, 1024, n)) return fail("--threads needs a number from 1 to 1024");
            o.threads = int(n);
        } else {
            return fail("unknown option: " + a);
        }
    }
    return r;
}

}  // namespace lbserver

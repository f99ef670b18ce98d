/*
 * Turns the command-line words into an Options value or one error message, and holds the help
 * text. ParseOptions walks the arguments once, left to right; an option that needs a value pulls
 * in the next word, and small strict parsers check it before it is stored. The first bad argument
 * ends the walk, and rules between options are checked after it. A valued option given twice keeps
 * the later value, except --press and --finger, which add to a list.
 */
#include "app/Options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "content/data/ServiceSettings.h"

namespace af {
namespace {

// An 8192x8192 frame already takes about 0.9 GB for its off-screen surface and targets; a window's
// renderer may allow less, which it says when it starts.
constexpr int kMinFrameSide = 64, kMaxFrameSide = 8192;

// Accepts the text only when strtod consumes it to the end, so "5s" fails at the s. The empty
// string needs its own test, since strtod would stop at its end at once and give 0. errno catches
// a value out of range such as 1e999, and isfinite turns away the words "inf" and "nan", which
// strtod reads without complaint. out may be overwritten even on failure.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(out);
}

// Signs are refused up front because strtoull accepts a minus and wraps: "-1" would become the
// largest 64-bit number. Base 10 makes "0x10" stop at the x and fail. out is left alone on
// failure.
bool ParseUnsigned(const std::string& s, uint64_t& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// X,Y@FROM-TO: a place on the screen in shares of its size, and a span of game time.
bool ParseFinger(const std::string& s, Options::Finger& f) {
    // The dash is looked for from the '@' on, so a minus sign in X or Y is not taken for the one
    // between the times. In "0.1,0.8@1-4" the comma is at 3, the '@' at 7 and the dash at 9,
    // giving 0.1, 0.8, 1 and 4.
    const size_t comma = s.find(','), at = s.find('@'), dash = s.find('-', at == std::string::npos ? 0 : at);
    // A comma after the '@' must fail here, or the length at - comma - 1 below would wrap round to
    // a huge number.
    if (comma == std::string::npos || at == std::string::npos || dash == std::string::npos || comma > at) return false;
    double x, y;
    if (!ParseDouble(s.substr(0, comma), x) || !ParseDouble(s.substr(comma + 1, at - comma - 1), y) ||
        !ParseDouble(s.substr(at + 1, dash - at - 1), f.from) || !ParseDouble(s.substr(dash + 1), f.to))
        return false;
    // A span must have some length, so 2-2 is refused. By now f.from and f.to are already written,
    // so f means nothing to the caller after a failure.
    if (x < 0 || x > 1 || y < 0 || y > 1 || f.from < 0 || f.to <= f.from) return false;
    f.x = float(x);
    f.y = float(y);
    return true;
}

// The range is tested in 64 bits before narrowing, so 4294967297 is refused instead of wrapping to
// 1. lo must not be negative, as the cast would make it huge and refuse every number.
bool ParseInt(const std::string& s, int lo, int hi, int& out) {
    uint64_t v;
    if (!ParseUnsigned(s, v) || v < static_cast<uint64_t>(lo) || v > static_cast<uint64_t>(hi)) return false;
    out = static_cast<int>(v);
    return true;
}

// Names here are matched again in OpenFirstScene, where one without a branch of its own opens the
// main menu, as "menu" does. The help text repeats the list by hand, so a new scene needs all
// three places.
const char* const kSceneNames[] = {"menu", "loading", "gameplay", "money", "gallery", "demo", "shop", "services"};

bool SceneNamed(const std::string& v) {
    for (const char* name : kSceneNames)
        if (v == name) return true;
    return false;
}

std::string SceneNames() {
    std::string list;
    for (const char* name : kSceneNames) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

}  // namespace

// The scene names, the size limits and the defaults are typed out here, not built from the
// constants, so they have to be changed together.
std::string UsageText() {
    return "usage: astrofray [options]\n"
           "  --headless          no window and no sound device; simulated 60 Hz clock, as fast as possible\n"
           "  --autoplay [STYLE]  the autopilot plays; with STYLE idle (touches nothing) or circles (only\n"
           "                      flies round and round) it flies the ship as a newcomer might instead\n"
           "  --seconds N         stop after N seconds of game time\n"
           "  --seed N            seed of the random source (a headless run replays from its seed; a window\n"
           "                      runs on the real clock)\n"
           "  --save-dir DIR      keep saved progress in DIR (default $XDG_DATA_HOME/astrofray)\n"
           "  --data-dir DIR      development: read the data files from DIR instead of assets/data next to\n"
           "                      the program\n"
           "  --scene NAME        open a scene directly: menu, loading, gameplay, money, gallery, demo, shop, services\n"
           "  --stage N           with --scene gameplay: start the run at stage N (1 or more)\n"
           "  --screenshot FILE   write a PNG of the frame at the time given by --at\n"
           "  --record-sound FILE mix the game's sound into a 16-bit mono wave file instead of the speakers\n"
           "  --press NAME@T      development: press the button on the object NAME at game time T (repeatable)\n"
           "  --finger X,Y@T1-T2  development: hold a finger at X,Y (shares of the screen, 0 to 1, from the top\n"
           "                      left) from game time T1 to T2, as a touch screen would (repeatable)\n"
           "  --dev-tools         development: show the menus' test buttons (free coins for trying the shop)\n"
           "  --at SECONDS        game time of the screenshot (default 0: the first frame)\n"
           "  --size WxH          window or off-screen size in pixels, each side 64 to 8192 (default 1280x720)\n"
           "  --quality LEVEL     graphics quality low, medium or high, kept as the settings screen keeps it\n"
           "  --fixed-step        a window's game advances 1/60 s per drawn frame whatever the real time, so\n"
           "                      it replays from its seed like a headless run (slower on a slow machine)\n"
           "  --no-shop           with --autoplay: the autopilot buys nothing between runs\n"
           "  --report            print a JSON summary when the program ends\n"
           "  --ads MODE          advertisements always load (fill), never load (fail) or half the time (flaky)\n"
           "  --leaderboard URL   keep scores on the online leaderboard server at URL (http:// or https://)\n"
           "  --bake-content FILE development: write the art and sounds to FILE for fast starts (the build does\n"
           "                      this) and exit\n"
           "  --help              this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Returns a copy of r with the options read so far still in it, so a caller must look at error
    // before using them.
    auto fail = [&r](const std::string& why) {
        r.error = why;
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moving i on here keeps the loop from reading the value as an option. The next word is
        // taken whatever it looks like, which lets "--at -1" reach the range check and get its own
        // message.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") {
            // The next word is only peeked at and is taken when it is a known style, so a plain
            // --autoplay can be followed by another option. Launch::Start dereferences what
            // PilotStyleNamed gives for this word, so a style added here must be known there too.
            o.autoplay = true;
            // An optional word picks a newcomer's flying instead of the autopilot's.
            if (i + 1 < args.size() && (args[i + 1] == "idle" || args[i + 1] == "circles")) o.pilot = args[++i];
        }
        else if (a == "--report") o.report = true;
        else if (a == "--no-shop") o.noShop = true;
        else if (a == "--dev-tools") o.devTools = true;
        else if (a == "--fixed-step") o.fixedStep = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--seconds") {
            double d;
            if (!value(v) || !ParseDouble(v, d) || d <= 0) return fail("--seconds needs a positive number of seconds");
            o.seconds = d;
        } else if (a == "--seed") {
            if (!value(v) || !ParseUnsigned(v, o.seed)) return fail("--seed needs a whole number 0 or more");
            // Tells a given seed of 0 from no seed at all, for which ChooseSeed takes one from the
            // clock.
            o.seedGiven = true;
        } else if (a == "--save-dir") {
            if (!value(v) || v.empty()) return fail("--save-dir needs a directory");
            o.saveDir = v;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a directory");
            o.dataDir = v;
        } else if (a == "--scene") {
            if (!value(v) || !SceneNamed(v)) return fail("--scene needs one of: " + SceneNames());
            o.scene = v;
        } else if (a == "--stage") {
            int s;
            if (!value(v) || !ParseInt(v, 1, 1000000, s)) return fail("--stage needs a stage number from 1");
            o.stage = s;
        } else if (a == "--screenshot") {
            // An empty path is how Launch knows that no screenshot was asked for, so an empty
            // argument would be silently ignored if it passed.
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshotPath = v;
        } else if (a == "--record-sound") {
            if (!value(v) || v.empty()) return fail("--record-sound needs a file name");
            o.recordSoundPath = v;
        } else if (a == "--bake-content") {
            if (!value(v) || v.empty()) return fail("--bake-content needs a file name");
            o.bakeContentPath = v;
        } else if (a == "--press") {
            // The last '@' splits the word, so an object's name may contain one: "A@B@2" presses
            // "A@B" at 2 seconds. A missing value is turned into npos to share the error below.
            const size_t colon = value(v) ? v.rfind('@') : std::string::npos;
            double at;
            if (colon == std::string::npos || colon == 0 || !ParseDouble(v.substr(colon + 1), at) || at < 0)
                return fail("--press needs OBJECT@SECONDS, for example TabSKINS@0.5");
            o.presses.push_back({v.substr(0, colon), at});
        } else if (a == "--finger") {
            Options::Finger f;
            if (!value(v) || !ParseFinger(v, f))
                return fail("--finger needs X,Y@FROM-TO with X and Y from 0 to 1, for example 0.1,0.8@1-4");
            o.fingers.push_back(f);
        } else if (a == "--at") {
            double d;
            if (!value(v) || !ParseDouble(v, d) || d < 0) return fail("--at needs a time in seconds, 0 or more");
            o.screenshotAt = d;
        } else if (a == "--size") {
            // "1920x1080" splits at 4 into 1920 and 1080. A second x stays in the height part,
            // where ParseInt refuses it.
            auto x = value(v) ? v.find('x') : std::string::npos;
            int w, h;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), kMinFrameSide, kMaxFrameSide, w) ||
                !ParseInt(v.substr(x + 1), kMinFrameSide, kMaxFrameSide, h))
                return fail("--size needs WIDTHxHEIGHT, each from " + std::to_string(kMinFrameSide) + " to " +
                            std::to_string(kMaxFrameSide) + " pixels (the largest frame the renderer draws), for example 1920x1080");
            o.width = w;
            o.height = h;
        } else if (a == "--quality") {
            const char* levels[] = {"low", "medium", "high"};
            // v is a std::string, so find compares the text and not the pointers. The end of the
            // array stands for both a missing value and an unknown level.
            const auto named = value(v) ? std::find(std::begin(levels), std::end(levels), v) : std::end(levels);
            if (named == std::end(levels)) return fail("--quality needs one of: low, medium, high");
            // The position is the stored setting (low 0, medium 1, high 2), so the order of levels
            // must not change.
            o.quality = int(named - std::begin(levels));
        } else if (a == "--ads") {
            if (!value(v) || (v != "fill" && v != "fail" && v != "flaky"))
                return fail("--ads needs one of: fill, fail, flaky");
            o.ads = v;
        } else if (a == "--leaderboard") {
            if (!value(v)) return fail("--leaderboard needs the server's url, for example http://127.0.0.1:8770");
            // The check answers with the reason for refusing the url, empty when there is none;
            // the reason is joined to the option's name to make the message.
            const std::string why = CheckLeaderboardServerUrl(v);
            if (!why.empty()) return fail("--leaderboard " + why);
            o.leaderboard = v;
        } else if (i > 0 && args[i - 1] == "--autoplay" && a.rfind('-', 0) != 0) {
            // A word right after --autoplay is a mistyped style far more often than a stray argument.
            return fail("--autoplay's STYLE is idle or circles, not " + a);
        } else {
            return fail("unknown option: " + a);
        }
    }
    // Done after the loop so that --stage and --scene may come in either order. "--stage 3" alone
    // opens gameplay at stage 3, while "--stage 3 --scene shop" is an error.
    if (o.stage && o.scene.empty()) o.scene = "gameplay";
    if (o.stage && o.scene != "gameplay") return fail("--stage only goes with --scene gameplay");
    return r;
}

}  // namespace af

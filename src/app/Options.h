#pragma once
// The program's command line. These options belong to the program (how it runs), not to the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace af {

struct Options {
    bool headless = false;
    bool autoplay = false;
    std::string pilot;  // with --autoplay: "" the autopilot's own flying, "idle" or "circles"
    bool report = false;
    bool fixedStep = false;  // a window advances one fixed 60 Hz step per frame, so it replays from its seed
    bool noShop = false;  // the autopilot never shops (a comparison run)
    bool help = false;
    bool devTools = false;  // development: the menus' test buttons (free coins) are shown
    std::optional<double> seconds;  // stop after this much play (game) time
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string saveDir;
    std::string dataDir;             // "" = assets/data next to the program (development option)
    std::string scene;               // "" = the default start, the main menu
    std::optional<int> stage;        // open the gameplay scene at this stage
    std::string screenshotPath;
    std::string recordSoundPath;  // mix the game's sound into this wave file instead of a device
    std::string bakeContentPath;  // write the baked art and sounds here and exit (the build's step)
    double screenshotAt = 0;
    // Development: press the button on the object of this name at this game time (screenshots of a
    // screen in a given state).
    struct Press {
        std::string object;
        double at = 0;
    };
    std::vector<Press> presses;
    // Development: a finger held at (x, y), in shares of the screen from the top left, from game time
    // `from` to `to`, through the window's own touch events (headless: the scripted device).
    struct Finger {
        float x = 0, y = 0;
        double from = 0, to = 0;
    };
    std::vector<Finger> fingers;
    int width = 1280, height = 720;  // window (or off-screen target) size
    std::optional<int> quality;      // graphics quality 0 low, 1 medium, 2 high, stored as the settings screen does
    std::string ads;                 // "" (as configured), "fill", "fail" or "flaky": the local ad network's fill
    std::string leaderboard;         // "" (as configured) or the online leaderboard server's url
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace af

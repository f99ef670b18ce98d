#pragma once
// What `--report` tells about the screens: each screen the program showed, with the game time it came
// up (main menu, settings, shop, level select, level dialog, loading, gameplay, game over, ...), and for
// each visit to the main menu its six statistics as shown beside what the saved progress holds.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace af {

class MainCanvasScript;

class ScreenLog : public EngineSystem {
public:
    explicit ScreenLog(Engine& engine) : engine_(engine) {}

    struct Visit {
        std::string screen;
        double at = 0;  // game time
    };
    struct MenuStatistics {
        double at = 0;
        std::vector<std::string> shown, stored;  // the six labels, in the menu's order
        bool matches() const { return shown == stored; }
    };

    void EndFrame(Engine&) override;

    // The screen in front now, by the name the report uses.
    static std::string CurrentScreen(Engine& engine);

    const std::vector<Visit>& visits() const { return visits_; }
    const std::vector<MenuStatistics>& menuStatistics() const { return statistics_; }
    nlohmann::ordered_json Json() const;

private:
    void CheckStatistics(MainCanvasScript& menu);

    Engine& engine_;
    std::vector<Visit> visits_;
    std::vector<MenuStatistics> statistics_;
    Ref<MainCanvasScript> seenMenu_, checkedMenu_;
};

}  // namespace af

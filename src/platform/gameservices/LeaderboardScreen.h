#pragma once
// The leaderboard screen a game-services provider shows over the game: the best scores with their dates,
// the local player's rows marked. While it is up it holds all input (nothing under it is pressed), and
// Escape, Return, Space, a click or tap, or a gamepad button closes it.
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/gameservices/GameServicesProvider.h"
#include "platform/render/DrawList.h"

namespace af {

class LeaderboardScreen : public ScreenLayerSource {
public:
    static constexpr int kRows = 10;
    enum class Phase { Hidden, Loading, Shown, Failed };

    explicit LeaderboardScreen(Engine& engine);
    ~LeaderboardScreen() override;
    LeaderboardScreen(const LeaderboardScreen&) = delete;
    LeaderboardScreen& operator=(const LeaderboardScreen&) = delete;

    // Opens the screen (showing that the scores are on their way); returns the opening's number so a
    // late answer for an earlier opening is not shown.
    uint64_t Open(std::string playerName);
    void Fill(uint64_t opening, LeaderboardPage page);
    void Close();
    bool visible() const { return phase_ != Phase::Hidden; }
    Phase phase() const { return phase_; }
    const LeaderboardPage& page() const { return page_; }

    // Main thread, every frame: reads the input that closes it.
    void Frame(Engine& engine);

    void BuildScreenLayer(DrawList& out) override;
    int screenLayerOrder() const override { return 900; }

private:
    bool CloseRequested(Engine& engine) const;
    void DrawRows(DrawList& out, Vector2 topLeft, float width, float s) const;

    Engine& engine_;
    Phase phase_ = Phase::Hidden;
    LeaderboardPage page_;
    std::string playerName_;
    uint64_t opening_ = 0;
    uint64_t openedFrame_ = 0;
};

// "2026-12-25": the local date of a time in seconds since 1970.
std::string FormatLeaderboardDate(int64_t secondsSince1970);

}  // namespace af

#include "platform/gameservices/LeaderboardScreen.h"

#include <ctime>
#include <utility>

#include "platform/input/InputModule.h"
#include "platform/math/NumberFormat.h"
#include "platform/render/OverlayShapes.h"

namespace af {
namespace {
constexpr Color kBackdrop{0.01f, 0.02f, 0.06f, 0.9f};
constexpr Color kPanel{0.04f, 0.07f, 0.16f, 0.97f};
constexpr Color kEdge{0.25f, 0.85f, 1.0f, 1};
constexpr Color kText{0.88f, 0.94f, 1.0f, 1};
constexpr Color kDim{0.55f, 0.66f, 0.8f, 1};
constexpr Color kMine{1.0f, 0.82f, 0.3f, 1};
constexpr Color kMineRow{1.0f, 0.75f, 0.2f, 0.16f};
constexpr Color kStripe{1, 1, 1, 0.035f};
}  // namespace

std::string FormatLeaderboardDate(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

LeaderboardScreen::LeaderboardScreen(Engine& engine) : engine_(engine) {}

// Goes with its engine, whose input module may already be gone: only the screen layer is let go.
LeaderboardScreen::~LeaderboardScreen() { ScreenLayers::Remove(this); }

uint64_t LeaderboardScreen::Open(std::string playerName) {
    phase_ = Phase::Loading;
    page_ = {};
    playerName_ = std::move(playerName);
    openedFrame_ = engine_.time.frameCount;
    ScreenLayers::Add(this);
    engine_.GetSystem<InputModule>().Capture(this);
    return ++opening_;
}

void LeaderboardScreen::Fill(uint64_t opening, LeaderboardPage page) {
    if (opening != opening_ || phase_ == Phase::Hidden) return;
    phase_ = page.ok ? Phase::Shown : Phase::Failed;
    page_ = std::move(page);
}

void LeaderboardScreen::Close() {
    phase_ = Phase::Hidden;
    ScreenLayers::Remove(this);
    if (auto* input = engine_.FindSystem<InputModule>()) input->Release(this);
}

bool LeaderboardScreen::CloseRequested(Engine& engine) const {
    // The press that opened the screen belongs to the button under it.
    if (engine.time.frameCount <= openedFrame_) return false;
    const InputModule* input = engine.FindSystem<InputModule>();
    if (!input) return false;
    for (KeyCode k : {KeyCode::Escape, KeyCode::Return, KeyCode::Space})
        if (input->DeviceKeyDown(k)) return true;
    for (GamepadButton b : {GamepadButton::South, GamepadButton::East, GamepadButton::Back, GamepadButton::Start})
        if (input->DeviceButtonDown(b)) return true;
    for (const Pointer& p : input->deviceState().pointers)
        if (p.pressed) return true;
    return false;
}

void LeaderboardScreen::Frame(Engine& engine) {
    if (visible() && CloseRequested(engine)) Close();
}

void LeaderboardScreen::DrawRows(DrawList& out, Vector2 tl, float width, float s) const {
    const float rowH = 58 * s, font = 30 * s;
    const float rankX = tl.x + 30 * s, nameX = tl.x + 150 * s, scoreR = tl.x + width - 260 * s, dateR = tl.x + width - 30 * s;
    out.AddText("RANK", 22 * s, kDim, {rankX, tl.y}, {rankX + 110 * s, tl.y + 40 * s}, TextAlign::Left);
    out.AddText("PILOT", 22 * s, kDim, {nameX, tl.y}, {nameX + 400 * s, tl.y + 40 * s}, TextAlign::Left);
    out.AddText("SCORE", 22 * s, kDim, {scoreR - 300 * s, tl.y}, {scoreR, tl.y + 40 * s}, TextAlign::Right);
    out.AddText("DATE", 22 * s, kDim, {dateR - 200 * s, tl.y}, {dateR, tl.y + 40 * s}, TextAlign::Right);
    float y = tl.y + 48 * s;
    bool localShown = false;
    auto row = [&](const LeaderboardEntry& e, bool stripe) {
        if (e.localPlayer) out.AddRect(nullptr, {tl.x, y}, {tl.x + width, y + rowH - 4 * s}, kMineRow);
        else if (stripe) out.AddRect(nullptr, {tl.x, y}, {tl.x + width, y + rowH - 4 * s}, kStripe);
        const Color c = e.localPlayer ? kMine : kText;
        const Vector2 lo{0, y}, hi{0, y + rowH - 4 * s};
        out.AddText("#" + std::to_string(e.rank), font, c, {rankX, lo.y}, {rankX + 110 * s, hi.y}, TextAlign::Left);
        const std::string name = e.localPlayer ? e.playerName + "  (you)" : e.playerName;
        out.AddText(name, font, c, {nameX, lo.y}, {scoreR - 320 * s, hi.y}, TextAlign::Left);
        out.AddText(FormatN0(e.score), font, c, {scoreR - 300 * s, lo.y}, {scoreR, hi.y}, TextAlign::Right);
        out.AddText(FormatLeaderboardDate(e.reportedAt), 26 * s, e.localPlayer ? kMine : kDim,
                    {dateR - 220 * s, lo.y}, {dateR, hi.y}, TextAlign::Right);
        y += rowH;
    };
    for (size_t i = 0; i < page_.entries.size() && i < size_t(kRows); ++i) {
        localShown = localShown || page_.entries[i].localPlayer;
        row(page_.entries[i], i % 2 == 0);
    }
    // The player's own place below the best, when it is not among them.
    if (page_.localEntry && !localShown) {
        LeaderboardEntry mine = *page_.localEntry;
        mine.localPlayer = true;
        y = tl.y + 48 * s + kRows * rowH + 6 * s;
        row(mine, false);
    }
}

void LeaderboardScreen::BuildScreenLayer(DrawList& out) {
    if (!visible()) return;
    const float W = float(Screen::width()), H = float(Screen::height()), s = overlay::LayoutScale();
    out.AddRect(nullptr, {0, 0}, {W, H}, kBackdrop);
    const float pw = 1160 * s, ph = 1000 * s;  // ten rows and the player's own below them
    const Vector2 tl{(W - pw) / 2, (H - ph) / 2}, br{tl.x + pw, tl.y + ph};
    out.AddRect(nullptr, tl, br, kPanel);
    overlay::Frame(out, tl, br, 3 * s, kEdge);
    out.AddText("LEADERBOARD", 64 * s, kEdge, {tl.x, tl.y + 24 * s}, {br.x, tl.y + 104 * s});
    const std::string subtitle = page_.title.empty() ? "High scores" : page_.title;
    out.AddText(subtitle, 30 * s, kDim, {tl.x, tl.y + 104 * s}, {br.x, tl.y + 146 * s});
    const Vector2 listTl{tl.x + 40 * s, tl.y + 170 * s};
    const float listW = pw - 80 * s;
    switch (phase_) {
        case Phase::Loading:
            out.AddText("Loading scores...", 34 * s, kText, {tl.x, tl.y + 380 * s}, {br.x, tl.y + 440 * s});
            break;
        case Phase::Failed:
            out.AddText("The leaderboard could not be loaded.", 34 * s, kText, {tl.x, tl.y + 380 * s},
                        {br.x, tl.y + 440 * s});
            break;
        case Phase::Shown:
            if (page_.entries.empty())
                out.AddText("No scores yet: finish a run with a new best to post one.", 32 * s, kText,
                            {tl.x, tl.y + 380 * s}, {br.x, tl.y + 440 * s});
            else
                DrawRows(out, listTl, listW, s);
            break;
        case Phase::Hidden: break;
    }
    if (!playerName_.empty())
        out.AddText("Signed in as " + playerName_, 26 * s, kDim, {tl.x, br.y - 112 * s}, {br.x, br.y - 76 * s});
    out.AddText("Esc, click or a gamepad button to close", 26 * s, kDim, {tl.x, br.y - 66 * s}, {br.x, br.y - 26 * s});
}

}  // namespace af

/*
 * Shows a leaderboard as a screen layer and moves through the phases hidden, loading, then shown
 * or failed. Open takes the input capture and returns a number that Fill must present with the
 * loaded page. Frame checks each frame for a closing press, and Close gives up both the layer and
 * the capture. BuildScreenLayer only draws the current phase and changes no state.
 */
#include "platform/gameservices/LeaderboardScreen.h"

#include <ctime>
#include <utility>

#include "platform/input/InputModule.h"
#include "platform/math/NumberFormat.h"
#include "platform/ui/ScreenDialog.h"

namespace af {
namespace {
constexpr Color kBackdrop{0.01f, 0.02f, 0.06f, 0.9f};
constexpr Color kPanel{0.04f, 0.07f, 0.16f, 0.97f};
constexpr Color kEdge{0.25f, 0.85f, 1.0f, 1};
constexpr Color kText{0.88f, 0.94f, 1.0f, 1};
constexpr Color kDim{0.55f, 0.66f, 0.8f, 1};
constexpr Color kMine{1.0f, 0.82f, 0.3f, 1};
// The two row tints have a low alpha, so the panel shows through behind the text.
constexpr Color kMineRow{1.0f, 0.75f, 0.2f, 0.16f};
constexpr Color kStripe{1, 1, 1, 0.035f};
}  // namespace

std::string FormatLeaderboardDate(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    // Room for the ten characters of a date with a four-digit year, plus the terminator.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

LeaderboardScreen::LeaderboardScreen(Engine& engine) : engine_(engine) {}

// Goes with its engine, whose input module may already be gone: only the screen layer is let go.
LeaderboardScreen::~LeaderboardScreen() { ScreenLayers::Remove(this); }

// Opening again while visible restarts the load: the old page is dropped and the new number makes
// the earlier answer stale.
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
    // The number rejects answers to earlier openings. The phase check is needed as well, because
    // Close leaves opening_ unchanged and a late page would otherwise bring the closed screen
    // back.
    if (opening != opening_ || phase_ == Phase::Hidden) return;
    phase_ = page.ok ? Phase::Shown : Phase::Failed;
    page_ = std::move(page);
}

void LeaderboardScreen::Close() {
    phase_ = Phase::Hidden;
    ScreenLayers::Remove(this);
    // Looks the module up without creating it, since there is nothing to release when it does not
    // exist.
    if (auto* input = engine_.FindSystem<InputModule>()) input->Release(this);
}

// With the screen opened in frame 120, presses count from frame 121 on.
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

// Lays out the table from tl, with every fixed measure multiplied by s. The row lambda draws at
// the shared y and then advances it, so the order of calls sets the order on screen.
void LeaderboardScreen::DrawRows(DrawList& out, Vector2 tl, float width, float s) const {
    const float rowH = 58 * s, font = 30 * s;
    // Rank and name are placed from the left edge, score and date from the right. With s = 1,
    // width = 1080 and tl.x = 0, the score ends at 820 and the date at 1050, and the name must fit
    // between 150 and 500.
    const float rankX = tl.x + 30 * s, nameX = tl.x + 150 * s, scoreR = tl.x + width - 260 * s, dateR = tl.x + width - 30 * s;
    out.AddText("RANK", 22 * s, kDim, {rankX, tl.y}, {rankX + 110 * s, tl.y + 40 * s}, TextAlign::Left);
    out.AddText("PILOT", 22 * s, kDim, {nameX, tl.y}, {nameX + 400 * s, tl.y + 40 * s}, TextAlign::Left);
    out.AddText("SCORE", 22 * s, kDim, {scoreR - 300 * s, tl.y}, {scoreR, tl.y + 40 * s}, TextAlign::Right);
    out.AddText("DATE", 22 * s, kDim, {dateR - 200 * s, tl.y}, {dateR, tl.y + 40 * s}, TextAlign::Right);
    float y = tl.y + 48 * s;
    bool localShown = false;
    auto row = [&](const LeaderboardEntry& e, bool stripe) {
        // The player's tint replaces the stripe instead of being drawn over it.
        if (e.localPlayer) out.AddRect(nullptr, {tl.x, y}, {tl.x + width, y + rowH - 4 * s}, kMineRow);
        else if (stripe) out.AddRect(nullptr, {tl.x, y}, {tl.x + width, y + rowH - 4 * s}, kStripe);
        const Color c = e.localPlayer ? kMine : kText;
        // Only the y values are used; each column supplies its own x range.
        const Vector2 lo{0, y}, hi{0, y + rowH - 4 * s};
        out.AddText("#" + std::to_string(e.rank), font, c, {rankX, lo.y}, {rankX + 110 * s, hi.y}, TextAlign::Left);
        const std::string name = e.localPlayer ? e.playerName + "  (you)" : e.playerName;
        out.AddText(name, font, c, {nameX, lo.y}, {scoreR - 320 * s, hi.y}, TextAlign::Left);
        out.AddText(FormatN0(e.score), font, c, {scoreR - 300 * s, lo.y}, {scoreR, hi.y}, TextAlign::Right);
        out.AddText(FormatLeaderboardDate(e.reportedAt), 26 * s, e.localPlayer ? kMine : kDim,
                    {dateR - 220 * s, lo.y}, {dateR, hi.y}, TextAlign::Right);
        y += rowH;
    };
    // Caps the rows even if a provider returns more than it was asked for. Since localShown looks
    // at drawn rows only, a player in eleventh place still counts as not shown.
    for (size_t i = 0; i < page_.entries.size() && i < size_t(kRows); ++i) {
        localShown = localShown || page_.entries[i].localPlayer;
        row(page_.entries[i], i % 2 == 0);
    }
    // The player's own place below the best, when it is not among them.
    if (page_.localEntry && !localShown) {
        LeaderboardEntry mine = *page_.localEntry;
        // Forces the highlight and the "(you)" mark, whether or not the provider set the flag on
        // this entry.
        mine.localPlayer = true;
        // A fixed place below a full table, even when fewer rows were drawn: with s = 1 it is 48 +
        // 10 * 58 + 6 = 634 below tl.y.
        y = tl.y + 48 * s + kRows * rowH + 6 * s;
        row(mine, false);
    }
}

void LeaderboardScreen::BuildScreenLayer(DrawList& out) {
    if (!visible()) return;
    const ScreenDialog dialog(out, kBackdrop, {1160, 1000});  // ten rows and the player's own below them
    dialog.Panel(nullptr, kPanel, 3, kEdge);
    dialog.TextFromTop("LEADERBOARD", 64, kEdge, 24, 104);
    // The page is empty until Fill, so the fallback title also appears while loading.
    dialog.TextFromTop(page_.title.empty() ? "High scores" : page_.title, 30, kDim, 104, 146);
    const float s = dialog.scale();
    const Vector2 tl = dialog.topLeft();
    switch (phase_) {
        case Phase::Loading: dialog.TextFromTop("Loading scores...", 34, kText, 380, 440); break;
        case Phase::Failed: dialog.TextFromTop("The leaderboard could not be loaded.", 34, kText, 380, 440); break;
        case Phase::Shown:
            // A successful load without entries shows this message and skips DrawRows, so a
            // localEntry on such a page is not drawn.
            if (page_.entries.empty())
                dialog.TextFromTop("No scores yet: finish a run with a new best to post one.", 32, kText, 380, 440);
            else
                DrawRows(out, {tl.x + 40 * s, tl.y + 170 * s}, dialog.size().x - 80 * s, s);
            break;
        case Phase::Hidden: break;
    }
    if (!playerName_.empty()) dialog.TextFromBottom("Signed in as " + playerName_, 26, kDim, 112, 76);
    dialog.TextFromBottom("Esc, click or a gamepad button to close", 26, kDim, 66, 26);
}

}  // namespace af

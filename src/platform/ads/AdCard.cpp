/*
 * Runs one full-screen advertisement from a single clock, elapsed_: Frame moves it on, and
 * closing, the reward, the countdown texts and the bar all compare it with countdown_ or
 * skipAfter_. Construction prepares the picture, joins the screen layers and captures input;
 * destruction undoes the last two. Frame only reports that the player asked to close, so its
 * caller has to end the card and can read rewardEarned for the outcome. Drawing reads this state
 * and changes none of it.
 */
#include "platform/ads/AdCard.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/ads/AdCreative.h"
#include "platform/ads/Advertisement.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/input/InputModule.h"
#include "platform/render/OverlayShapes.h"
#include "platform/render/Sprite.h"
#include "platform/ui/ScreenDialog.h"

namespace af {
namespace {
constexpr Color kBackdrop{0, 0, 0, 0.96f};
constexpr Color kText{0.95f, 0.97f, 1, 1};
constexpr Color kDim{0.65f, 0.7f, 0.8f, 1};
constexpr Color kBadge{1, 0.8f, 0.15f, 1};
constexpr Color kControl{1, 1, 1, 0.92f};
constexpr Color kTrack{1, 1, 1, 0.22f};
constexpr Color kGood{0.35f, 1, 0.55f, 1};
constexpr float kTau = 6.2831853f;
}  // namespace

// ad_ is declared before countdown_ and design_, which read it while being initialised, so that
// order has to stay. The design follows the serial number in turn: with three creatives, serial 7
// gives 7 % 3 = 1. Capping skipAfter_ at the reward time means a rewarded card can be closed by
// the time its reward is earned.
AdCard::AdCard(Engine& engine, std::shared_ptr<Advertisement> ad, const LocalAdNetworkSettings& settings)
    : engine_(engine),
      ad_(std::move(ad)),
      countdown_(ad_->format() == AdFormat::Rewarded ? settings.rewardedSeconds : settings.interstitialSeconds),
      skipAfter_(std::min(settings.rewardedSkipAfter, settings.rewardedSeconds)),
      design_(int(ad_->serial() % uint64_t(AdCreativeCount()))),
      openedFrame_(engine.time.frameCount) {
    // The picture's page exists before the card's first frame is drawn: a page added while a frame is
    // being built reaches the renderer a frame late, which would show the stand-in for one frame.
    AdCreativePicture(design_);
    // Both calls are given this object's own address, so the destructor has to take it back from
    // each.
    ScreenLayers::Add(this);
    engine_.GetSystem<InputModule>().Capture(this);
}

AdCard::~AdCard() {
    ScreenLayers::Remove(this);
    // Looked up in the form that may find nothing, so the card can also be destroyed when there is
    // no input module.
    if (auto* input = engine_.FindSystem<InputModule>()) input->Release(this);
}

bool AdCard::rewarded() const { return ad_->format() == AdFormat::Rewarded; }
bool AdCard::rewardEarned() const { return rewarded() && elapsed_ >= countdown_; }
double AdCard::secondsLeft() const { return std::max(0.0, countdown_ - elapsed_); }
// A rewarded card with a 30 s countdown and a 5 s skip can be closed from 5 s but pays only from
// 30 s; an interstitial has the one limit.
bool AdCard::closable() const { return elapsed_ >= (rewarded() ? skipAfter_ : countdown_); }

Vector2 AdCard::CloseCentre() const {
    const float s = overlay::LayoutScale();
    return {float(Screen::width()) - 80 * s, 80 * s};
}
float AdCard::CloseRadius() const { return 40 * overlay::LayoutScale(); }

AdPresentation AdCard::presentation() const {
    AdPresentation p;
    p.showing = true;
    p.format = ad_->format();
    p.closable = closable();
    p.rewardEarned = rewardEarned();
    p.secondsLeft = secondsLeft();
    const Vector2 c = CloseCentre();
    p.closeX = c.x;
    p.closeY = c.y;
    return p;
}

bool AdCard::CloseRequested(Engine& engine) const {
    // The press that brought the card up may still read as down in its opening frame, so that
    // frame never closes it, even with a countdown of zero.
    if (!closable() || engine.time.frameCount <= openedFrame_) return false;
    const InputModule* input = engine.FindSystem<InputModule>();
    if (!input) return false;
    if (input->DeviceKeyDown(KeyCode::Escape)) return true;
    for (GamepadButton b : {GamepadButton::East, GamepadButton::Back, GamepadButton::Start, GamepadButton::South})
        if (input->DeviceButtonDown(b)) return true;
    const Vector2 c = CloseCentre();
    // At layout scale 1 the drawn radius of 40 takes presses up to 56 away.
    const float r = CloseRadius() * 1.4f;  // a little slack for fingers
    for (const Pointer& p : input->deviceState().pointers) {
        if (!p.pressed) continue;
        const float dx = p.position.x - c.x, dy = p.position.y - c.y;
        if (dx * dx + dy * dy <= r * r) return true;
    }
    return false;
}

bool AdCard::Frame(Engine& engine) {
    // The opening frame's delta covers time before the card was up, so it is not counted.
    if (engine.time.frameCount > openedFrame_) elapsed_ += engine.time.unscaledDeltaTime;
    return CloseRequested(engine);
}

void AdCard::DrawCloseControl(DrawList& out, float s) const {
    const Vector2 c = CloseCentre();
    const float r = CloseRadius();
    overlay::Disc(out, c, r, {0, 0, 0, 0.6f});
    if (closable()) {
        overlay::RingArc(out, c, r - 4 * s, r, 0, kTau, kControl);
        const float k = r * 0.38f;
        overlay::Line(out, {c.x - k, c.y - k}, {c.x + k, c.y + k}, 6 * s, kControl);
        overlay::Line(out, {c.x - k, c.y + k}, {c.x + k, c.y - k}, 6 * s, kControl);
        return;
    }
    // The ring empties as the close control comes nearer.
    const double until = rewarded() ? skipAfter_ : countdown_;
    // A limit of zero would divide by zero; it counts as fully elapsed instead.
    const float share = until > 0 ? float(std::clamp(elapsed_ / until, 0.0, 1.0)) : 1.f;
    overlay::RingArc(out, c, r - 5 * s, r, 0, kTau, kTrack);
    // The bright arc starts at the elapsed share and runs to the full turn: 2 s into 5 s gives
    // 0.4, leaving the last 60 percent lit over the dim track.
    overlay::RingArc(out, c, r - 5 * s, r, share * kTau, kTau, kControl);
    // Rounded up, so 0.2 s left still reads 1 and the number does not reach 0 before the cross
    // replaces it.
    const int left = int(std::ceil(std::max(0.0, until - elapsed_)));
    out.AddText(std::to_string(left), 36 * s, kControl, {c.x - r, c.y - r}, {c.x + r, c.y + r});
}

void AdCard::DrawRewardBar(DrawList& out, Vector2 tl, Vector2 br, float s) const {
    const float share = countdown_ > 0 ? float(std::clamp(elapsed_ / countdown_, 0.0, 1.0)) : 1.f;
    out.AddRect(nullptr, tl, br, kTrack);
    out.AddRect(nullptr, tl, {tl.x + (br.x - tl.x) * share, br.y}, rewardEarned() ? kGood : kBadge);
    std::string line;
    // Tested before closable, which is also true by now and would otherwise keep the warning about
    // losing the reward.
    if (rewardEarned()) line = "Reward earned! Close the ad to collect it.";
    else if (closable()) line = "Reward in " + std::to_string(int(std::ceil(secondsLeft()))) + " s  -  closing now gives no reward";
    else line = "Reward in " + std::to_string(int(std::ceil(secondsLeft()))) + " s";
    out.AddText(line, 30 * s, rewardEarned() ? kGood : kText, {tl.x, br.y + 8 * s}, {br.x, br.y + 52 * s});
}

void AdCard::BuildScreenLayer(DrawList& out) {
    const AdCreative& creative = AdCreativeAt(design_);
    // The advertisement's picture at 1280x720, a little above the centre to leave room for its button.
    const ScreenDialog card(out, kBackdrop, {1280, 720}, 90);
    card.Panel(AdCreativePicture(design_), Color::white(), 2, {1, 1, 1, 0.25f});
    const float W = float(Screen::width()), s = card.scale();
    const Vector2 tl = card.topLeft(), br = card.bottomRight();
    // The badge every advertisement carries.
    out.AddRect(nullptr, {tl.x + 16 * s, tl.y + 16 * s}, {tl.x + 76 * s, tl.y + 52 * s}, kBadge);
    out.AddText("Ad", 26 * s, {0, 0, 0, 1}, {tl.x + 16 * s, tl.y + 16 * s}, {tl.x + 76 * s, tl.y + 52 * s});
    card.TextFromBottom(creative.product, 76, kText, 190, 100);
    card.TextFromBottom(creative.tagline, 36, kText, 100, 50);
    // The action button hangs below the picture and is only drawn; CloseRequested tests pointers
    // against the close control alone.
    const float bw = 360 * s, bx = W / 2 - bw / 2, by = br.y + 24 * s;
    out.AddRect(nullptr, {bx, by}, {bx + bw, by + 64 * s}, kBadge);
    out.AddText(creative.action, 32 * s, {0, 0, 0, 1}, {bx, by}, {bx + bw, by + 64 * s});
    // The offsets are from the button's top: it is 64 high, so the bar at 90 leaves a gap of 26,
    // and the bar's caption follows beneath.
    if (rewarded()) DrawRewardBar(out, {tl.x, by + 90 * s}, {br.x, by + 104 * s}, s);
    else
        out.AddText(closable() ? "You can close the ad now" : "Advertisement", 28 * s, kDim,
                    {tl.x, by + 84 * s}, {br.x, by + 124 * s});
    DrawCloseControl(out, s);
}

}  // namespace af

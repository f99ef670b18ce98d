#pragma once
// Keyboard and gamepad use of the widget canvases (see FocusScope.h for the rules a player meets).
// Made on first use by a FocusScope waking; it makes the UI system before itself, so in each frame it
// acts after the pointers have been dispatched.
//
// The focus highlight is drawn over the canvases once a key or button has been used, and hidden again
// when a pointer presses, so a mouse or touch player never sees it. A held direction repeats after
// `repeatDelay` every `repeatInterval` seconds of real time (the pause panel works at time scale 0).
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/render/DrawList.h"
#include "platform/ui/UISystem.h"

namespace af {

class Button;
class Canvas;
class FocusScope;
struct Rect;

class FocusSystem : public EngineSystem, public ScreenLayerSource {
public:
    explicit FocusSystem(Engine& engine);
    ~FocusSystem() override;

    void BeginFrame(Engine&) override;
    void BuildScreenLayer(DrawList& out) override;
    int screenLayerOrder() const override { return 1; }  // over the canvases

    void AddScope(FocusScope* scope);
    void RemoveScope(FocusScope* scope);

    // The scope on top now, its buttons in hierarchy order, and the focused one (nullptr when none).
    FocusScope* ActiveScope() const;
    std::vector<Button*> Candidates(const FocusScope& scope) const;
    Button* focused() const { return focused_.get(); }
    bool highlightVisible() const { return visible_; }
    // True when a panel had the keys this frame (a scope was on top as the frame began), so a game's own
    // key (Escape to pause, say) does not act on the press a panel already answered.
    bool keysTakenThisFrame() const { return keysTakenFrame_ == engine_.time.frameCount; }
    // Moves the focus to a button as the player's choice (kept while it stays a candidate, and
    // remembered by its scope for the next time the scope comes on top).
    void SetFocus(Button* button);

    // The best button to go to from `from` in a direction: ahead of it (at most about 63 degrees off the
    // direction), nearest, and least off to the side. Null when nothing lies that way. Positions are the buttons' rectangle centres.
    static Button* Neighbour(const std::vector<Button*>& candidates, const Button& from, Vector2 direction);
    // The button whose centre is nearest `from`'s, in any direction; null when there is none.
    static Button* Nearest(const std::vector<Button*>& candidates, const Button& from);

    float repeatDelay = 0.4f;
    float repeatInterval = 0.12f;
    float stickThreshold = 0.6f;
    Color highlightColor{1, 0.9f, 0.35f, 1};
    float highlightWidth = 6;     // canvas units
    float highlightMargin = 10;   // canvas units outside the button

private:
    Vector2 HeldDirection() const;
    bool DirectionStep(Vector2 held, double now);
    void Navigate(FocusScope& scope, const std::vector<Button*>& candidates, Vector2 direction);
    void Cycle(FocusScope& scope, const std::vector<Button*>& candidates);
    Button* Settle(FocusScope& scope, const std::vector<Button*>& candidates);
    // `order` is the UI's draw order, taken on the first call that needs it and shared by the rest.
    bool Covered(const Button& b, const Canvas& canvas, const Rect& r,
                 std::optional<std::vector<UISystem::DrawnGraphic>>& order) const;

    Engine& engine_;
    std::vector<Ref<FocusScope>> scopes_;
    Ref<Button> focused_;
    Ref<FocusScope> lastScope_;
    bool visible_ = false;
    bool chosen_ = false;
    uint64_t keysTakenFrame_ = UINT64_MAX;  // the focus is the player's choice in this scope
    Vector2 heldDirection_;
    double nextRepeatAt_ = 0;
};

}  // namespace af

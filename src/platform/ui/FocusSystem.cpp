#include "platform/ui/FocusSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace af {

namespace {

const Canvas* CanvasOf(const GameObject* o) {
    for (; o; o = o->parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

// The rectangle of a widget in canvas units, false when it has none or lies on no canvas.
bool RectOf(const GameObject& o, Rect& out) {
    const RectTransform* rt = o.GetComponent<RectTransform>();
    if (!rt || !CanvasOf(&o)) return false;
    out = rt->scaledRect();
    return true;
}

// The nearest live scope at or above an object: the one that owns its buttons.
const FocusScope* OwningScope(const GameObject* o) {
    for (; o; o = o->parent())
        if (const FocusScope* s = o->GetComponent<FocusScope>(); s && s->enabled) return s;
    return nullptr;
}

float GroupAlpha(const GameObject* o) {
    float alpha = 1;
    for (; o; o = o->parent())
        o->ForEachComponent<const CanvasGroup>([&alpha](const CanvasGroup& g) {
            if (g.enabled) alpha *= std::clamp(g.alpha, 0.f, 1.f);
        });
    return alpha;
}

bool IsAtOrBelow(const GameObject* o, const GameObject* top) {
    for (; o; o = o->parent())
        if (o == top) return true;
    return false;
}

bool Went(KeyCode a, KeyCode b = KeyCode::None) { return Input::GetKeyDown(a) || Input::GetKeyDown(b); }
bool Went(KeyCode a, KeyCode b, GamepadButton c) { return Went(a, b) || Input::GetButtonDown(c); }
bool Held(KeyCode a, GamepadButton b) { return Input::GetKey(a) || Input::GetButton(b); }

}  // namespace

FocusSystem::FocusSystem(Engine& engine) : engine_(engine) {
    // Made after the UI system, so the pointers of a frame are dispatched before keys move the focus.
    if (!engine.FindSystem<UISystem>()) engine.GetSystem<UISystem>();
    ScreenLayers::Add(this);
}

FocusSystem::~FocusSystem() { ScreenLayers::Remove(this); }

void FocusSystem::AddScope(FocusScope* scope) {
    std::erase_if(scopes_, [](const Ref<FocusScope>& s) { return !s; });
    scopes_.emplace_back(scope);
}

void FocusSystem::RemoveScope(FocusScope* scope) {
    std::erase_if(scopes_, [scope](const Ref<FocusScope>& s) { return !s || s.get() == scope; });
}

// ---------------------------------------------------------------- who is on top

FocusScope* FocusSystem::ActiveScope() const {
    FocusScope* best = nullptr;
    float bestDistance = 0;
    for (const Ref<FocusScope>& ref : scopes_) {
        FocusScope* s = ref.get();
        if (!s || !s->isActiveAndEnabled()) continue;
        float distance = 0;
        Rect r;
        if (const Canvas* canvas = CanvasOf(s->gameObject); canvas && RectOf(*s->gameObject, r))
            distance = Vector2::Distance(r.center(), canvas->canvasRect().center());
        // Later scopes win ties: a panel made after another lies over it.
        const bool better = !best || s->layer > best->layer ||
                            (s->layer == best->layer && distance <= bestDistance + 0.5f);
        if (better) {
            best = s;
            bestDistance = distance;
        }
    }
    return best;
}

bool FocusSystem::Covered(const Button& b, const Canvas& canvas, const Rect& r,
                          std::optional<std::vector<UISystem::DrawnGraphic>>& order) const {
    if (!order) {
        const UISystem* ui = engine_.FindSystem<UISystem>();
        if (!ui) return false;
        order = ui->DrawOrder();
    }
    if (const Graphic* top = UISystem::Raycast(*order, canvas.CanvasToScreen(r.center())))
        return !IsAtOrBelow(top->gameObject, b.gameObject);
    // Nothing answers there: a button whose own picture should is cut away (by a mask, say).
    const Graphic* own = b.GetComponent<Graphic>();
    return own && own->raycastTarget;
}

std::vector<Button*> FocusSystem::Candidates(const FocusScope& scope) const {
    std::vector<Button*> out;
    // Nothing changes while the candidates are sorted out, so one draw order serves every button.
    std::optional<std::vector<UISystem::DrawnGraphic>> order;
    for (Button* b : scope.gameObject->GetComponentsInChildren<Button>()) {
        if (!b->isActiveAndEnabled() || !b->IsInteractable() || OwningScope(b->gameObject) != &scope) continue;
        Rect r;
        const Canvas* canvas = CanvasOf(b->gameObject);
        if (!canvas || !RectOf(*b->gameObject, r) || !canvas->canvasRect().Contains(r.center())) continue;
        if (GroupAlpha(b->gameObject) <= 0.01f) continue;
        // A button under an overlay (a lock over a shop panel) or cut away by a scroll view's mask is
        // out of reach of a pointer, so it is out of reach of the focus too.
        if (Covered(*b, *canvas, r, order)) continue;
        out.push_back(b);
    }
    return out;
}

Button* FocusSystem::Neighbour(const std::vector<Button*>& candidates, const Button& from, Vector2 direction) {
    Rect origin;
    if (!RectOf(*from.gameObject, origin)) return nullptr;
    const Vector2 dir = direction.normalized();
    const Vector2 side{-dir.y, dir.x};
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : candidates) {
        Rect r;
        if (b == &from || !RectOf(*b->gameObject, r)) continue;
        const Vector2 d = r.center() - origin.center();
        const float ahead = Vector2::Dot(d, dir), across = std::fabs(Vector2::Dot(d, side));
        // Only what lies within a wide cone that way: up never lands on something mostly to the right.
        if (ahead <= 1 || ahead < 0.5f * across) continue;
        // Straight ahead beats a little nearer but far off to the side.
        const float score = ahead + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

Button* FocusSystem::Nearest(const std::vector<Button*>& candidates, const Button& from) {
    Rect origin;
    if (!RectOf(*from.gameObject, origin)) return nullptr;
    Button* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Button* b : candidates) {
        Rect r;
        if (b == &from || !RectOf(*b->gameObject, r)) continue;
        const float distance = (r.center() - origin.center()).sqrMagnitude();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = b;
        }
    }
    return best;
}

void FocusSystem::SetFocus(Button* button) {
    focused_.Reset(button);
    chosen_ = button != nullptr;
    if (!button) return;
    if (FocusScope* owner = const_cast<FocusScope*>(OwningScope(button->gameObject))) owner->remembered.Reset(button);
}

// The focus once the top scope is known. Until the player moves it in this scope, it goes to the
// scope's remembered button, else its first focus, as soon as that is usable (a screen sliding in
// brings its buttons on screen one by one); a focus the player chose stays while it is usable.
Button* FocusSystem::Settle(FocusScope& scope, const std::vector<Button*>& candidates) {
    auto usable = [&candidates](Button* b) {
        return b && std::find(candidates.begin(), candidates.end(), b) != candidates.end();
    };
    if (lastScope_.get() != &scope) {
        lastScope_.Reset(&scope);
        chosen_ = false;
    }
    Button* current = focused_.get();
    if (chosen_ && usable(current)) return current;
    // The button the player was on turned unusable where it stands (bought to its last level, say):
    // the focus stays where the player was, on the nearest button, not back at the screen's first one.
    // A button gone from view (its screen sliding away) keeps its place for when the screen is back.
    if (chosen_ && current && current->isActiveAndEnabled() && !current->IsInteractable())
        if (Button* near = Nearest(candidates, *current)) {
            SetFocus(near);
            return near;
        }
    Button* pick = scope.remembered.get();
    if (!usable(pick)) pick = scope.firstFocus.get();
    if (!usable(pick)) pick = usable(current) ? current : nullptr;
    if (!pick && !candidates.empty()) pick = candidates.front();
    focused_.Reset(pick);
    chosen_ = false;
    return pick;
}

// ---------------------------------------------------------------- input

Vector2 FocusSystem::HeldDirection() const {
    Vector2 d;
    if (Held(KeyCode::Up, GamepadButton::DpadUp)) d = {0, 1};
    else if (Held(KeyCode::Down, GamepadButton::DpadDown)) d = {0, -1};
    else if (Held(KeyCode::Left, GamepadButton::DpadLeft)) d = {-1, 0};
    else if (Held(KeyCode::Right, GamepadButton::DpadRight)) d = {1, 0};
    if (d.x != 0 || d.y != 0) return d;
    // A key let go again before the frame began (a quick tap, or a slow frame) still counts once.
    if (Went(KeyCode::Up) || Input::GetButtonDown(GamepadButton::DpadUp)) return {0, 1};
    if (Went(KeyCode::Down) || Input::GetButtonDown(GamepadButton::DpadDown)) return {0, -1};
    if (Went(KeyCode::Left) || Input::GetButtonDown(GamepadButton::DpadLeft)) return {-1, 0};
    if (Went(KeyCode::Right) || Input::GetButtonDown(GamepadButton::DpadRight)) return {1, 0};
    const Vector2 stick = Input::leftStick();
    if (stick.magnitude() < stickThreshold) return {};
    return std::fabs(stick.x) > std::fabs(stick.y) ? Vector2{stick.x > 0 ? 1.f : -1.f, 0}
                                                   : Vector2{0, stick.y > 0 ? 1.f : -1.f};
}

// True when the held direction should act this frame: as it is first held, then again at the repeat
// pace while it stays held. A key tapped between two frames counts as a fresh press.
bool FocusSystem::DirectionStep(Vector2 held, double now) {
    bool tapped = Went(KeyCode::Up, KeyCode::Down) || Went(KeyCode::Left, KeyCode::Right);
    for (GamepadButton b : {GamepadButton::DpadUp, GamepadButton::DpadDown, GamepadButton::DpadLeft,
                            GamepadButton::DpadRight})
        tapped = tapped || Input::GetButtonDown(b);
    if (held.x == 0 && held.y == 0) {
        heldDirection_ = {};
        return false;
    }
    if (tapped || held != heldDirection_) {
        heldDirection_ = held;
        nextRepeatAt_ = now + repeatDelay;
        return true;
    }
    if (now + 1e-9 < nextRepeatAt_) return false;
    nextRepeatAt_ = now + repeatInterval;
    return true;
}

void FocusSystem::Navigate(FocusScope& scope, const std::vector<Button*>& candidates, Vector2 direction) {
    Button* from = focused_.get();
    if (!visible_ || !from) {
        // The first key shows where the focus is rather than moving it away unseen.
        visible_ = true;
        return;
    }
    if (Button* to = Neighbour(candidates, *from, direction)) SetFocus(to);
}

void FocusSystem::Cycle(FocusScope& scope, const std::vector<Button*>& candidates) {
    if (candidates.empty()) return;
    auto at = std::find(candidates.begin(), candidates.end(), focused_.get());
    if (!visible_ || at == candidates.end()) {
        visible_ = true;
        return;
    }
    ++at;
    SetFocus(at == candidates.end() ? candidates.front() : *at);
}

void FocusSystem::BeginFrame(Engine&) {
    const InputModule* input = engine_.FindSystem<InputModule>();
    if (input)
        for (const Pointer& p : input->state().pointers)
            if (p.pressed) visible_ = false;

    FocusScope* scope = ActiveScope();
    if (!scope) {
        focused_.Reset();
        lastScope_.Reset();
        heldDirection_ = {};
        return;
    }
    // The keys of this frame belong to the panel on top, not to the game behind it.
    keysTakenFrame_ = engine_.time.frameCount;
    const std::vector<Button*> candidates = Candidates(*scope);
    Button* focus = Settle(*scope, candidates);

    const Vector2 held = HeldDirection();
    if (DirectionStep(held, engine_.time.realtimeSinceStartup) && focus) {
        Navigate(*scope, candidates, held);
        return;
    }
    if (Went(KeyCode::Tab) && focus) {
        Cycle(*scope, candidates);
        return;
    }
    if (Went(KeyCode::Return, KeyCode::Space, GamepadButton::South) && focus) {
        visible_ = true;
        SetFocus(focus);
        focus->Click();
        return;
    }
    if (Went(KeyCode::Escape, KeyCode::None, GamepadButton::East) && scope->onBack) {
        // Copied: the handler may hide or remove the scope that holds it.
        const std::function<void()> back = scope->onBack;
        back();
    }
}

// ---------------------------------------------------------------- drawing

void FocusSystem::BuildScreenLayer(DrawList& out) {
    Button* b = focused_.get();
    if (!visible_ || !b || !b->isActiveAndEnabled()) return;
    const Canvas* canvas = CanvasOf(b->gameObject);
    Rect r;
    if (!canvas || !RectOf(*b->gameObject, r)) return;
    const float alpha = GroupAlpha(b->gameObject);
    if (alpha <= 0.01f) return;
    // A gentle pulse, so the focus is found at a glance on a busy screen.
    const float pulse = 0.75f + 0.25f * std::sin(float(engine_.time.realtimeSinceStartup) * 6.f);
    Color c = highlightColor;
    c.a *= alpha * pulse;
    const float m = highlightMargin, w = highlightWidth;
    const Vector2 lo = canvas->CanvasToScreen({r.min.x - m, r.max.y + m});  // top-left on screen
    const Vector2 hi = canvas->CanvasToScreen({r.max.x + m, r.min.y - m});  // bottom-right
    const float px = w * canvas->scaleFactor();
    out.AddRect(nullptr, lo, {hi.x, lo.y + px}, c);
    out.AddRect(nullptr, {lo.x, hi.y - px}, hi, c);
    out.AddRect(nullptr, {lo.x, lo.y + px}, {lo.x + px, hi.y - px}, c);
    out.AddRect(nullptr, {hi.x - px, lo.y + px}, {hi.x, hi.y - px}, c);
}

}  // namespace af

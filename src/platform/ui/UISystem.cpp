/*
 * Turns the registered canvases into one flat, bottom-first list of graphics that both drawing and
 * hit-testing work from. BeginFrame reads the polled input, opens a capture when a press lands on
 * a graphic, updates it as the pointer moves and closes it on release, then passes on the wheel
 * and the sticks. The capture remembers which components took the press and the drag, so later
 * events go to them and not to whatever lies under the pointer by then. Handlers run in the middle
 * of this and may change widgets, which is why draw orders and captures are looked up again rather
 * than kept.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/input/InputModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace af {

namespace {

enum class Want { Press, Drag, Scroll };

PointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

// Looks at the component's own state only; whether its object is active is settled by the walk in
// Visit.
bool Usable(const Component& c) { return c.IsAlive() && c.enabled; }

// The pointer goes to the nearest handler at or above the object that was hit.
Component* NearestHandler(GameObject* o, Want want) {
    for (; o; o = o->parent())
        for (auto& owned : o->components()) {
            Component* c = owned.get();
            PointerHandler* h = Usable(*c) ? AsHandler(c) : nullptr;
            if (!h) continue;
            // The first handler takes a press whatever it is, while drags and the wheel pass over
            // handlers that decline them. So a widget inside a ScrollRect can get the press while
            // the ScrollRect gets the drag.
            if (want == Want::Press || (want == Want::Drag && h->handlesDrag()) ||
                (want == Want::Scroll && h->handlesScroll()))
                return c;
        }
    return nullptr;
}

// The search starts at the object itself, so a caller that wants an enclosing canvas passes the
// parent.
const Canvas* CanvasAbove(const GameObject* o) {
    for (; o; o = o->parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

PointerEvent EventFor(const Component* target, int pointerId, Vector2 screen, Vector2 screenDelta) {
    PointerEvent e;
    e.pointerId = pointerId;
    const Canvas* canvas = target ? CanvasAbove(target->gameObject) : nullptr;
    // With no canvas there is no scale to convert by, so the event carries raw screen pixels.
    if (!canvas) {
        e.canvasPosition = screen;
        e.canvasDelta = screenDelta;
        return e;
    }
    const float s = canvas->scaleFactor();
    e.canvasPosition = canvas->ScreenToCanvas(screen);
    // A movement has no origin, so it is only scaled, with y turned over because screen y runs
    // down. At scale 2, a screen move of (10, 6) becomes (5, -3).
    e.canvasDelta = {screenDelta.x / s, -screenDelta.y / s};
    return e;
}

struct Clip {
    bool on = false;
    Rect rect;
};

// A mask on the object narrows what its subtree may show to the object's rectangle.
Clip NarrowedClip(const GameObject* o, Clip clip) {
    const RectMask2D* mask = o->GetComponent<RectMask2D>();
    // A disabled mask, or one without a rectangle, leaves the inherited clip as it was.
    const RectTransform* rt = mask && mask->enabled ? o->GetComponent<RectTransform>() : nullptr;
    if (!rt) return clip;
    const Rect r = rt->scaledRect();
    if (!clip.on) return {true, r};
    // Nested masks intersect. When they do not overlap the result is inverted: 0..100 cut by
    // 120..200 gives min 120 and max 100, which BuildScreenLayer takes as nothing to draw.
    clip.rect.min = {std::max(clip.rect.min.x, r.min.x), std::max(clip.rect.min.y, r.min.y)};
    clip.rect.max = {std::min(clip.rect.max.x, r.max.x), std::min(clip.rect.max.y, r.max.y)};
    return clip;
}

// Alpha, blocking and clip are passed by value, so what one object changes reaches its own subtree
// but not its siblings.
void Visit(const GameObject* o, const Canvas* canvas, float alpha, bool blocks, Clip clip,
           std::vector<UISystem::DrawnGraphic>& out) {
    // The object's own flag is enough here, since an inactive ancestor within the canvas has
    // already ended the walk.
    if (!o->activeSelf()) return;
    clip = NarrowedClip(o, clip);
    // Groups are read before the graphics, so a group also affects graphics on its own object.
    // Nested alphas multiply (0.5 inside 0.5 gives 0.25), and a group can turn blocking off but
    // not back on.
    o->ForEachComponent<const CanvasGroup>([&](const CanvasGroup& g) {
        if (!Usable(g)) return;
        alpha *= std::clamp(g.alpha, 0.f, 1.f);
        blocks = blocks && g.blocksRaycasts;
    });
    o->ForEachComponent<Graphic>([&](Graphic& g) {
        if (Usable(g) && g.isRegistered()) out.push_back({&g, canvas, alpha, blocks, clip.on, clip.rect});
    });
    for (const GameObject* child : o->children()) Visit(child, canvas, alpha, blocks, clip, out);
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine) {
    // Made first, so it polls before this system dispatches in every frame.
    if (!engine.FindSystem<InputModule>()) engine.GetSystem<InputModule>();
    ScreenLayers::Add(this);
}

// Undoes the Add in the constructor, so the layer list keeps no pointer to a destroyed system.
UISystem::~UISystem() { ScreenLayers::Remove(this); }

// ---------------------------------------------------------------- registry

void UISystem::AddCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    canvases_.emplace_back(canvas);
}
void UISystem::RemoveCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}
void UISystem::AddGraphic(Graphic* graphic) {
    // The flag makes a repeated call harmless; a second entry would also feed a joystick twice per
    // frame.
    if (graphic->registered_) return;
    graphic->registered_ = true;
    graphics_.emplace_back(graphic);
    // Sorted out once here rather than by a cast of every graphic in every frame.
    if (auto* j = dynamic_cast<Joystick*>(graphic)) joysticks_.emplace_back(j);
}
void UISystem::RemoveGraphic(Graphic* graphic) {
    graphic->registered_ = false;
    std::erase_if(graphics_, [graphic](const Ref<Graphic>& g) { return !g || g.get() == graphic; });
    std::erase_if(joysticks_, [graphic](const Ref<Joystick>& j) { return !j || j.get() == graphic; });
}

// ---------------------------------------------------------------- order

std::vector<const Canvas*> UISystem::RootCanvases() const {
    std::vector<const Canvas*> roots;
    for (const Ref<Canvas>& ref : canvases_) {
        const Canvas* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // A canvas inside another is part of that one's tree, drawn in its place.
        if (c->gameObject->parent() && CanvasAbove(c->gameObject->parent())) continue;
        roots.push_back(c);
    }
    // The sort is stable, so canvases with equal sortingOrder stay in the order they were added.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

std::vector<UISystem::DrawnGraphic> UISystem::DrawOrder() const {
    std::vector<DrawnGraphic> order;
    // The walk starts at the canvas's own object, so groups and masks on objects above a root
    // canvas have no effect on it.
    for (const Canvas* c : RootCanvases()) Visit(c->gameObject, c, 1, true, Clip{}, order);
    return order;
}

void UISystem::BuildScreenLayer(DrawList& out) {
    // A clipped graphic is drawn into this side list first, so that ClipTo cuts that graphic alone
    // and not what is already in the output.
    DrawList masked;
    for (const DrawnGraphic& d : DrawOrder()) {
        // Only drawing skips fully transparent graphics; Hit does not look at alpha, so an
        // invisible raycast target still catches presses.
        if (d.alpha <= 0) continue;
        if (!d.clipped) {
            d.graphic->Draw(out, d.alpha);
            continue;
        }
        if (d.clip.max.x <= d.clip.min.x || d.clip.max.y <= d.clip.min.y) continue;
        masked.Clear();
        d.graphic->Draw(masked, d.alpha);
        // Canvas y runs up, screen y down: the canvas rect's top-left is the screen rect's min.
        masked.ClipTo(d.canvas->CanvasToScreen({d.clip.min.x, d.clip.max.y}),
                      d.canvas->CanvasToScreen({d.clip.max.x, d.clip.min.y}));
        out.Append(masked);
    }
}

// The result points into the given list, so it must not outlive it.
const UISystem::DrawnGraphic* UISystem::Hit(const std::vector<DrawnGraphic>& order, Vector2 screen) {
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Graphic* g = it->graphic;
        if (!g->raycastTarget || !it->blocksRaycasts) continue;
        const RectTransform* rt = g->rectTransform();
        const Vector2 at = it->canvas->ScreenToCanvas(screen);
        if (it->clipped && !it->clip.Contains(at)) continue;  // cut away by a mask: not there to touch
        if (rt && rt->scaledRect().Contains(at)) return &*it;
    }
    return nullptr;
}

Graphic* UISystem::Raycast(Vector2 screenPixels) const { return Raycast(DrawOrder(), screenPixels); }

// Hands out the graphic rather than the list entry, because the overload above passes a temporary
// list that is gone when it returns.
Graphic* UISystem::Raycast(const std::vector<DrawnGraphic>& order, Vector2 screenPixels) {
    const DrawnGraphic* hit = Hit(order, screenPixels);
    return hit ? hit->graphic : nullptr;
}

bool UISystem::IsPointerOverUI(int pointerId) const {
    return std::any_of(captures_.begin(), captures_.end(),
                       [pointerId](const Capture& c) { return c.pointerId == pointerId; });
}

// ---------------------------------------------------------------- pointers

UISystem::Capture* UISystem::FindCapture(int pointerId) {
    for (Capture& c : captures_)
        if (c.pointerId == pointerId) return &c;
    return nullptr;
}

void UISystem::BeginFrame(Engine&) {
    const InputModule* input = engine_.FindSystem<InputModule>();
    if (!input) return;
    const InputState& st = input->state();
    // Open captures count as work too: when the last pointer vanishes from the device's list, its
    // capture still has to be closed below.
    if (!st.pointers.empty() || st.wheel != 0 || !captures_.empty()) {
        // Handlers may open or hide widgets, so the order is taken afresh for each pointer.
        for (const Pointer& p : st.pointers) {
            // Press, move and release run in this order so that a tap that starts and ends within
            // one frame still gets both its calls.
            if (p.pressed) Press(p, DrawOrder());
            Move(p);
            if (p.released) Release(p, DrawOrder());
        }
        // A held pointer the device no longer reports was let go somewhere we did not see.
        std::vector<Capture> lost;
        for (const Capture& c : captures_)
            if (std::none_of(st.pointers.begin(), st.pointers.end(),
                             [&c](const Pointer& p) { return p.id == c.pointerId; }))
                lost.push_back(c);
        for (const Capture& c : lost) {
            // The capture goes before the handler is told, so IsPointerOverUI no longer counts it
            // during that call. The last known position stands in for the missing one, and the
            // release is reported as not over the widget.
            std::erase_if(captures_, [&c](const Capture& x) { return x.pointerId == c.pointerId; });
            if (PointerHandler* h = AsHandler(c.press.get()))
                h->OnPointerUp(EventFor(c.press.get(), c.pointerId, c.lastScreen, {}), false);
        }
        if (st.wheel != 0) Scroll(st.wheel, st.mousePosition, DrawOrder());
    }
    FeedGamepads();
}

void UISystem::Press(const Pointer& p, const std::vector<DrawnGraphic>& order) {
    if (FindCapture(p.id)) {
        // The release was missed: let the old press go before the new one.
        Pointer up = p;
        up.pressed = false;
        Release(up, order);
    }
    const DrawnGraphic* hit = Hit(order, p.position);
    if (!hit) return;
    GameObject* o = hit->graphic->gameObject;
    // The capture is kept even when no handler was found, so a plain overlay still holds the
    // pointer and IsPointerOverUI reports it.
    Capture c{p.id, Ref<Component>(NearestHandler(o, Want::Press)), Ref<Component>(NearestHandler(o, Want::Drag)),
              hit->canvas->ScreenToCanvas(p.position), p.position, false};
    captures_.push_back(c);
    if (PointerHandler* h = AsHandler(c.press.get())) h->OnPointerDown(EventFor(c.press.get(), p.id, p.position, {}));
}

void UISystem::Move(const Pointer& p) {
    Capture* c = FindCapture(p.id);
    if (!c || p.position == c->lastScreen) return;
    const Vector2 delta = p.position - c->lastScreen;
    c->lastScreen = p.position;
    Component* drag = c->drag.get();
    Component* press = c->press.get();
    // When one component takes both press and drag there is nothing to hand over, and it hears
    // every move without a threshold.
    if (drag && drag != press && !c->dragging) {
        // Small jitter on a button stays a press; a real move becomes a drag of the view around it,
        // and the button lets go without a click.
        const PointerEvent probe = EventFor(drag, p.id, p.position, delta);
        // Distance is measured from the press point, so slow moves add up. With a threshold of 12,
        // moves of 5 along a line give 5, 10, then 15, and the third starts the drag; the view
        // then receives that frame's 5, not the whole 15.
        if (Vector2::Distance(probe.canvasPosition, c->pressCanvas) >= dragThreshold) {
            c->dragging = true;
            // Clearing the press first keeps Release from sending a second OnPointerUp to the
            // widget that just let go.
            c->press.Reset();
            if (PointerHandler* h = AsHandler(press)) h->OnPointerUp(EventFor(press, p.id, p.position, {}), false);
            // The handler ran in between, so the capture is found again rather than trusting a
            // pointer into the vector.
            c = FindCapture(p.id);
            if (!c) return;
            press = nullptr;
        }
    }
    // Until a drag starts, the pressed widget follows the pointer itself (a button tracks whether it
    // is still under it).
    Component* target = c->dragging ? drag : (press ? press : drag);
    if (PointerHandler* h = AsHandler(target)) h->OnDrag(EventFor(target, p.id, p.position, delta));
}

void UISystem::Release(const Pointer& p, const std::vector<DrawnGraphic>& order) {
    Capture* found = FindCapture(p.id);
    if (!found) return;
    // Copied because the erase below invalidates the found pointer.
    const Capture c = *found;
    std::erase_if(captures_, [&p](const Capture& x) { return x.pointerId == p.id; });
    Component* press = c.press.get();
    PointerHandler* h = AsHandler(press);
    // After a handover to a drag the press is empty, so the release ends the capture without
    // calling the view.
    if (!h) return;
    // Over means the same handler would take a press here now (an overlay shown meanwhile blocks it).
    const DrawnGraphic* hit = Hit(order, p.position);
    const bool over = hit && NearestHandler(hit->graphic->gameObject, Want::Press) == press;
    h->OnPointerUp(EventFor(press, p.id, p.position, {}), over);
}

void UISystem::Scroll(float wheel, Vector2 screen, const std::vector<DrawnGraphic>& order) {
    const DrawnGraphic* hit = Hit(order, screen);
    if (!hit) return;
    // The wheel ignores captures and goes by what lies under the mouse; if the topmost target has
    // no scrolling handler above it, the notch is dropped.
    if (PointerHandler* h = AsHandler(NearestHandler(hit->graphic->gameObject, Want::Scroll))) h->OnScroll(wheel);
}

void UISystem::FeedGamepads() {
    const InputModule* input = engine_.FindSystem<InputModule>();
    const Vector2 left = input ? input->state().leftStick : Vector2{};
    const Vector2 right = input ? input->state().rightStick : Vector2{};
    // Centred sticks are passed on as well, so a joystick also hears a stick return to zero.
    for (const Ref<Joystick>& ref : joysticks_)
        if (Joystick* j = ref.get(); j && j->isActiveAndEnabled()) j->FeedGamepad(left, right);
}

}  // namespace af

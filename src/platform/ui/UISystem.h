#pragma once
// The widget canvases' runtime: draws every active canvas into the screen layer and hands pointers to
// widgets. Made on first use by Engine::GetSystem<UISystem>() (a Canvas or Graphic waking does it), and
// makes the input module before itself, so each frame's dispatch reads the state polled for that frame.
//
// Drawing walks the active canvases by sortingOrder, each depth-first in child order; an object's
// graphics draw before its children, so later siblings and children lie on top. Hit-testing walks the
// same order backwards: the topmost raycast target under a pointer takes the press even when it does
// nothing with it, so an overlay blocks what lies under it. A canvas group that does not block
// raycasts lets pointers through everything below it.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace af {

class Canvas;
class Graphic;
class Joystick;

class UISystem : public EngineSystem, public ScreenLayerSource {
public:
    explicit UISystem(Engine& engine);
    ~UISystem() override;

    // Pointer presses, drags, releases and the wheel, then the gamepad sticks into the joysticks.
    void BeginFrame(Engine&) override;
    void BuildScreenLayer(DrawList& out) override;
    int screenLayerOrder() const override { return 0; }

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void AddGraphic(Graphic* graphic);
    void RemoveGraphic(Graphic* graphic);

    struct DrawnGraphic {
        Graphic* graphic;
        const Canvas* canvas;
        float alpha;          // product of the enclosing canvas groups' alphas
        bool blocksRaycasts;  // every enclosing group blocks
        bool clipped = false;  // under a RectMask2D: drawn and hit only inside `clip`
        Rect clip;             // canvas units
    };
    // Every graphic that draws this frame, bottom first.
    std::vector<DrawnGraphic> DrawOrder() const;
    // The topmost raycast target under a screen point, or nullptr.
    Graphic* Raycast(Vector2 screenPixels) const;
    // The same against a draw order taken earlier, for a caller asking about many points while nothing
    // changes in between.
    static Graphic* Raycast(const std::vector<DrawnGraphic>& order, Vector2 screenPixels);
    // True while a press of this pointer is held by a widget (so the game can ignore it).
    bool IsPointerOverUI(int pointerId) const;

    // A press moving this far (canvas units) hands the pointer from a button to the view it scrolls.
    float dragThreshold = 12;

private:
    struct Capture {
        int pointerId;
        Ref<Component> press;  // got the press; hears the release
        Ref<Component> drag;   // hears the drags (the press's own handler, or an enclosing view)
        Vector2 pressCanvas;
        Vector2 lastScreen;
        bool dragging;
    };
    void Press(const Pointer& p, const std::vector<DrawnGraphic>& order);
    void Move(const Pointer& p);
    void Release(const Pointer& p, const std::vector<DrawnGraphic>& order);
    void Scroll(float wheel, Vector2 screen, const std::vector<DrawnGraphic>& order);
    void FeedGamepads();
    Capture* FindCapture(int pointerId);
    static const DrawnGraphic* Hit(const std::vector<DrawnGraphic>& order, Vector2 screen);
    std::vector<const Canvas*> RootCanvases() const;

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Graphic>> graphics_;
    std::vector<Ref<Joystick>> joysticks_;  // the graphics that are joysticks, in the same order
    std::vector<Capture> captures_;
};

}  // namespace af

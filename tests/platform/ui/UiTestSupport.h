#pragma once
// A real engine with the input module and the UI system, a scripted input device, a canvas on a
// 1920x1080 screen (unless a test sets another size), and helpers to place widgets and press them.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace af::test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Screen::SetSize(1920, 1080);
        ui = &engine.GetSystem<UISystem>();
        Input::SetDevice(&device);
        canvasObject = engine.CreateGameObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }

    // An object under `parent` (the canvas when null) with a RectTransform centred at `centre` (canvas
    // units from the parent's centre) of `size`, carrying a T.
    template <class T>
    T* Widget(const std::string& name, Vector2 centre, Vector2 size, GameObject* parent = nullptr) {
        GameObject* o = engine.CreateGameObject(name, parent ? parent : canvasObject);
        o->AddComponent<RectTransform>()->SetCentered(centre, size);
        return o->AddComponent<T>();
    }
    GameObject* Panel(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = engine.CreateGameObject(name, parent ? parent : canvasObject);
        o->AddComponent<RectTransform>()->SetStretch();
        return o;
    }

    void Frame() { engine.Step(1.0 / 60); }
    // Screen pixels (y down) of a canvas point (y up).
    Vector2 OnScreen(Vector2 canvasPoint) const { return canvas->CanvasToScreen(canvasPoint); }
    // Press at a screen point for one frame, then let go on the next (a tap of pointer `id`).
    void Tap(Vector2 screen, int id = 0) {
        device.HoldPointer(id, screen);
        Frame();
        device.ReleasePointer(id);
        Frame();
    }
    DrawList Draw() {
        DrawList list;
        ui->BuildScreenLayer(list);
        return list;
    }

    ScriptedInputDevice device;  // before the engine, so it outlives the engine's last look at it
    Engine engine;
    UISystem* ui = nullptr;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace af::test

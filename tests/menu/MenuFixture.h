#pragma once
// The real main menu scene on a 1920x1080 screen, with the settings store in memory (seeded before the
// scene opens), sound on a recorder, keys and pointers from a scripted device, and the whole scene
// table, so playing a level really reaches the loading scene.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "menu/GalaxyScript.h"
#include "menu/MainCanvasScript.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "progress/SaveManager.h"
#include "support/LogCapture.h"

namespace af::test {

// Counts the writes, so a test can tell that an operation stored nothing.
class CountingStore : public MemorySettingsStore {
public:
    int writes = 0;
    void SetInt(const std::string& k, int v) override {
        ++writes;
        MemorySettingsStore::SetInt(k, v);
    }
    void SetFloat(const std::string& k, float v) override {
        ++writes;
        MemorySettingsStore::SetFloat(k, v);
    }
    void SetString(const std::string& k, const std::string& v) override {
        ++writes;
        MemorySettingsStore::SetString(k, v);
    }
};

class MenuFixture : public ::testing::Test {
protected:
    MenuFixture() {
        Screen::SetSize(1920, 1080);
        PlayerPrefs::SetBackend(&store);
        auto recorder = std::make_unique<RecordingAudioBackend>();
        audio = recorder.get();
        AudioBackend::Install(std::move(recorder));
        Input::SetDevice(&device);
        engine.GetSystem<UISystem>();
        RegisterScenes(engine);
    }
    ~MenuFixture() override {
        Input::SetDevice(nullptr);
        PlayerPrefs::SetBackend(nullptr);
        AudioBackend::SetChannelVolumes(1, 1);
    }

    // Opens the menu scene and runs its first frame (the map is cloned and the statistics filled).
    MainCanvasScript& Open() {
        engine.LoadSceneNow(scenes::kMainMenu);
        Frame();
        menu = MainCanvasScript::instance.get();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    void Frame() { engine.Step(1.0 / 60); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void RunFor(double seconds) {
        const double until = engine.time.time + seconds;
        while (!Time::Reached(engine.time.time, until)) Frame();
    }
    // Frames until the transition ends (at most ten seconds' worth); how many it took.
    int SettleTransition() {
        int n = 0;
        while (menu->targetAction != TransitionAction::DoNothing && n < 600) {
            Frame();
            ++n;
        }
        return n;
    }
    void Press(KeyCode k) {
        device.SetKey(k, true);
        Frame();
        device.SetKey(k, false);
        Frame();
    }
    // A tap on a widget where it is drawn now.
    void Tap(GameObject& widget) {
        const Canvas* canvas = widget.GetComponentInChildren<Graphic>(true)->canvas();
        const Vector2 at = canvas->CanvasToScreen(widget.GetComponent<RectTransform>()->scaledRect().center());
        device.HoldPointer(7, at);
        Frame();
        device.ReleasePointer(7);
        Frame();
    }
    GalaxyScript& Galaxy() { return *menu->galaxy(); }
    CanvasGroup& MapGroup() { return *menu->currentMap->GetComponent<CanvasGroup>(); }
    static bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
    static float X(const Ref<GameObject>& o) { return o->transform.localPosition.x; }
    static float Y(const Ref<GameObject>& o) { return o->transform.localPosition.y; }
    int PlayedCount(const std::string& clip) const {
        int n = 0;
        for (const auto& c : audio->CallsOf("oneshot"))
            if (c.clip == clip) ++n;
        return n;
    }

    LogCapture log;
    CountingStore store;
    RecordingAudioBackend* audio = nullptr;
    ScriptedInputDevice device;  // before the engine, so it outlives the engine's last look at it
    Engine engine;
    MainCanvasScript* menu = nullptr;
};

}  // namespace af::test

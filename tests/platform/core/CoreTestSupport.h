#pragma once
// Shared by the core runtime tests: an Engine with two tiny scenes, stepped with a fixed frame time; a
// component that writes each hook it hears into one log (next to the engine's phase names, so order
// across phases and objects can be read off one list); and a capture of the debug log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "support/LogCapture.h"
#include "platform/core/Engine.h"

namespace af::test {

using Log = std::vector<std::string>;

// Writes "<label>.<Hook>" for every hook; each hook may also run a test-supplied action.
class Recorder : public Component {
public:
    using Action = std::function<void(Recorder&)>;
    Log* log = nullptr;
    std::string label;
    // Set by the fixture while it tears down, so actions that refer to a finished test body stay quiet.
    const bool* muted = nullptr;
    Action onAwake, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDestroy;
    int awakes = 0, starts = 0, fixedUpdates = 0, updates = 0, lateUpdates = 0, destroys = 0;

    void Awake() override { Hear("Awake", awakes, onAwake); }
    void Start() override { Hear("Start", starts, onStart); }
    void FixedUpdate() override { Hear("FixedUpdate", fixedUpdates, onFixedUpdate); }
    void Update() override { Hear("Update", updates, onUpdate); }
    void LateUpdate() override { Hear("LateUpdate", lateUpdates, onLateUpdate); }
    void OnDestroy() override { Hear("OnDestroy", destroys, onDestroy); }

private:
    void Hear(const char* hook, int& count, const Action& action) {
        if (muted && *muted) return;
        ++count;
        if (log) log->push_back(label + "." + hook);
        if (action) action(*this);
    }
};

// Runs an action from a timed sequence after a number of frames (a member routine with value
// parameters, so nothing in the frame dangles).
class FrameAction : public Component {
public:
    Routine After(int frames, std::function<void()> action) {
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        action();
    }
    RoutineHandle Run(int frames, std::function<void()> action) { return StartRoutine(After(frames, std::move(action))); }
};

class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    EngineFixture() {
        // Scene 0 is built by whatever the test puts in buildFirst; scene 1 ("Second") holds one marker.
        engine.RegisterScene(0, "First", [this](Engine& e) {
            if (buildFirst) buildFirst(e);
        });
        engine.RegisterScene(1, "Second", [](Engine& e) { e.CreateGameObject("SecondMarker"); });
    }
    ~EngineFixture() override { muted = true; }

    // Opens scene 0 with the given builder (the test's objects are created inside it).
    void OpenFirst(std::function<void(Engine&)> build = nullptr) {
        buildFirst = std::move(build);
        engine.LoadSceneNow(0);
    }

    void StepFrames(int frames, double seconds = kFrame) {
        for (int i = 0; i < frames; ++i) engine.Step(seconds);
    }

    // Records phase names as "[Phase]" in the shared log.
    void WatchPhases() {
        engine.phaseObserver = [this](const char* phase) { log.push_back(std::string("[") + phase + "]"); };
    }

    // The build bracket holds Awake back until the recorder knows where to write.
    Recorder* AddRecorder(GameObject* o, const std::string& label) {
        engine.BeginBuild();
        auto* r = o->AddComponent<Recorder>();
        r->log = &log;
        r->label = label;
        r->muted = &muted;
        engine.EndBuild();
        return r;
    }
    // A new object holding one Recorder that logs under the object's name.
    Recorder* MakeRecorder(const std::string& name, GameObject* parent = nullptr) {
        return AddRecorder(engine.CreateGameObject(name, parent), name);
    }

    // The entries of the log that start with prefix.
    Log Only(const std::string& prefix) const {
        Log out;
        for (auto& l : log)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    static int IndexOf(const Log& l, const std::string& entry, int from = 0) {
        for (int i = from; i < static_cast<int>(l.size()); ++i)
            if (l[i] == entry) return i;
        return -1;
    }

    // Declared before the engine so they outlive the OnDestroy calls of its teardown.
    Log log;
    bool muted = false;
    std::function<void(Engine&)> buildFirst;
    Engine engine;
};

}  // namespace af::test

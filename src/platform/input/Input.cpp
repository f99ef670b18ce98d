/*
 * Answers the game's input questions by finding the current engine's InputModule anew on each
 * call, so nothing here outlives an engine. Held keys, sticks and pointers come from the module's
 * InputState, while fresh presses and the last used kind come from results the module works out in
 * Poll. BeginFrame therefore has to run before a frame's reads.
 */
#include "platform/input/Input.h"

#include <mutex>
#include <set>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/input/InputModule.h"

namespace af {
namespace {

// Null covers both no engine and an engine without the module, so callers need one check.
InputModule* Module() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindSystem<InputModule>() : nullptr;
}

const InputState& Untouched() {
    // Static, because callers return references into it, as pointers() does.
    static const InputState none;
    return none;
}

// Count would index one past the array, so callers turn it away first.
bool Held(const InputState& s, KeyCode k) { return s.keys[static_cast<int>(k)]; }

// Two keys for one side count once: Right with D gives 1, and Right with A gives 0.
float KeyAxis(const InputState& s, KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB) {
    float v = 0;
    if (Held(s, plusA) || Held(s, plusB)) v += 1;
    if (Held(s, minusA) || Held(s, minusB)) v -= 1;
    return v;
}

// A misspelt axis name would silently freeze a control; say so, once per name.
void ReportUnknownAxis(const std::string& name) {
    // Shared by all threads and engines, so a name read every frame is logged the first time only.
    static std::mutex m;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> lock(m);
    if (reported.insert(name).second) Debug::Log("Input.GetAxis: no axis named \"" + name + "\"; it reads 0");
}

}  // namespace

const InputState& Input::state() {
    InputModule* m = Module();
    return m ? m->state() : Untouched();
}

// Names are case-sensitive, and only keys count; sticks are read separately.
float Input::GetAxis(const std::string& name) {
    const InputState& s = state();
    if (name == "Horizontal") return KeyAxis(s, KeyCode::Right, KeyCode::D, KeyCode::Left, KeyCode::A);
    if (name == "Vertical") return KeyAxis(s, KeyCode::Up, KeyCode::W, KeyCode::Down, KeyCode::S);
    ReportUnknownAxis(name);
    return 0;
}

bool Input::GetKey(KeyCode key) {
    if (key == KeyCode::None || key == KeyCode::Count) return false;
    return Held(state(), key);
}

bool Input::GetKeyDown(KeyCode key) {
    if (key == KeyCode::None || key == KeyCode::Count) return false;
    // The current state cannot tell a new press from a held key; Poll compares it with the
    // previous frame. A key held for three frames is normally down in the first only.
    InputModule* m = Module();
    return m && m->KeyDown(key);
}

bool Input::GetButton(GamepadButton button) {
    if (button == GamepadButton::Count) return false;
    return state().buttons[static_cast<int>(button)];
}

bool Input::GetButtonDown(GamepadButton button) {
    if (button == GamepadButton::Count) return false;
    InputModule* m = Module();
    return m && m->ButtonDown(button);
}

const std::vector<Pointer>& Input::pointers() { return state().pointers; }
Vector2 Input::mousePosition() { return state().mousePosition; }
Vector2 Input::leftStick() { return state().leftStick; }
Vector2 Input::rightStick() { return state().rightStick; }
float Input::wheel() { return state().wheel; }
bool Input::mouseMoved() { return state().mouseMoved; }
bool Input::focusLost() { return state().focusLost; }
bool Input::touchScreen() { return state().touchScreen; }
InputKind Input::lastUsed() {
    InputModule* m = Module();
    return m ? m->lastUsed() : InputKind::None;
}
bool Input::quitRequested() { return state().quitRequested; }

void Input::SetDevice(InputDevice* device) {
    Engine* e = Engine::CurrentOrNull();
    if (!e) {
        // Clearing the device with no engine running is harmless and stays silent.
        if (device) Debug::Log("Input.SetDevice: no engine is running; the device is not installed");
        return;
    }
    // Reads only look for the module; installing a device asks the engine to supply one if none is
    // found.
    InputModule* m = e->FindSystem<InputModule>();
    (m ? *m : e->GetSystem<InputModule>()).SetDevice(device);
}

InputDevice* Input::device() {
    InputModule* m = Module();
    return m ? m->device() : nullptr;
}

// Meant for once per frame: a second poll would see a newly pressed key as already held and could
// lose its press.
void Input::BeginFrame() {
    if (InputModule* m = Module()) m->Poll();
}

}  // namespace af

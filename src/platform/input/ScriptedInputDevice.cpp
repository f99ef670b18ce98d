/*
 * Plays input set up in code as if a device had reported it: whatever was written into `next`
 * since the last poll becomes the frame's state. Poll works out pointer edges by comparing `next`
 * with the pointers of the poll before, kept in `previous_`. It then clears the one-frame values
 * from `next`, while held keys, buttons and pointers carry over.
 */
#include <algorithm>

#include "platform/input/Input.h"

namespace af {

namespace {
const Pointer* FindPointer(const std::vector<Pointer>& list, int id) {
    for (const Pointer& p : list)
        if (p.id == id) return &p;
    return nullptr;
}
}  // namespace

void ScriptedInputDevice::Poll(InputState& state) {
    std::vector<Pointer> reported;
    for (const Pointer& p : next.pointers) {
        const Pointer* before = FindPointer(previous_, p.id);
        const bool wasDown = before && before->down;
        Pointer out = p;
        // Edges come from the down flags alone, so any pressed or released flag the script set
        // itself is overwritten.
        out.pressed = p.down && !wasDown;
        out.released = !p.down && wasDown;
        if (out.down || out.released) reported.push_back(out);
    }
    // A pointer that vanished from the script while held counts as let go where it was.
    for (const Pointer& p : previous_)
        if (p.down && !FindPointer(next.pointers, p.id)) {
            Pointer out = p;
            out.down = out.pressed = false;
            out.released = true;
            reported.push_back(out);
        }

    const std::vector<Pointer> scripted = next.pointers;
    state = next;
    state.pointers = reported;
    // Keeps the scripted list rather than the reported one: a pointer let go this frame is stored
    // as up, so the next poll does not release it twice.
    previous_ = scripted;
    std::erase_if(next.pointers, [](const Pointer& p) { return !p.down; });
    next.wheel = 0;
    next.mouseMoved = next.focusLost = false;
    std::fill(std::begin(next.keysPressed), std::end(next.keysPressed), false);
    std::fill(std::begin(next.buttonsPressed), std::end(next.buttonsPressed), false);
}

void ScriptedInputDevice::HoldPointer(int id, Vector2 screenPosition) {
    for (Pointer& p : next.pointers)
        if (p.id == id) {
            p.position = screenPosition;
            p.down = true;
            return;
        }
    Pointer p;
    p.id = id;
    p.position = screenPosition;
    p.down = true;
    next.pointers.push_back(p);
}

void ScriptedInputDevice::MoveMouse(Vector2 screenPosition) {
    next.mousePosition = screenPosition;
    next.mouseMoved = true;
}

void ScriptedInputDevice::ReleasePointer(int id) {
    for (Pointer& p : next.pointers)
        if (p.id == id) p.down = false;
}

}  // namespace af

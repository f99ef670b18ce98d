#pragma once
// Behaviour attached to a GameObject. Every hook is optional; the Engine calls them in the frame order
// written down in Engine.cpp. Hidden objects and disabled components get no callbacks.
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace af {

class Collider2D;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // The per-frame hooks a component does not override are noticed on their first call and the frame
    // stops calling them, so a frame touches only components that do something in each phase. (Hence
    // an override never calls these base versions: there is nothing in them to call.)
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() { NoteUnusedHook(kUpdateHook); }
    virtual void FixedUpdate() { NoteUnusedHook(kFixedUpdateHook); }
    virtual void LateUpdate() { NoteUnusedHook(kLateUpdateHook); }
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnDestroy() {}
    // The program is ending (its window closed, its time up) while the component runs: the last
    // moment to keep what lives only in the scene. The objects stay until the engine goes.
    virtual void OnApplicationQuit() {}

    GameObject* gameObject = nullptr;
    Transform& transform() const { return gameObject->transform; }
    Engine& engine() const { return gameObject->engine(); }

    bool enabled = true;
    // Enabled, on an object that is active in the hierarchy, and not being removed.
    bool isActiveAndEnabled() const { return enabled && !destroyed_ && gameObject && gameObject->activeInHierarchy(); }

    template <class T>
    T* GetComponent() const { return gameObject->GetComponent<T>(); }

    // Timed sequences owned by this component: they stop when it is destroyed or its object hidden, and
    // do not start on a hidden object (logged; the handle comes back empty).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

private:
    friend class Engine;
    friend class GameObject;
    enum : uint8_t { kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4 };
    void NoteUnusedHook(uint8_t hook);
    uint8_t unusedHooks_ = 0;
    uint64_t serial_ = 0;  // registration order, set by the engine
    bool started_ = false;
    bool destroyed_ = false;
    std::vector<RoutineHandle> routines_;
    size_t pruneAt_ = 8;
};

}  // namespace af

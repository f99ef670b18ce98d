#pragma once
// Behaviour attached to a GameObject. Every hook is optional; the Engine calls them in the frame order
// written down in Engine.cpp. Hidden objects and disabled components get no callbacks.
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

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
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
    bool isActiveAndEnabled() const;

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
    bool started_ = false;
    bool destroyed_ = false;
    std::vector<RoutineHandle> routines_;
    size_t pruneAt_ = 8;
};

}  // namespace af

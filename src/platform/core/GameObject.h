#pragma once
// A scene object: a name, a collision tag, an active flag, a transform, a place in the object tree, and
// the components that give it behaviour. Objects are created by the Engine (scene builders, Instantiate)
// and removed by Destroy; never delete one yourself.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/ObjectTag.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace af {

class Component;
class Engine;

class GameObject : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    std::string name;
    ObjectTag tag{this};

private:
    // Beside the tag and the transform's start: the per-frame walks over every object (by tag, by
    // activity) then read one cache line of each.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool removed_ = false;  // marked dead by the removal pass (the same as its token, kept at hand)

public:
    Transform transform{this};

    Engine& engine() const { return engine_; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every parent up the tree; kept up to date when any of them changes.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Hiding an object stops the timed sequences of every component at and below it.
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Re-parents, keeping the world position unless worldPositionStays is false.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Moves this object to the front of its parent's children (drawn first, under its siblings).
    void SetAsFirstSibling();

    // Adds a component; its Awake runs at once (so the caller sees an awake component).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    // The first live component of type T. Answers are remembered per type (absent ones too), since the
    // game asks the same objects the same questions every frame and a cast walk is dear; adding a
    // component forgets them, and components leave only with their object.
    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(const_cast<void*>(Answer<T>().found));
    }
    // Calls f(T&) for every live component of type T, in adding order. The remembered answer gives the
    // first without a cast, and, after the first call, where the last one is: an object with none, or with
    // one (most objects, for most types: the UI asks every widget for its graphic each frame), is answered
    // without a cast of each component.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        const Known& k = Answer<T>();
        if (!k.found) return;
        // Copied before f runs: f may ask this object other questions, which can move the answers.
        const void* type = k.type;
        const size_t first = k.first;
        const bool learn = k.last == kLastUnknown;
        const size_t count = components_.size();
        const size_t last = learn ? count - 1 : k.last;
        f(*static_cast<T*>(const_cast<void*>(k.found)));
        size_t lastSeen = first;
        for (size_t i = first + 1; i <= last && i < components_.size(); ++i)
            if (auto* t = dynamic_cast<T*>(components_[i].get()); t && IsLiveComponent(components_[i].get())) {
                lastSeen = i;
                f(*t);
            }
        // A component added meanwhile forgot the answers, and may be a later match.
        if (learn && components_.size() == count) RememberLast(type, lastSeen);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>(); t && (includeInactive || activeInHierarchy())) return t;
        for (GameObject* child : children_)
            if (includeInactive || child->activeSelf())
                if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Survives scene changes (only meaningful on a root object).
    bool dontDestroyOnLoad = false;
    int sceneHandle = -1;

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> component);
    static bool IsLiveComponent(const Component* c);
    // One address per component type, to key the remembered answers without comparing type names.
    template <class T>
    static constexpr char kTypeKey = 0;
    struct Known {
        const void* type;
        const void* found;           // the T* answered, or null
        const LivenessToken* alive;  // the found component's token; null when none was found
        uint32_t first;              // the found component's place among the components
        uint32_t last;               // the last live match's place, once a ForEachComponent has seen it
    };
    static constexpr uint32_t kLastUnknown = ~uint32_t{0};
    // The remembered answer for T, looked for again when there is none or its component is gone (the
    // object is being removed: then nothing live is found).
    template <class T>
    const Known& Answer() const {
        const void* type = &kTypeKey<std::remove_cv_t<T>>;
        for (const Known& k : known_)
            if (k.type == type) {
                if (!k.alive || k.alive->alive) return k;
                break;
            }
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (auto* t = dynamic_cast<T*>(c); t && IsLiveComponent(c)) return Remember(type, t, c, i);
        }
        return Remember(type, nullptr, nullptr, 0);
    }
    const Known& Remember(const void* type, const void* found, const Component* owner, size_t at) const;
    void RememberLast(const void* type, size_t at) const;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        ForEachComponent<T>([&out](T& t) { out.push_back(&t); });
        for (GameObject* child : children_) child->CollectInChildren(out, includeInactive);
    }
    void DetachChild(GameObject* child);
    void StopRoutinesBelow();
    void RefreshActivity();  // this object and everything below, from activeSelf and the parent

    Engine& engine_;
    uint64_t serial_ = 0;  // creation order, set by the engine
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Known> known_;  // GetComponent's answers since the last component was added
};

}  // namespace af

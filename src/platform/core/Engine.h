#pragma once
// The runtime: owns the objects of the open scene and the kept ones, runs the frame loop, the timed
// sequences, deferred removal and scene changes. One Engine is current per thread; the static facades
// (Time, Random, Instantiate, Destroy, SceneManager) act on it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace af {

class Component;
class Engine;

// A runtime module that takes part in the frame: input polling, physics, drawing, sound.
// A system knows the engine running it, so one destroyed while still added takes itself out of the
// frame and out of the engine's remembered lookups instead of leaving them pointing at freed memory.
class EngineSystem {
public:
    EngineSystem() = default;
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;
    virtual ~EngineSystem();
    virtual void BeginFrame(Engine&) {}
    virtual void FixedStep(Engine&, float stepSeconds) {}
    virtual void EndFrame(Engine&) {}
    virtual void BeforeSceneChange(Engine&) {}

private:
    friend class Engine;
    Engine* runningIn_ = nullptr;
};

struct SceneInfo {
    int number = -1;
    std::string name;
    std::function<void(Engine&)> build;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    TimeState time;
    RandomSource random;
    RoutineScheduler routines;
    int maxFixedStepsPerFrame = 8;
    static constexpr double kMaxFrameTime = 1.0 / 3.0;

    // ---- objects ----
    GameObject* CreateGameObject(const std::string& name, GameObject* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, Vector3 position, float rotationZ = 0,
                            GameObject* parent = nullptr);
    GameObject* Instantiate(const PrefabRef& prefab, Vector3 position, float rotationZ = 0,
                            GameObject* parent = nullptr);
    // Removal at the end of the current phase, or after a delay in scaled game time.
    void Destroy(GameObject* object, double delaySeconds = 0);
    void DontDestroyOnLoad(GameObject* object);
    // The live objects of a tag that are active in the hierarchy, in creation order.
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The same objects, visited without a list made for them. The visit must not create objects nor
    // change tags.
    template <class Visit>
    void ForEachActiveObjectWithTag(std::string_view tag, Visit visit) const {
        if (const TagList* list = FindTagList(tag))
            for (GameObject* o : list->objects)
                if (Listed(*o) && o->activeInHierarchy()) visit(*o);
    }
    // Every live object active in the hierarchy, whatever its tag, in creation order.
    template <class Visit>
    void ForEachActiveObject(Visit visit) const {
        for (auto& o : objects_)
            if (Listed(*o) && o->activeInHierarchy()) visit(*o);
    }
    GameObject* Find(const std::string& name) const;
    size_t objectCount() const { return objects_.size(); }

    // Between BeginBuild and EndBuild, Awake calls wait so that a whole tree exists before any wakes.
    void BeginBuild();
    void EndBuild();

    // ---- scenes ----
    void RegisterScene(int number, const std::string& name, std::function<void(Engine&)> build);
    // Takes effect at the end of the current frame.
    bool LoadScene(int number);
    bool LoadScene(const std::string& name);
    // Opens a scene now (program start, tests).
    bool LoadSceneNow(int number);
    int activeSceneIndex() const { return activeScene_; }
    const std::string& activeSceneName() const;
    // Counts scene openings, so code can tell a reopened scene from the old one.
    int sceneGeneration() const { return sceneGeneration_; }

    // ---- systems ----
    // Non-owning. A system runs in one engine at a time: adding it to a second one while the first
    // still runs it is a logic_error. Destroying an added system removes it.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    // The engine's own instance of a runtime module (physics, say), made and added on first use.
    // Both lookups remember their answers per type (absent ones too): the game asks them every frame
    // and for every collider, and a cast walk over the systems is dear. Adding or removing a system
    // forgets them.
    template <class T>
    T& GetSystem() {
        const void* type = &kSystemKey<T>;
        for (const KnownSystem& k : knownOwned_)
            if (k.type == type) return *static_cast<T*>(k.found);
        for (auto& s : ownedSystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                knownOwned_.push_back({type, t});
                return *t;
            }
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        ownedSystems_.push_back(std::move(made));
        AddSystem(&ref);
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        const void* type = &kSystemKey<T>;
        for (const KnownSystem& k : knownSystems_)
            if (k.type == type) return static_cast<T*>(k.found);
        T* found = nullptr;
        for (EngineSystem* s : systems_)
            if ((found = dynamic_cast<T*>(s))) break;
        knownSystems_.push_back({type, found});
        return found;
    }

    // ---- frame loop ----
    void Step(double realFrameSeconds);
    // The program is ending: every running component hears OnApplicationQuit, once per engine.
    void NotifyApplicationQuit();
    // Names of the phases as they ran in the last frame (for tests of the frame order).
    std::function<void(const char* phase)> phaseObserver;

    RoutineScheduler::Clock clock() const { return {time.time, time.realtimeSinceStartup, time.frameCount}; }

    // Used by Component and GameObject.
    void RegisterComponent(Component* c);
    void AwakeComponent(Component* c);
    // A component found a per-frame hook it does not override; the lists are pruned between phases.
    void PruneHookLists(const Component& c);
    // An object became active or inactive in the hierarchy: components waiting to start may be due.
    void NoteActivityChange() { ++activityChanges_; }
    // An object of this engine takes another tag (ObjectTag's assignment): it moves to that tag's list.
    void Retag(GameObject& o, std::string tag);

private:
    // Alive (by the object's own flag: its liveness token is a pointer away) and not queued for removal.
    static bool Listed(const GameObject& o) { return !o.destroyQueued_ && !o.removed_; }
    void RunStarts();
    void RunFixedSteps();
    template <class Hook>
    void ForEachStarted(const std::vector<Component*>& list, Hook hook);
    void PruneLists();
    void FlushDestroys();
    void Compact();  // frees removed objects and sweeps them and unused hooks from the lists
    void RemoveTree(GameObject* root);
    void ProcessDelayedDestroys();
    void ApplySceneChange();
    void OpenScene(const SceneInfo& scene);
    const SceneInfo* FindScene(int number) const;
    void Phase(const char* name) {
        if (phaseObserver) phaseObserver(name);
    }

    Engine* previous_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order, so by serial
    std::vector<Component*> components_;                // creation order, so by serial
    // Creation order too, each without the components known not to override that hook.
    std::vector<Component*> updateList_, fixedUpdateList_, lateUpdateList_;
    // Serials count creations; every list above is in serial order. Removals and unused hooks are mostly
    // of things made in the last few seconds (bullets, sparks), at the lists' ends behind hundreds of
    // long-lived objects, so each sweep starts at the oldest entry that has something to sweep.
    uint64_t nextObjectSerial_ = 1, nextComponentSerial_ = 1;
    static constexpr uint64_t kNothingToSweep = ~uint64_t{0};
    uint64_t oldestRemovedObject_ = kNothingToSweep;
    uint64_t oldestRemovedComponent_ = kNothingToSweep;
    uint64_t oldestUnusedHook_ = kNothingToSweep;
    // Components that have not started, in creation order. One found waiting on a hidden object moves to
    // a list of its own, not read again until some object's activity changes: hidden panels keep hundreds
    // waiting through a whole run, and the start pass runs several times a frame.
    struct PendingStart {
        Component* component;  // null once started or removed, until the list is squeezed
        uint64_t serial;       // the component's: both lists are in serial order
    };
    std::vector<PendingStart> pendingStart_;
    std::vector<PendingStart> hiddenStart_;
    std::vector<PendingStart> foundHidden_, mergedStart_;  // scratch of the start pass
    // Moves the waiting entries on hidden objects made after `serial` back among those read next.
    void RereadHiddenAfter(uint64_t serial, size_t from);
    static constexpr uint64_t kBeforeAll = 0;  // serials start at 1
    uint64_t activityChanges_ = 0;  // counts changes of any object's activeInHierarchy
    uint64_t activityAtLastStarts_ = ~uint64_t{0};
    std::vector<Component*> pendingAwake_;
    int buildDepth_ = 0;
    // The objects of each tag, in creation order (so by serial), removed ones until the end-of-frame
    // sweep. A game has a handful of tags, so a list is found by comparing names.
    struct TagList {
        std::string tag;
        std::vector<GameObject*> objects;
        uint64_t oldestRemoved = kNothingToSweep;
    };
    std::vector<TagList> tagLists_;
    const TagList* FindTagList(std::string_view tag) const;
    void ListByTag(GameObject& o);
    void UnlistByTag(GameObject& o);
    std::vector<GameObject*> destroyQueue_;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };
    std::vector<DelayedDestroy> delayed_;
    bool needsCompaction_ = false;
    double accumulator_ = 0;
    bool quitNotified_ = false;

    std::vector<SceneInfo> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    int sceneGeneration_ = 0;
    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;
    // One address per system type, to key the remembered answers without comparing type names.
    template <class T>
    static constexpr char kSystemKey = 0;
    struct KnownSystem {
        const void* type;
        void* found;  // the T* answered (GetSystem's never null), or null
    };
    mutable std::vector<KnownSystem> knownSystems_;  // FindSystem's, over systems_
    std::vector<KnownSystem> knownOwned_;            // GetSystem's, over ownedSystems_
    void ForgetSystems();
};

// Static facades in the style the game's components are written in.
GameObject* Instantiate(const PrefabRef& prefab, Vector3 position, float rotationZ = 0, GameObject* parent = nullptr);
void Destroy(GameObject* object, double delaySeconds = 0);

class SceneManager {
public:
    static void LoadScene(int number);
    static void LoadScene(const std::string& name);
    static int GetActiveSceneIndex();
};

}  // namespace af

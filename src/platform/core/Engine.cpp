#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/TaskRunner.h"

namespace af {
namespace {
thread_local Engine* tCurrent = nullptr;
}  // namespace

Engine::Engine() : previous_(tCurrent) { tCurrent = this; }

Engine::~Engine() {
    // Remove everything through the normal path so OnDestroy runs and references read empty.
    for (auto& o : objects_)
        if (o->IsAlive() && !o->parent()) destroyQueue_.push_back(o.get());
    FlushDestroys();
    Compact();
    routines.StopAll();
    // Systems that outlive the engine must not reach back into it when they go.
    for (EngineSystem* s : systems_) s->runningIn_ = nullptr;
    systems_.clear();
    ForgetSystems();
    ownedSystems_.clear();
    tCurrent = previous_;
}

Engine& Engine::Current() {
    if (!tCurrent) throw std::logic_error("no Engine is running on this thread");
    return *tCurrent;
}
Engine* Engine::CurrentOrNull() { return tCurrent; }

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateGameObject(const std::string& name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, name));
    GameObject* o = objects_.back().get();
    o->serial_ = nextObjectSerial_++;
    o->sceneHandle = sceneGeneration_;
    ListByTag(*o);
    if (parent) o->SetParent(parent, false);
    return o;
}

GameObject* Engine::Instantiate(const Prefab& prefab, Vector3 position, float rotationZ, GameObject* parent) {
    BeginBuild();
    GameObject* root = CreateGameObject(prefab.name(), parent);
    prefab.BuildInto(*root);
    root->transform.localEulerAngles.z = 0;
    if (parent) {
        root->transform.SetPosition(position);
        root->transform.SetRotationZ(rotationZ);
    } else {
        root->transform.localPosition = position;
        root->transform.localEulerAngles.z = rotationZ;
    }
    EndBuild();
    return root;
}

GameObject* Engine::Instantiate(const PrefabRef& prefab, Vector3 position, float rotationZ, GameObject* parent) {
    if (!prefab || !prefab->valid()) {
        Debug::Log("Instantiate: the object template is missing; nothing was created");
        return nullptr;
    }
    return Instantiate(*prefab, position, rotationZ, parent);
}

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Take this build's list first: an Awake that instantiates runs a build of its own, which must wake
    // only its own components (before its Instantiate returns), not this list again from the top.
    std::vector<Component*> waking;
    waking.swap(pendingAwake_);
    for (Component* c : waking)
        if (c->IsAlive() && !c->destroyed_) c->Awake();
}

void Engine::RegisterComponent(Component* c) {
    c->serial_ = nextComponentSerial_++;
    components_.push_back(c);
    updateList_.push_back(c);
    fixedUpdateList_.push_back(c);
    lateUpdateList_.push_back(c);
    pendingStart_.push_back({c, c->serial_});
}

void Engine::PruneHookLists(const Component& c) {
    oldestUnusedHook_ = std::min(oldestUnusedHook_, c.serial_);
}

void Engine::AwakeComponent(Component* c) {
    if (buildDepth_ > 0)
        pendingAwake_.push_back(c);
    else
        c->Awake();
}

void Engine::Destroy(GameObject* object, double delaySeconds) {
    if (!object || !object->IsAlive()) return;
    if (delaySeconds > 0) {
        delayed_.push_back({Ref<GameObject>(object), time.time + delaySeconds});
        return;
    }
    if (object->destroyQueued_) return;
    object->destroyQueued_ = true;
    destroyQueue_.push_back(object);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parent()) object->SetParent(nullptr);
    object->dontDestroyOnLoad = true;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    ForEachActiveObjectWithTag(tag, [&found](GameObject& o) { found.push_back(&o); });
    return found;
}

// ---------------------------------------------------------------- tags

const Engine::TagList* Engine::FindTagList(std::string_view tag) const {
    for (const TagList& list : tagLists_)
        if (list.tag == tag) return &list;
    return nullptr;
}

// Objects are listed as they are made and mostly tagged straight after, so the place is nearly always
// the end of the list.
void Engine::ListByTag(GameObject& o) {
    const std::string& tag = o.tag.value_;
    auto found = std::find_if(tagLists_.begin(), tagLists_.end(), [&tag](const TagList& l) { return l.tag == tag; });
    if (found == tagLists_.end()) {
        tagLists_.push_back({tag, {}, kNothingToSweep});
        found = tagLists_.end() - 1;
    }
    o.tag.list_ = static_cast<int>(found - tagLists_.begin());
    std::vector<GameObject*>& objects = found->objects;
    if (objects.empty() || objects.back()->serial_ < o.serial_) {
        objects.push_back(&o);
        return;
    }
    auto at = std::upper_bound(objects.begin(), objects.end(), o.serial_,
                               [](uint64_t serial, const GameObject* other) { return serial < other->serial_; });
    objects.insert(at, &o);
}

void Engine::UnlistByTag(GameObject& o) {
    if (o.tag.list_ < 0) return;
    std::vector<GameObject*>& objects = tagLists_[static_cast<size_t>(o.tag.list_)].objects;
    o.tag.list_ = -1;
    auto at = std::lower_bound(objects.begin(), objects.end(), o.serial_,
                               [](const GameObject* other, uint64_t serial) { return other->serial_ < serial; });
    if (at != objects.end() && *at == &o) objects.erase(at);
}

void Engine::Retag(GameObject& o, std::string tag) {
    UnlistByTag(o);
    o.tag.value_ = std::move(tag);
    // A removed object stays out of every list: it is freed at the end of the frame.
    if (!o.removed_) ListByTag(o);
}

GameObject* Engine::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (Listed(*o) && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void Engine::RemoveTree(GameObject* root) {
    std::vector<GameObject*> tree{root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (GameObject* child : tree[i]->children()) tree.push_back(child);
    // Every component hears OnDestroy while its whole tree is still readable.
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyed_) continue;
            c->StopAllRoutines();
            c->destroyed_ = true;
            c->OnDestroy();
        }
    // The flags mirror the tokens, so the lists can be swept without following a pointer per entry (a
    // component added to the tree during these OnDestroy calls is removed with it all the same).
    for (GameObject* o : tree) {
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            c->MarkDead();
            oldestRemovedComponent_ = std::min(oldestRemovedComponent_, c->serial_);
        }
        o->removed_ = true;
        o->MarkDead();
        oldestRemovedObject_ = std::min(oldestRemovedObject_, o->serial_);
        if (o->tag.list_ >= 0) {
            uint64_t& oldest = tagLists_[static_cast<size_t>(o->tag.list_)].oldestRemoved;
            oldest = std::min(oldest, o->serial_);
        }
    }
    if (GameObject* p = root->parent()) p->DetachChild(root);
    needsCompaction_ = true;
}

void Engine::FlushDestroys() {
    while (!destroyQueue_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(destroyQueue_);
        for (GameObject* o : batch)
            if (o->IsAlive()) RemoveTree(o);
    }
}

// Removed objects stay allocated, marked, until this sweep: every walk over the lists skips them by
// their flags, and sweeping lists of thousands once a frame costs far less than after every phase that
// removed something (bullets go in nearly every phase).
namespace {

// Removes the entries `gone` picks from a list in serial order, looking only from the first entry of
// serial `oldest` or later: nothing before it has changed since the last sweep.
template <class T, class SerialOf, class Gone>
void EraseFrom(std::vector<T>& list, uint64_t oldest, SerialOf serialOf, Gone gone) {
    auto from = std::partition_point(list.begin(), list.end(), [&](const T& e) { return serialOf(e) < oldest; });
    list.erase(std::remove_if(from, list.end(), gone), list.end());
}

}  // namespace

void Engine::Compact() {
    if (!needsCompaction_) {
        if (oldestUnusedHook_ != kNothingToSweep) PruneLists();
        return;
    }
    needsCompaction_ = false;
    PruneLists();
    const uint64_t component = oldestRemovedComponent_, object = oldestRemovedObject_;
    auto SerialOf = [](const Component* c) { return c->serial_; };
    oldestRemovedComponent_ = oldestRemovedObject_ = kNothingToSweep;
    EraseFrom(components_, component, SerialOf, [](Component* c) { return c->destroyed_; });
    for (auto* list : {&pendingStart_, &hiddenStart_})
        EraseFrom(*list, component, [](const PendingStart& p) { return p.serial; },
                  [](const PendingStart& p) { return !p.component || p.component->destroyed_; });
    std::erase_if(pendingAwake_, [](Component* c) { return c->destroyed_; });
    auto ObjectSerial = [](const GameObject* o) { return o->serial_; };
    for (TagList& list : tagLists_)
        if (list.oldestRemoved != kNothingToSweep) {
            EraseFrom(list.objects, list.oldestRemoved, ObjectSerial, [](const GameObject* o) { return o->removed_; });
            list.oldestRemoved = kNothingToSweep;
        }
    EraseFrom(objects_, object, [](const std::unique_ptr<GameObject>& o) { return o->serial_; },
              [](const std::unique_ptr<GameObject>& o) { return o->removed_; });
}

// Drops removed components, and those that do not override a hook from that hook's list.
void Engine::PruneLists() {
    const uint64_t oldest = std::min(oldestUnusedHook_, oldestRemovedComponent_);
    oldestUnusedHook_ = kNothingToSweep;
    auto prune = [oldest](std::vector<Component*>& list, uint8_t hook) {
        EraseFrom(list, oldest, [](const Component* c) { return c->serial_; }, [hook](Component* c) { return c->destroyed_ || (c->unusedHooks_ & hook); });
    };
    prune(updateList_, Component::kUpdateHook);
    prune(fixedUpdateList_, Component::kFixedUpdateHook);
    prune(lateUpdateList_, Component::kLateUpdateHook);
}

void Engine::ProcessDelayedDestroys() {
    if (delayed_.empty()) return;
    std::erase_if(delayed_, [this](DelayedDestroy& d) {
        GameObject* o = d.object.get();
        if (!o) return true;
        if (!Time::Reached(time.time, d.at)) return false;
        Destroy(o);
        return true;
    });
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int number, const std::string& name, std::function<void(Engine&)> build) {
    std::erase_if(scenes_, [number](const SceneInfo& s) { return s.number == number; });
    scenes_.push_back({number, name, std::move(build)});
}

const SceneInfo* Engine::FindScene(int number) const {
    for (auto& s : scenes_)
        if (s.number == number) return &s;
    return nullptr;
}

bool Engine::LoadScene(int number) {
    if (!FindScene(number)) {
        Debug::Log("LoadScene: no scene number " + std::to_string(number));
        return false;
    }
    pendingScene_ = number;
    return true;
}

bool Engine::LoadScene(const std::string& name) {
    for (auto& s : scenes_)
        if (s.name == name) return LoadScene(s.number);
    Debug::Log("LoadScene: no scene named \"" + name + "\"");
    return false;
}

bool Engine::LoadSceneNow(int number) {
    if (!LoadScene(number)) return false;
    ApplySceneChange();
    return true;
}

const std::string& Engine::activeSceneName() const {
    static const std::string none;
    const SceneInfo* s = FindScene(activeScene_);
    return s ? s->name : none;
}

void Engine::ApplySceneChange() {
    if (pendingScene_ < 0) return;
    const SceneInfo* scene = FindScene(pendingScene_);
    pendingScene_ = -1;
    if (!scene) return;
    for (EngineSystem* s : systems_) s->BeforeSceneChange(*this);
    // OnDestroy may make objects (an explosion, say); they belong to the old scene too, so sweep again.
    // A few passes are plenty; an object that remakes itself forever must not hang the change.
    auto queueSceneRoots = [this] {
        bool any = false;
        for (auto& o : objects_)
            if (o->IsAlive() && !o->parent() && !o->dontDestroyOnLoad) {
                Destroy(o.get());
                any = true;
            }
        return any;
    };
    constexpr int kMaxSweeps = 8;
    for (int sweep = 0; queueSceneRoots(); ++sweep) {
        if (sweep == kMaxSweeps) {
            Debug::Log("LoadScene: objects kept appearing while the old scene was removed");
            break;
        }
        FlushDestroys();
    }
    Compact();  // the old scene's memory goes before the new scene is built
    OpenScene(*scene);
}

void Engine::OpenScene(const SceneInfo& scene) {
    ++sceneGeneration_;
    activeScene_ = scene.number;
    BeginBuild();
    scene.build(*this);
    EndBuild();
}

// ---------------------------------------------------------------- systems

EngineSystem::~EngineSystem() {
    if (runningIn_) runningIn_->RemoveSystem(this);
}

void Engine::AddSystem(EngineSystem* system) {
    if (!system) return;
    if (system->runningIn_ && system->runningIn_ != this)
        throw std::logic_error("AddSystem: the system already runs in another engine");
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
    system->runningIn_ = this;
    ForgetSystems();
}
void Engine::RemoveSystem(EngineSystem* system) {
    if (!system) return;
    std::erase(systems_, system);
    if (system->runningIn_ == this) system->runningIn_ = nullptr;
    ForgetSystems();
}

// A new system may answer a type that was absent before (or a base type another one answered), and
// a removed one must not be answered again.
void Engine::ForgetSystems() {
    knownSystems_.clear();
    knownOwned_.clear();
}

// ---------------------------------------------------------------- frame loop
//
// One frame, in this order:
//  1. scaled frame time = real frame time (capped) x time scale;
//  2. Start for every component that has not started (so it runs before its first FixedUpdate/Update);
//  3. fixed steps while the accumulator holds a step: FixedUpdate, then the systems' step (physics, which
//     delivers trigger enters and leaves after its search); none while the time scale is 0;
//  4. Update;
//  5. timed sequences whose waits are over resume;
//  6. LateUpdate, delayed removals, scene change, then the systems' end of frame (drawing).
// Removals queued by a phase happen at the end of that phase.

// Index loop over the length at the start: components made during the phase wait for the next one.
template <class Hook>
void Engine::ForEachStarted(const std::vector<Component*>& list, Hook hook) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->started_ && c->isActiveAndEnabled()) hook(c);
    }
}

void Engine::RunStarts() {
    // Any object shown or hidden since the last pass: everything waiting is read again.
    const bool recheckHidden = activityChanges_ != activityAtLastStarts_ && !hiddenStart_.empty();
    if (pendingStart_.empty() && !recheckHidden) return;
    const uint64_t atStart = activityChanges_;
    if (recheckHidden) RereadHiddenAfter(kBeforeAll, 0);
    uint64_t activity = atStart;
    size_t firstDropped = SIZE_MAX;
    foundHidden_.clear();
    // Index loop: a Start may create components, which also start in this pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        const PendingStart entry = pendingStart_[i];
        Component* c = entry.component;
        if (!c) continue;
        if (c->destroyed_) {  // set before the token dies, and read without following it
            pendingStart_[i].component = nullptr;
            firstDropped = std::min(firstDropped, i);
            continue;
        }
        if (!c->isActiveAndEnabled()) {
            if (c->gameObject && !c->gameObject->activeInHierarchy()) {
                foundHidden_.push_back(entry);
                pendingStart_[i].component = nullptr;
                firstDropped = std::min(firstDropped, i);
            }
            continue;
        }
        pendingStart_[i].component = nullptr;
        firstDropped = std::min(firstDropped, i);
        c->started_ = true;
        c->Start();
        // This Start showed or hid something: the entries after it in creation order that wait on
        // hidden objects are read in this very pass.
        if (activityChanges_ != activity) {
            activity = activityChanges_;
            RereadHiddenAfter(entry.serial, i + 1);
        }
    }
    activityAtLastStarts_ = atStart;
    if (!foundHidden_.empty()) {
        mergedStart_.clear();
        auto bySerial = [](const PendingStart& a, const PendingStart& b) { return a.serial < b.serial; };
        std::merge(hiddenStart_.begin(), hiddenStart_.end(), foundHidden_.begin(), foundHidden_.end(),
                   std::back_inserter(mergedStart_), bySerial);
        hiddenStart_.swap(mergedStart_);
    }
    // Long-waiting entries sit at the front: the squeeze starts at the first one gone.
    if (firstDropped != SIZE_MAX) {
        auto from = pendingStart_.begin() + static_cast<std::ptrdiff_t>(firstDropped);
        pendingStart_.erase(std::remove_if(from, pendingStart_.end(), [](const PendingStart& p) { return !p.component; }),
                            pendingStart_.end());
    }
}

// The hidden list's entries made after `serial` are merged, in creation order, into the entries of the
// pass still to be read (from index `from` on).
void Engine::RereadHiddenAfter(uint64_t serial, size_t from) {
    auto bySerial = [](const PendingStart& a, const PendingStart& b) { return a.serial < b.serial; };
    auto later = std::partition_point(hiddenStart_.begin(), hiddenStart_.end(),
                                      [serial](const PendingStart& p) { return p.serial <= serial; });
    if (later == hiddenStart_.end()) return;
    mergedStart_.clear();
    const auto rest = pendingStart_.begin() + static_cast<std::ptrdiff_t>(from);
    std::merge(rest, pendingStart_.end(), later, hiddenStart_.end(), std::back_inserter(mergedStart_), bySerial);
    pendingStart_.resize(from);
    pendingStart_.insert(pendingStart_.end(), mergedStart_.begin(), mergedStart_.end());
    hiddenStart_.erase(later, hiddenStart_.end());
}

void Engine::RunFixedSteps() {
    if (time.timeScale <= 0 || time.fixedDeltaTime <= 0) return;
    accumulator_ += time.deltaTime;
    const float frameDelta = time.deltaTime;
    int steps = 0;
    // Fixed steps are counted in game time: a step is due once the accumulator reaches its length, with
    // the same allowance as every due time so float drift cannot drop a step.
    while (Time::Reached(accumulator_, time.fixedDeltaTime) && steps < maxFixedStepsPerFrame) {
        const float step = time.fixedDeltaTime;
        time.inFixedStep = true;
        time.deltaTime = step;
        RunStarts();
        FlushDestroys();
        Phase("FixedUpdate");
        ForEachStarted(fixedUpdateList_, [](Component* c) { c->FixedUpdate(); });
        FlushDestroys();
        Phase("PhysicsStep");
        for (EngineSystem* s : systems_) s->FixedStep(*this, step);
        FlushDestroys();
        accumulator_ -= step;
        ++steps;
    }
    // A frame that fell far behind drops the rest instead of spiralling.
    if (steps == maxFixedStepsPerFrame && accumulator_ > time.fixedDeltaTime) accumulator_ = 0;
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
}

void Engine::Step(double realFrameSeconds) {
    // A clock that returned garbage must not poison game time for good (NaN would stop every wait).
    if (std::isnan(realFrameSeconds)) {
        Debug::Log("Step: the frame time is not a number; the frame counts as no time");
        realFrameSeconds = 0;
    }
    double real = std::clamp(realFrameSeconds, 0.0, kMaxFrameTime);
    ++time.frameCount;
    time.unscaledDeltaTime = static_cast<float>(real);
    time.realtimeSinceStartup += real;
    time.deltaTime = static_cast<float>(real * time.timeScale);
    time.time += real * time.timeScale;

    Phase("BeginFrame");
    // Background work kept on the frame clock finishes here, before the systems hand its results on.
    if (FrameTasksEnabled()) RunDueFrameTasks(time.realtimeSinceStartup);
    for (EngineSystem* s : systems_) s->BeginFrame(*this);
    Phase("Start");
    RunStarts();
    FlushDestroys();
    RunFixedSteps();
    RunStarts();
    FlushDestroys();
    Phase("Update");
    ForEachStarted(updateList_, [](Component* c) { c->Update(); });
    FlushDestroys();
    Phase("Routines");
    routines.ResumeDue(clock());
    FlushDestroys();
    Phase("LateUpdate");
    ForEachStarted(lateUpdateList_, [](Component* c) { c->LateUpdate(); });
    FlushDestroys();
    ProcessDelayedDestroys();
    FlushDestroys();
    ApplySceneChange();
    Compact();
    Phase("EndFrame");
    for (EngineSystem* s : systems_) s->EndFrame(*this);
}

void Engine::NotifyApplicationQuit() {
    if (quitNotified_) return;
    quitNotified_ = true;
    // Index loop over the count at the start: what a handler makes now has not run and is not told.
    ForEachStarted(components_, [](Component* c) { c->OnApplicationQuit(); });
    FlushDestroys();
    Compact();
}

// ---------------------------------------------------------------- facades

GameObject* Instantiate(const PrefabRef& prefab, Vector3 position, float rotationZ, GameObject* parent) {
    return Engine::Current().Instantiate(prefab, position, rotationZ, parent);
}
void Destroy(GameObject* object, double delaySeconds) {
    if (object) object->engine().Destroy(object, delaySeconds);
}
void SceneManager::LoadScene(int number) { Engine::Current().LoadScene(number); }
void SceneManager::LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
int SceneManager::GetActiveSceneIndex() { return Engine::Current().activeSceneIndex(); }

}  // namespace af

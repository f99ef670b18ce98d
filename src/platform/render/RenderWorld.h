#pragma once
// The engine's list of live drawing components: sprite renderers, particle systems, cameras and
// post-processing volumes register on Awake and leave on OnDestroy, so the renderer never walks the
// object tree. Lists keep registration order (the creation order that breaks draw-order ties).
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"

namespace af {

class Camera;
class ParticleSystem;
class PostProcessVolume;
class SpriteRenderer;

// Where a component sits in its list; kept by the component so leaving is O(1).
struct RenderSlot {
    int index = -1;
    uint64_t sequence = 0;  // registration order across all lists
};

template <class T>
class RenderList {
public:
    void Add(T* item, RenderSlot& slot, uint64_t sequence);
    void Remove(RenderSlot& slot);
    // Live entries in registration order (removed ones are squeezed out first).
    const std::vector<T*>& items();
    // Entries held, the holes left by removed ones included.
    size_t held() const { return items_.size(); }

private:
    std::vector<T*> items_;
    std::vector<RenderSlot*> slots_;
    size_t holes_ = 0;
};

class RenderWorld : public EngineSystem {
public:
    explicit RenderWorld(Engine&) {}
    static RenderWorld& Of(Engine& engine) { return engine.GetSystem<RenderWorld>(); }
    // Null when the engine never had a drawing component (leaving then needs no list).
    static RenderWorld* Find(Engine& engine) { return engine.FindSystem<RenderWorld>(); }

    RenderList<SpriteRenderer> sprites;
    RenderList<ParticleSystem> particles;
    RenderList<Camera> cameras;
    RenderList<PostProcessVolume> volumes;

    uint64_t NextSequence() { return ++sequence_; }

    // The holes are squeezed out when a renderer reads the lists; without one (a headless run) nothing
    // reads them, so they are squeezed out here once a frame, or every bullet ever fired would keep its
    // entry for the rest of the run.
    void EndFrame(Engine&) override {
        sprites.items();
        particles.items();
        cameras.items();
        volumes.items();
    }

private:
    uint64_t sequence_ = 0;
};

// Registration helpers used by the components' Awake and OnDestroy.
template <class T>
void RegisterIn(RenderList<T> RenderWorld::*list, T* item, RenderSlot& slot) {
    RenderWorld& world = RenderWorld::Of(item->engine());
    if (slot.index < 0) (world.*list).Add(item, slot, world.NextSequence());
}
template <class T>
void UnregisterFrom(RenderList<T> RenderWorld::*list, T* item, RenderSlot& slot) {
    if (slot.index < 0 || !item->gameObject) return;
    if (RenderWorld* world = RenderWorld::Find(item->engine())) (world->*list).Remove(slot);
    slot.index = -1;
}

template <class T>
void RenderList<T>::Add(T* item, RenderSlot& slot, uint64_t sequence) {
    slot.index = static_cast<int>(items_.size());
    slot.sequence = sequence;
    items_.push_back(item);
    slots_.push_back(&slot);
}

template <class T>
void RenderList<T>::Remove(RenderSlot& slot) {
    if (slot.index < 0 || slot.index >= static_cast<int>(items_.size()) || slots_[size_t(slot.index)] != &slot) return;
    items_[size_t(slot.index)] = nullptr;
    slots_[size_t(slot.index)] = nullptr;
    slot.index = -1;
    ++holes_;
}

template <class T>
const std::vector<T*>& RenderList<T>::items() {
    if (holes_ == 0) return items_;
    size_t out = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i]) continue;
        items_[out] = items_[i];
        slots_[out] = slots_[i];
        slots_[out]->index = static_cast<int>(out);
        ++out;
    }
    items_.resize(out);
    slots_.resize(out);
    holes_ = 0;
    return items_;
}

}  // namespace af

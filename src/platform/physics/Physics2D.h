#pragma once
// The engine's 2D physics module: integrates rigid bodies each fixed step, moves every collider's shape
// into the trigger world, runs the overlap search and then delivers the enters and leaves it found.
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/TriggerWorld.h"

namespace af {

class Collider2D;
class Rigidbody2D;


class Physics2D : public EngineSystem {
public:
    explicit Physics2D(Engine& engine) : engine_(engine) {}
    static Physics2D& Of(Engine& engine) { return engine.GetSystem<Physics2D>(); }

    void FixedStep(Engine&, float stepSeconds) override;

    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    void Add(Rigidbody2D* b);
    void Remove(Rigidbody2D* b);
    size_t colliderCount() const { return colliders_.size(); }
    // Which tags meet which. A collider takes its tag's layer when it is switched on in the world, so a
    // new table applies to every collider at once and a tag set after creation counts from then.
    void SetLayers(const CollisionLayerTable& table);
    const physics::TriggerWorld& world() const { return world_; }

private:
    void Integrate(float dt);
    void SyncColliders();
    void Deliver(const std::vector<physics::TriggerEvent>& events);
    template <class T>
    static void SwapRemove(std::vector<T*>& list, int index);
    void Connect(Collider2D* a, Collider2D* b);
    static bool Disconnect(Collider2D* a, Collider2D* b);
    static void Unlink(Collider2D* c, uint32_t index);
    static void Notify(Collider2D* self, Collider2D* other, bool enter);

    Engine& engine_;
    physics::TriggerWorld world_;
    CollisionLayers layers_;
    uint64_t nextMeeting_ = 0;
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<physics::TriggerEvent> events_;
    std::vector<std::unique_ptr<ColliderLink>> linkPool_;
    std::vector<ColliderLink*> freeLinks_;
    std::vector<ColliderLink*> retiring_;
};

}  // namespace af

#pragma once
// Trigger colliders. Every collider is a trigger: overlaps are reported as enters and leaves to the
// components of the object that owns the collider, with the other collider as the argument.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/physics/ProxyId.h"
#include "platform/physics/TriggerWorld.h"
#include "platform/physics/WorldShape.h"

namespace af {

class Physics2D;
class Rigidbody2D;
// The trigger world's handle back to a collider; outlives the collider by one step so a late event
// about a removed collider can be recognised without touching freed memory.
struct ColliderLink {
    Collider2D* collider = nullptr;
};

class Collider2D : public Component {
public:
    Vector2 offset;
    bool isTrigger = true;

    // The body on this object or the nearest parent, if any (a collider without one is static).
    Rigidbody2D* attachedRigidbody() const { return body_.get(); }
    // The shape in world space as the collider's object stands now.
    virtual physics::WorldShape WorldShapeNow() const = 0;
    // Colliders this one overlaps, as of the last physics step, in the order they met.
    std::vector<Collider2D*> touching() const;

    void Awake() override;
    void OnDestroy() override;

protected:
    // Puts the collider's current shape into the world; boxes take a cheaper path than a general shape.
    virtual void PlaceIn(physics::TriggerWorld& world, physics::ProxyId id) const;
    Vector2 WorldPoint(Vector2 local) const;
    Vector2 WorldScale() const;

private:
    friend class Physics2D;
    Ref<Rigidbody2D> body_;  // found once the object's template is complete
    ColliderLink* link_ = nullptr;
    physics::ProxyId proxy_;
    // One entry per overlap, in no order. Each names where its twin sits in the other collider's list,
    // so ending an overlap costs a search of the shorter list only (a bullet's, not the culling area's
    // thousands) and the removal itself is a swap with the last entry.
    struct Contact {
        Collider2D* other;
        uint32_t twin;      // index of the matching entry in other->touching_
        uint64_t metOrder;  // when the pair met, so removal tells partners in the order they met
    };
    std::vector<Contact> touching_;
    int physicsIndex_ = -1;
    bool wasActive_ = false;
    bool wasDynamic_ = false;  // as the world was last told
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};
    physics::WorldShape WorldShapeNow() const override;

protected:
    void PlaceIn(physics::TriggerWorld& world, physics::ProxyId id) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    physics::WorldShape WorldShapeNow() const override;
};

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points;  // local, convex
    physics::WorldShape WorldShapeNow() const override;
};

}  // namespace af

#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Ref.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace af {

// ---------------------------------------------------------------- bodies

void Rigidbody2D::Awake() { Physics2D::Of(engine()).Add(this); }
void Rigidbody2D::OnDestroy() { Physics2D::Of(engine()).Remove(this); }
void Rigidbody2D::MovePosition(Vector2 p) {
    Vector3 cur = transform().position();
    transform().SetPosition({p.x, p.y, cur.z});
}

// ---------------------------------------------------------------- colliders

void Collider2D::Awake() {
    for (GameObject* o = gameObject; o && !body_; o = o->parent()) body_.Reset(o->GetComponent<Rigidbody2D>());
    Physics2D::Of(engine()).Add(this);
}
void Collider2D::OnDestroy() { Physics2D::Of(engine()).Remove(this); }

std::vector<Collider2D*> Collider2D::touching() const {
    std::vector<Contact> byMeeting = touching_;
    std::sort(byMeeting.begin(), byMeeting.end(), [](const Contact& x, const Contact& y) { return x.metOrder < y.metOrder; });
    std::vector<Collider2D*> out;
    out.reserve(byMeeting.size());
    for (const Contact& c : byMeeting) out.push_back(c.other);
    return out;
}

Vector2 Collider2D::WorldPoint(Vector2 local) const {
    return transform().TransformPoint({local.x + offset.x, local.y + offset.y, 0}).xy();
}

Vector2 Collider2D::WorldScale() const {
    Vector3 s = transform().lossyScale();
    return {s.x, s.y};
}

void Collider2D::PlaceIn(physics::TriggerWorld& world, physics::ProxyId id) const {
    world.SetShape(id, WorldShapeNow());
}

void BoxCollider2D::PlaceIn(physics::TriggerWorld& world, physics::ProxyId id) const {
    // Most boxes are centred on an object at the top of the tree (a bullet, an enemy): its own place,
    // turn and scale are its world ones, so the walks up the tree are skipped. The arithmetic is the
    // same: a zero offset, scaled, turned and added, changes no bit of the corners the world makes.
    const Transform& t = transform();
    if (offset.x == 0 && offset.y == 0 && !t.gameObject->parent()) {
        world.SetBox(id, {t.localPosition.x, t.localPosition.y},
                     {size.x * 0.5f * t.localScale.x, size.y * 0.5f * t.localScale.y}, t.localEulerAngles.z);
        return;
    }
    Vector2 s = WorldScale();
    world.SetBox(id, WorldPoint({0, 0}), {size.x * 0.5f * s.x, size.y * 0.5f * s.y}, transform().rotationZ());
}

physics::WorldShape BoxCollider2D::WorldShapeNow() const {
    Vector2 s = WorldScale();
    return physics::WorldShape::Box(WorldPoint({0, 0}), {size.x * 0.5f * s.x, size.y * 0.5f * s.y},
                                    transform().rotationZ());
}

physics::WorldShape CircleCollider2D::WorldShapeNow() const {
    Vector2 s = WorldScale();
    return physics::WorldShape::Circle(WorldPoint({0, 0}), radius * std::max(std::fabs(s.x), std::fabs(s.y)));
}

physics::WorldShape PolygonCollider2D::WorldShapeNow() const {
    Vector2 world[physics::WorldShape::kMaxPoints];
    size_t n = std::min(points.size(), static_cast<size_t>(physics::WorldShape::kMaxPoints));
    for (size_t i = 0; i < n; ++i) world[i] = WorldPoint(points[i]);
    return physics::WorldShape::Polygon(std::span<const Vector2>(world, n));
}

// ---------------------------------------------------------------- the module

void Physics2D::Add(Collider2D* c) {
    ColliderLink* link;
    if (!freeLinks_.empty()) {
        link = freeLinks_.back();
        freeLinks_.pop_back();
    } else {
        linkPool_.push_back(std::make_unique<ColliderLink>());
        link = linkPool_.back().get();
    }
    link->collider = c;
    c->link_ = link;
    c->wasDynamic_ = c->attachedRigidbody() != nullptr;
    c->proxy_ = world_.Create(link, c->wasDynamic_);
    world_.SetEnabled(c->proxy_, false);
    c->physicsIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
}

void Physics2D::Remove(Collider2D* c) {
    if (c->physicsIndex_ < 0) return;
    // Removal ends the collider's overlaps now, while both sides can still be told. The world reports
    // the same leaves a step later; by then the link reads empty and they are dropped.
    for (Collider2D* other : c->touching())
        if (Disconnect(other, c)) Notify(other, c, false);
    world_.Destroy(c->proxy_);
    c->proxy_ = {};
    c->link_->collider = nullptr;
    retiring_.push_back(c->link_);
    c->link_ = nullptr;
    SwapRemove(colliders_, c->physicsIndex_);
    c->physicsIndex_ = -1;
}

void Physics2D::Add(Rigidbody2D* b) {
    b->physicsIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(b);
}

void Physics2D::Remove(Rigidbody2D* b) {
    if (b->physicsIndex_ < 0) return;
    SwapRemove(bodies_, b->physicsIndex_);
    b->physicsIndex_ = -1;
}

template <class T>
void Physics2D::SwapRemove(std::vector<T*>& list, int index) {
    list[index] = list.back();
    list[index]->physicsIndex_ = index;
    list.pop_back();
}

void Physics2D::Integrate(float dt) {
    for (Rigidbody2D* b : bodies_) {
        if (!b->simulated || !b->isActiveAndEnabled()) continue;
        if (b->velocity.x != 0 || b->velocity.y != 0) {
            Vector3 p = b->transform().position();
            b->transform().SetPosition({p.x + b->velocity.x * dt, p.y + b->velocity.y * dt, p.z});
        }
        if (b->angularVelocity != 0) b->transform().localEulerAngles.z += b->angularVelocity * dt;
    }
}

void Physics2D::SyncColliders() {
    for (Collider2D* c : colliders_) {
        bool active = c->isActiveAndEnabled();
        if (active != c->wasActive_) {
            world_.SetEnabled(c->proxy_, active);
            c->wasActive_ = active;
            if (active) {
                const CollisionFilter f = layers_.FilterFor(c->gameObject->tag);
                world_.SetFilter(c->proxy_, f.category, f.mask);
            }
        }
        if (active) {
            // The world is told only of a change: a body goes only with its object, so this is rare.
            const bool dynamic = static_cast<bool>(c->body_);
            if (dynamic != c->wasDynamic_) {
                world_.SetDynamic(c->proxy_, dynamic);
                c->wasDynamic_ = dynamic;
            }
            c->PlaceIn(world_, c->proxy_);
        }
    }
}

void Physics2D::FixedStep(Engine&, float stepSeconds) {
    Integrate(stepSeconds);
    SyncColliders();
    // Links retired before this search are named for the last time by its events.
    std::vector<ColliderLink*> retired;
    retired.swap(retiring_);
    world_.Step(events_);
    Deliver(events_);
    for (ColliderLink* l : retired) freeLinks_.push_back(l);
}

void Physics2D::SetLayers(const CollisionLayerTable& table) {
    layers_.Set(table);
    for (Collider2D* c : colliders_) {
        const CollisionFilter f = layers_.FilterFor(c->gameObject->tag);
        world_.SetFilter(c->proxy_, f.category, f.mask);
    }
}

void Physics2D::Connect(Collider2D* a, Collider2D* b) {
    const uint64_t order = nextMeeting_++;
    const auto ia = static_cast<uint32_t>(a->touching_.size()), ib = static_cast<uint32_t>(b->touching_.size());
    a->touching_.push_back({b, ib, order});
    b->touching_.push_back({a, ia, order});
}

// Ends the overlap of a and b on both sides; false when they were not touching.
bool Physics2D::Disconnect(Collider2D* a, Collider2D* b) {
    const bool fromA = a->touching_.size() <= b->touching_.size();
    Collider2D* near = fromA ? a : b;
    Collider2D* far = fromA ? b : a;
    for (uint32_t i = 0; i < near->touching_.size(); ++i) {
        if (near->touching_[i].other != far) continue;
        const uint32_t twin = near->touching_[i].twin;
        Unlink(near, i);
        Unlink(far, twin);
        return true;
    }
    return false;
}

// Drops entry `index` of c's list by moving the last entry into its place and telling that entry's
// twin where it went.
void Physics2D::Unlink(Collider2D* c, uint32_t index) {
    auto& list = c->touching_;
    const uint32_t last = static_cast<uint32_t>(list.size() - 1);
    if (index != last) {
        list[index] = list[last];
        list[index].other->touching_[list[index].twin].twin = index;
    }
    list.pop_back();
}

void Physics2D::Notify(Collider2D* self, Collider2D* other, bool enter) {
    GameObject* o = self->gameObject;
    if (!o || !o->IsAlive() || !o->activeInHierarchy()) return;
    // Index loop: a handler may add components to its own object.
    for (size_t i = 0; i < o->components().size(); ++i) {
        Component* c = o->components()[i].get();
        if (!c->IsAlive() || !c->enabled) continue;
        if (enter)
            c->OnTriggerEnter2D(*other);
        else
            c->OnTriggerExit2D(*other);
    }
}

void Physics2D::Deliver(const std::vector<physics::TriggerEvent>& events) {
    // A handler may destroy objects, but removal waits for the end of the phase, so both colliders stay
    // readable for the whole delivery. A collider removed in an earlier phase has an empty link.
    for (const physics::TriggerEvent& e : events) {
        Collider2D* a = static_cast<ColliderLink*>(e.a)->collider;
        Collider2D* b = static_cast<ColliderLink*>(e.b)->collider;
        if (!a || !b) continue;
        if (e.kind == physics::TriggerEvent::Enter) {
            Connect(a, b);
            Notify(a, b, true);
            Notify(b, a, true);
        } else {
            // Leaves of a removed collider were told at removal; the world repeats them a step later.
            if (!Disconnect(a, b)) continue;
            Notify(a, b, false);
            Notify(b, a, false);
        }
    }
}

}  // namespace af

/*
 * Converts points, angles and scales between a transform's own space and the world by walking the
 * parent chain. TransformPoint applies this level and then recurses upward, while
 * InverseTransformPoint recurses to the root first and undoes one level on each return. The
 * header's position and SetPosition rest on this pair, and Translate and LookAt2D build on those.
 */
#include "platform/core/Transform.h"

#include "platform/math/FloatBits.h"
#include <cmath>

#include "platform/core/GameObject.h"

namespace af {
namespace {
constexpr float kDegToRad = 0.017453292519943295f;
}  // namespace

// Refills the cache that Turn reads. Const calls end up writing here, so one transform must not be
// read from two threads at once.
void Transform::LearnTurn(float degrees) const {
    const float r = degrees * kDegToRad;
    turnCos_ = std::cos(r);
    turnSin_ = std::sin(r);
    turnBits_ = FloatBits(degrees);
    turnKnown_ = true;
}

// Multiplies axis by axis and ignores rotation, so a turned child of an unevenly scaled parent
// gets only an approximation.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (Transform* p = parent(); p; p = p->parent())
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

// The order is scale, turn, shift: local (1, 0) with scale 2, turn 90 and position (5, 0) becomes
// (2, 0), then (0, 2), then (5, 2).
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector2 scaled{local.x * localScale.x, local.y * localScale.y};
    Vector2 turned = Turn(scaled, localEulerAngles.z);
    Vector3 inParent{localPosition.x + turned.x, localPosition.y + turned.y, localPosition.z + local.z * localScale.z};
    Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undo each level in turn, outermost first. Undoing the whole chain at once (one rotation by the
    // summed angle, one division by the product of scales) is only right when every scale is uniform.
    Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector2 d = Turn({inParent.x - localPosition.x, inParent.y - localPosition.y}, -localEulerAngles.z);
    // An axis scaled to zero has no inverse; it yields 0 instead of a division by zero.
    return {localScale.x != 0 ? d.x / localScale.x : 0, localScale.y != 0 ? d.y / localScale.y : 0,
            localScale.z != 0 ? (inParent.z - localPosition.z) / localScale.z : 0};
}

// Summed from this object up, in that order, as it always was (float sums depend on their order).
float Transform::RotationZUnder(const Transform& parent) const {
    float z = localEulerAngles.z;
    for (const Transform* p = &parent; p; p = p->parent_) z += p->localEulerAngles.z;
    return z;
}

void Transform::SetRotationZ(float worldDegrees) {
    Transform* p = parent();
    localEulerAngles.z = worldDegrees - (p ? p->rotationZ() : 0.f);
}

// Self-space deltas are turned but not scaled, so their length is in world units.
void Transform::Translate(Vector3 delta, bool worldSpace) {
    if (worldSpace) {
        SetPosition(position() + delta);
        return;
    }
    Vector2 d = Turn({delta.x, delta.y}, rotationZ());
    SetPosition(position() + Vector3{d.x, d.y, delta.z});
}

void Transform::Rotate(Vector3 eulerDegrees) { localEulerAngles += eulerDegrees; }

void Transform::LookAt2D(Vector3 target) {
    Vector3 p = position();
    float dx = target.x - p.x, dy = target.y - p.y;
    // A target at the same x and y gives no direction, so the rotation stays.
    if (dx == 0 && dy == 0) return;
    // atan2 measures from +x but up is +y, hence the 90: a target straight to the right gives 0 -
    // 90 = -90.
    SetRotationZ(std::atan2(dy, dx) / kDegToRad - 90.f);
}

int Transform::childCount() const { return static_cast<int>(gameObject->children().size()); }

Transform* Transform::GetChild(int index) const {
    auto& c = gameObject->children();
    return (index >= 0 && index < static_cast<int>(c.size())) ? &c[index]->transform : nullptr;
}

// Searches direct children only; the first match wins.
Transform* Transform::Find(const std::string& childName) const {
    for (GameObject* c : gameObject->children())
        if (c->name == childName) return &c->transform;
    return nullptr;
}

}  // namespace af

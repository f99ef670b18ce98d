#pragma once
// Position, rotation and scale of a game object in its parent's space. The game is 2D: rotation about z
// is the one that turns things on screen; x and y rotations are kept only because some code zeroes them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/FloatBits.h"
#include "platform/math/Vector.h"

namespace af {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject(owner) {}

    GameObject* const gameObject;
    Vector3 localPosition;
    Vector3 localEulerAngles;  // degrees
    Vector3 localScale{1, 1, 1};

    // World-space reads and writes (through the parent chain). Objects at the top of the tree (bullets,
    // sparks, most of what moves) are answered here without a call: these run millions of times a run.
    Vector3 position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }
    void SetPosition(Vector3 world) { localPosition = parent_ ? parent_->InverseTransformPoint(world) : world; }
    float rotationZ() const { return parent_ ? RotationZUnder(*parent_) : localEulerAngles.z; }  // degrees
    void SetRotationZ(float worldDegrees);
    Vector3 eulerAngles() const { return {localEulerAngles.x, localEulerAngles.y, rotationZ()}; }
    Vector3 lossyScale() const;

    // Unit vectors of the object's own axes in world space.
    Vector3 up() const {
        const Vector2 u = Turn({0, 1}, rotationZ());
        return {u.x, u.y, 0};
    }
    Vector3 right() const {
        const Vector2 r = Turn({1, 0}, rotationZ());
        return {r.x, r.y, 0};
    }

    // Moves by delta along the object's own axes (self) or the world's axes.
    void Translate(Vector3 delta, bool worldSpace = false);
    // Adds degrees to the local rotation.
    void Rotate(Vector3 eulerDegrees);
    // Turns about z so that the object's up axis points at target.
    void LookAt2D(Vector3 target);

    // Maps a point from this object's local space to world space.
    Vector3 TransformPoint(Vector3 local) const;
    // And back: a world point in this object's local space.
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return parent_; }
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(const std::string& childName) const;

private:
    friend class GameObject;
    // The parent object's transform, kept by GameObject as it re-parents (null at the top of the tree).
    Transform* parent_ = nullptr;
    float RotationZUnder(const Transform& parent) const;
    // v turned by `degrees`. The cosine and sine of the last angle are kept: most objects keep their
    // turn from one call to the next (a bullet asked for its heading, then placed in the physics).
    Vector2 Turn(Vector2 v, float degrees) const {
        if (!turnKnown_ || FloatBits(degrees) != turnBits_) LearnTurn(degrees);
        const float c = turnCos_, s = turnSin_;
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }
    void LearnTurn(float degrees) const;
    mutable uint32_t turnBits_ = 0;  // the kept angle's bit pattern
    mutable bool turnKnown_ = false;
    mutable float turnCos_ = 1, turnSin_ = 0;
};

}  // namespace af

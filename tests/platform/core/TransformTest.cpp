// Transform: world placement through rotated and scaled parents, SetPosition as its exact inverse,
// re-parenting that keeps the world placement, and LookAt2D.
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/CoreTestSupport.h"

namespace af::test {
namespace {

// Compares each component on its own with an absolute tolerance, because results that pass through
// sines and cosines seldom land on the exact float.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public EngineFixture {
protected:
    // The scene is opened here, so every test can make objects straight away.
    TransformTest() { OpenFirst(); }
    // The object gets its parent before its values, so position, rotation and scale are taken as
    // local to that parent and nothing is converted.
    GameObject* Make(Vector3 position, float rotation, Vector3 scale, GameObject* parent = nullptr) {
        GameObject* o = engine.CreateGameObject("T", parent);
        o->transform.localPosition = position;
        o->transform.localEulerAngles.z = rotation;
        o->transform.localScale = scale;
        return o;
    }
};

TEST_F(TransformTest, WorldPlacementGoesThroughARotatedScaledParent) {
    GameObject* parent = Make({10, 5}, 90, {2, 3, 1});
    GameObject* child = Make({1, 1}, 30, {1, 1, 1}, parent);
    // In the child's parent space this is (1, 1) + (0.866, 0.5) = (1.866, 1.5). Scaled it is
    // (3.732, 4.5), turned a quarter (-4.5, 3.732), and moved (5.5, 8.732), which is 7 plus the
    // root of 3.
    GameObject* grandchild = Make({1, 0}, 0, {1, 1, 1}, child);
    // (1, 1) scaled to (2, 3), turned a quarter to (-3, 2), moved by (10, 5).
    ExpectNear(child->transform.position(), {7, 7});
    // The rotations add up, 90 + 30 = 120, and the up axis at 120 degrees is (-sin 120, cos 120).
    EXPECT_NEAR(child->transform.rotationZ(), 120, 1e-4);
    ExpectNear(child->transform.up(), {-std::sqrt(3.f) / 2, -0.5f});
    // The grandchild's (1, 0) turns 30 degrees inside the child, then goes through the parent the same way.
    ExpectNear(grandchild->transform.position(), {5.5f, 7 + std::sqrt(3.f)});
    // The child's own scale is 1, so it shows the parent's factors as they are, not mixed by the
    // child's 30 degrees.
    ExpectNear(child->transform.lossyScale(), {2, 3, 1});
}

TEST_F(TransformTest, SetPositionIsTheInverseOfTheWorldPlacement) {
    // Placements for two nested parents. The object being moved hangs under the inner one with no
    // offset, turn or scale of its own.
    struct Chain {
        const char* name;
        Vector3 outerPos;
        float outerRot;
        Vector3 outerScale;
        Vector3 innerPos;
        float innerRot;
        Vector3 innerScale;
    };
    const Chain chains[] = {
        {"rotated, non-uniform parent", {0, 0}, 0, {1, 1, 1}, {10, 5}, 90, {2, 3, 1}},
        {"non-uniform grandparent under a rotated parent", {0, 0}, 0, {2, 0.5f, 1}, {1, 2}, 30, {1, 1, 1}},
        {"both rotated and scaled", {-3, 1}, 45, {3, 3, 1}, {4, -1}, -20, {0.5f, 2, 1}},
        {"depth and depth scale", {0, 0, 5}, 0, {1, 1, 2}, {0, 0, 1}, 10, {1, 1, 1}},
    };
    const Vector3 targets[] = {{0, 0, 0}, {3, -4, 1}, {-7.5f, 2.25f, 11}};
    for (const Chain& c : chains) {
        SCOPED_TRACE(c.name);
        GameObject* outer = Make(c.outerPos, c.outerRot, c.outerScale);
        GameObject* inner = Make(c.innerPos, c.innerRot, c.innerScale, outer);
        GameObject* leaf = Make({0, 0}, 0, {1, 1, 1}, inner);
        for (Vector3 target : targets) {
            // The inverse undoes the steps in reverse order. In the first chain, target (0, 0)
            // less (10, 5) is (-10, -5), turned back a quarter (-5, 10), and divided by (2, 3) it
            // is (-2.5, 3.333). Dividing before turning back would use the wrong factor on each
            // axis.
            leaf->transform.SetPosition(target);
            ExpectNear(leaf->transform.position(), target);
        }
        // The angle is a world angle: under parents turned 45 and -20 the leaf's own has to become
        // -100 to give -75.
        leaf->transform.SetRotationZ(-75);
        EXPECT_NEAR(leaf->transform.rotationZ(), -75, 1e-4);
    }
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlacementUnlessAskedNotTo) {
    GameObject* parent = Make({1, 1}, 45, {2, 2, 1});
    GameObject* child = Make({3, 4}, 10, {1, 1, 1});
    child->SetParent(parent);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_EQ(child->transform.parent(), &parent->transform);
    ExpectNear(child->transform.position(), {3, 4});
    EXPECT_NEAR(child->transform.rotationZ(), 10, 1e-4);
    // The offset (3, 4) - (1, 1) = (2, 3) turned back by 45 degrees is (3.536, 0.707), and halved
    // by the parent's scale (1.768, 0.354).
    ExpectNear(child->transform.localPosition, {std::sqrt(2.f) * 2.5f / 2, std::sqrt(2.f) * 0.5f / 2});

    child->SetParent(nullptr);
    EXPECT_EQ(child->transform.parent(), nullptr);
    ExpectNear(child->transform.position(), {3, 4});
    EXPECT_TRUE(parent->children().empty());

    child->transform.localPosition = {1, 0};
    // With false the local values stay and the world placement moves: (1, 0) doubled is (2, 0),
    // turned 45 degrees (1.414, 1.414), then moved by (1, 1).
    child->SetParent(parent, false);
    ExpectNear(child->transform.localPosition, {1, 0});
    ExpectNear(child->transform.position(), {1 + std::sqrt(2.f), 1 + std::sqrt(2.f)});

    parent->SetParent(child);  // would make a loop: ignored
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST_F(TransformTest, SetAsFirstSiblingMovesAChildToTheFront) {
    GameObject* parent = Make({0, 0}, 0, {1, 1, 1});
    GameObject* a = Make({0, 0}, 0, {1, 1, 1});
    GameObject* b = Make({0, 0}, 0, {1, 1, 1});
    GameObject* c = Make({0, 0}, 0, {1, 1, 1});
    // Parented in this order, the children start as a, b, c. Moving c to the front must leave a
    // and b in their order behind it.
    for (GameObject* o : {a, b, c}) o->SetParent(parent);
    c->SetAsFirstSibling();
    EXPECT_EQ(parent->children(), (std::vector<GameObject*>{c, a, b}));
    c->SetAsFirstSibling();  // already first
    EXPECT_EQ(parent->children(), (std::vector<GameObject*>{c, a, b}));
}

TEST_F(TransformTest, LookAt2DPointsTheUpAxisAtTheTarget) {
    GameObject* parent = Make({2, 2}, 30, {1, 1, 1});
    GameObject* looseObject = Make({0, 0}, 0, {1, 1, 1});
    // Sits under a parent turned by 30 degrees, so an angle written as local without taking that
    // turn off would miss the target.
    GameObject* childObject = Make({1, 0}, 0, {1, 1, 1}, parent);
    const Vector3 targets[] = {{0, 5}, {5, 0}, {-5, 0}, {0, -5}, {3, 4}, {-2, -7}};
    for (GameObject* o : {looseObject, childObject}) {
        for (Vector3 target : targets) {
            o->transform.LookAt2D(target);
            // No target equals either object's position, so the direction normalized here is never
            // zero.
            const Vector3 from = o->transform.position();
            ExpectNear(o->transform.up(), (target - from).normalized());
        }
    }
    // The last target left a turned object, so a reset to zero would show. The comparison is exact
    // because the rotation must stay untouched, not be worked out again.
    const float before = looseObject->transform.rotationZ();
    looseObject->transform.LookAt2D(looseObject->transform.position());
    EXPECT_EQ(looseObject->transform.rotationZ(), before) << "looking at its own position leaves it";
}

}  // namespace
}  // namespace af::test

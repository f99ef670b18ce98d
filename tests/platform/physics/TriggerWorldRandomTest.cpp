// The sweep, the grid, the large-collider list and the pair diff against a brute-force model: random
// scenes of boxes, circles and polygons, a few huge areas and far-away outliers, moved,
// teleported, switched, re-layered, destroyed and created for many steps. Each step the world's events must
// equal those of an O(n^2) search diffed by set difference, in creation order. Some scenes put
// every collider on a coarse lattice (many equal edges, the sweep's ties), and some turn the
// whole scene by a right angle halfway (the sweep changes axis with its kept order).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/physics/ShapeOverlap.h"
#include "platform/physics/TriggerWorld.h"

namespace af::physics {
namespace {

struct SceneCase {
    const char* name;
    uint32_t seed;
    int bodies;
    float fieldHalfWidth;
    int hugeAreas;
    int outliers;
    int steps;
    int layers;  // 0: no filters set; else bodies are spread over this many layers of a random matrix
    float lattice = 0;     // > 0: centres and sizes snapped to multiples of this
    bool turnHalfway = false;  // every collider's x and y swapped after half the steps
    bool dense = false;    // so many meet their own kind that the world takes to its grid
};
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }


struct Body {
    ProxyId id;
    bool alive = true, enabled = true, dynamic = true;
    uint32_t category = 1, mask = ~0u;
    int kind = 0;  // 0 box, 1 circle, 2 polygon
    Vector2 centre, half;
    float rotation = 0;
    std::vector<Vector2> offsets;
    WorldShape shape;

    void Rebuild(float lattice = 0) {
        if (lattice > 0) {
            auto snap = [lattice](float v) { return std::round(v / lattice) * lattice; };
            centre = {snap(centre.x), snap(centre.y)};
            if (kind == 0 && half.x > 0) half = {std::max(lattice, snap(half.x)), std::max(lattice, snap(half.y))};
            rotation = 0;
        }
        if (kind == 0) shape = WorldShape::Box(centre, half, rotation);
        else if (kind == 1) shape = WorldShape::Circle(centre, half.x);
        else {
            std::vector<Vector2> pts;
            for (Vector2 o : offsets) pts.push_back(centre + o);
            shape = WorldShape::Polygon(pts);
        }
    }
};

using Event = std::tuple<int, int, int>;  // kind, first, second (creation indices)

// Names what one list has that the other lacks, so a mismatch in a long list reads at once.
std::string Difference(const std::vector<Event>& actual, const std::vector<Event>& expected) {
    std::string out = "sizes " + std::to_string(actual.size()) + " vs " + std::to_string(expected.size());
    std::multiset<Event> a(actual.begin(), actual.end()), e(expected.begin(), expected.end());
    auto list = [&](const char* label, const std::multiset<Event>& from, const std::multiset<Event>& minus) {
        int shown = 0;
        for (const Event& ev : from) {
            if (minus.count(ev) >= from.count(ev) || shown++ >= 5) continue;
            out += std::string(label) + (std::get<0>(ev) == TriggerEvent::Enter ? "Enter(" : "Leave(") +
                   std::to_string(std::get<1>(ev)) + "," + std::to_string(std::get<2>(ev)) + ")";
        }
    };
    list("; extra ", a, e);
    list("; missing ", e, a);
    return out;
}

class RandomScene : public ::testing::TestWithParam<SceneCase> {
protected:
    void SetUp() override {
        rng.seed(GetParam().seed);
        // Each layer meets a random set of layers; the matrix need not be symmetric, since a pair
        // meets only when each side takes the other.
        for (int k = 0; k < GetParam().layers; ++k)
            layerMasks.push_back(static_cast<uint32_t>(Uniform(0, float(1u << GetParam().layers))));
    }

    void PickLayer(Body& b) {
        if (layerMasks.empty()) return;
        const int layer = static_cast<int>(Uniform(0, float(layerMasks.size()))) % int(layerMasks.size());
        b.category = 1u << layer;
        b.mask = layerMasks[size_t(layer)];
    }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    bool Chance(float p) { return Uniform(0, 1) < p; }

    void Spawn(Body b) {
        b.Rebuild(GetParam().lattice);
        int index = static_cast<int>(bodies.size());
        b.id = world.Create(reinterpret_cast<void*>(static_cast<uintptr_t>(index + 1)), b.dynamic);
        PickLayer(b);
        if (!layerMasks.empty()) world.SetFilter(b.id, b.category, b.mask);
        bodies.push_back(b);
        Place(bodies.back(), index);
    }

    // Every other box goes through the in-place SetBox, which must match WorldShape::Box.
    void Place(const Body& b, int index) {
        if (b.kind == 0 && index % 2 == 0) world.SetBox(b.id, b.centre, b.half, b.rotation);
        else world.SetShape(b.id, b.shape);
    }

    Body RandomSmall() {
        const float w = GetParam().fieldHalfWidth;
        Body b;
        b.dynamic = Chance(0.7f);
        b.centre = {Uniform(-w, w), Uniform(-w * 0.66f, w * 0.66f)};
        b.rotation = Uniform(-360, 360);
        float pick = Uniform(0, 1);
        if (pick < 0.45f) {
            b.half = {Uniform(0.05f, 0.4f), Uniform(0.05f, 0.4f)};
        } else if (pick < 0.6f) {
            b.kind = 1;
            b.half = {Uniform(0.05f, 0.6f), 0};
        } else if (pick < 0.8f) {
            b.kind = 2;
            int n = 3 + static_cast<int>(Uniform(0, 6));
            for (int k = 0; k < n; ++k) b.offsets.push_back({Uniform(-0.8f, 0.8f), Uniform(-0.8f, 0.8f)});
        } else if (pick < 0.97f) {
            b.half = {Uniform(1, 4), Uniform(0.2f, 3)};  // medium: a few cells wide
        } else {
            b.half = {0, 0.5f};  // no area: never meets anything
        }
        return b;
    }

    void BuildScene() {
        const SceneCase& c = GetParam();
        for (int k = 0; k < c.bodies; ++k) Spawn(RandomSmall());
        for (int k = 0; k < c.hugeAreas; ++k) {
            Body b;
            b.dynamic = k % 2 == 1;
            b.kind = k % 3 == 2 ? 1 : 0;
            b.half = {c.fieldHalfWidth * 0.6f, c.fieldHalfWidth * 0.4f};
            b.rotation = k * 17.0f;
            Spawn(b);
        }
        // Outliers: far away, some overlapping each other, some so far that every cell
        // coordinate is pinned to the edge of the range.
        for (int k = 0; k < c.outliers; ++k) {
            Body b;
            float far = k % 2 ? 1.0e5f : 3.0e9f;
            b.centre = {far + Uniform(0, 2) * (k % 2 ? 1 : 300), -far};
            b.half = k % 2 ? Vector2{1, 1} : Vector2{400, 400};
            Spawn(b);
        }
    }

    void Shake() {
        const float w = GetParam().fieldHalfWidth;
        for (size_t index = 0; index < bodies.size(); ++index) {
            Body& b = bodies[index];
            if (!b.alive) continue;
            if (Chance(0.02f)) {
                world.Destroy(b.id);
                b.alive = false;
                continue;
            }
            bool reshaped = false;
            if (Chance(0.5f)) {
                b.centre += Vector2{Uniform(-0.4f, 0.4f), Uniform(-0.4f, 0.4f)};
                if (Chance(0.5f)) b.rotation += Uniform(-20, 20);  // some keep their heading
                reshaped = true;
            }
            if (Chance(0.05f)) {
                b.centre = {Uniform(-w, w), Uniform(-w * 0.66f, w * 0.66f)};
                reshaped = true;
            }
            if (reshaped) {
                b.Rebuild(GetParam().lattice);
                Place(b, static_cast<int>(index));
            }
            if (Chance(0.03f)) world.SetEnabled(b.id, b.enabled = !b.enabled);
            if (Chance(0.01f)) world.SetDynamic(b.id, b.dynamic = !b.dynamic);
            if (!layerMasks.empty() && Chance(0.01f)) {
                PickLayer(b);
                world.SetFilter(b.id, b.category, b.mask);
            }
        }
        int births = static_cast<int>(Uniform(0, GetParam().bodies * 0.04f));
        for (int k = 0; k < births; ++k) Spawn(RandomSmall());
    }

    // The whole scene mirrored in its diagonal: spread along y where it was spread along x.
    void Turn() {
        for (size_t index = 0; index < bodies.size(); ++index) {
            Body& b = bodies[index];
            if (!b.alive) continue;
            std::swap(b.centre.x, b.centre.y);
            std::swap(b.half.x, b.half.y);
            b.rotation = 90 - b.rotation;
            for (Vector2& o : b.offsets) std::swap(o.x, o.y);
            b.Rebuild(GetParam().lattice);
            Place(b, static_cast<int>(index));
        }
    }

    std::vector<Event> Expected() {
        std::set<std::pair<int, int>> now;
        const int n = static_cast<int>(bodies.size());
        auto present = [&](int i) { return bodies[i].alive && bodies[i].enabled; };
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (present(i) && present(j) && (bodies[i].dynamic || bodies[j].dynamic) &&
                    (bodies[i].category & bodies[j].mask) && (bodies[j].category & bodies[i].mask) &&
                    Overlaps(bodies[i].shape, bodies[j].shape))
                    now.insert({i, j});
        std::vector<Event> out;
        for (auto [i, j] : previous)
            if (!now.count({i, j}) && (present(i) || present(j))) out.emplace_back(TriggerEvent::Leave, i, j);
        for (auto [i, j] : now)
            if (!previous.count({i, j})) out.emplace_back(TriggerEvent::Enter, i, j);
        previous = std::move(now);
        return out;
    }

    std::vector<Event> Actual() {
        world.Step(events);
        std::vector<Event> out;
        for (const TriggerEvent& e : events)
            out.emplace_back(e.kind, static_cast<int>(reinterpret_cast<uintptr_t>(e.a)) - 1,
                             static_cast<int>(reinterpret_cast<uintptr_t>(e.b)) - 1);
        return out;
    }

    std::mt19937 rng;
    TriggerWorld world;
    std::vector<Body> bodies;
    std::set<std::pair<int, int>> previous;
    std::vector<TriggerEvent> events;
    std::vector<uint32_t> layerMasks;
};

TEST_P(RandomScene, MatchesBruteForceEveryStep) {
    BuildScene();
    size_t enters = 0, leaves = 0;
    uint32_t mostLarge = 0;
    std::set<uint32_t> axes;
    int gridSteps = 0;
    for (int step = 0; step < GetParam().steps; ++step) {
        std::vector<Event> expected = Expected();
        std::vector<Event> actual = Actual();
        ASSERT_EQ(actual, expected) << "step " << step << ": " << Difference(actual, expected);
        for (const Event& e : actual) (std::get<0>(e) == TriggerEvent::Enter ? enters : leaves)++;
        mostLarge = std::max(mostLarge, world.LastStepStats().largeProxies);
        if (world.LastStepStats().grid) ++gridSteps;
        else axes.insert(world.LastStepStats().sweepAxis);
        Shake();
        if (GetParam().turnHalfway && step == GetParam().steps / 2) Turn();
    }
    // The scene must actually exercise what it claims to.
    EXPECT_GT(enters, 300u);
    EXPECT_GT(leaves, 300u);
    EXPECT_GE(mostLarge, static_cast<uint32_t>(GetParam().hugeAreas));
    if (GetParam().dense) {
        EXPECT_GT(gridSteps, GetParam().steps / 2) << "the dense scene should be searched through the grid";
    } else {
        EXPECT_EQ(gridSteps, 0);
        EXPECT_EQ(axes.size(), GetParam().turnHalfway ? 2u : 1u) << "the sweep's axis should follow the scene's turn";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, RandomScene,
                         // Outliers stretch the scene's range far beyond the play area (in the
                         // grid, far cells fold onto shared buckets). Layered scenes filter pairs
                         // by a random layer matrix, which also splits the colliders into groups
                         // swept against each other.
                         ::testing::Values(SceneCase{"Mixed", 7, 400, 30, 3, 6, 60, 0},
                                           SceneCase{"CompactNoOutliers", 11, 600, 25, 1, 0, 50, 0},
                                           SceneCase{"Crowded", 21, 900, 12, 1, 2, 40, 0},
                                           SceneCase{"Sparse", 5, 250, 200, 2, 4, 60, 0},
                                           SceneCase{"MixedLayered", 8, 400, 30, 3, 6, 60, 3},
                                           SceneCase{"CrowdedLayered", 22, 900, 12, 1, 2, 40, 4},
                                           SceneCase{"Lattice", 31, 600, 10, 1, 0, 40, 3, 0.25f},
                                           SceneCase{"TurnedHalfway", 41, 500, 30, 2, 0, 60, 2, 0, true},
                                           SceneCase{"DenseWithOutliers", 51, 2400, 30, 2, 6, 24, 0, 0, false, true}),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace af::physics

/*
 * Builds the level map's galaxy templates, each with a backdrop, a title, a dotted trail and a row
 * of pressable planets. For each map id a shape function gives a polyline, which is then resampled
 * into evenly spaced planet centres. The same list of centres places both the trail and the
 * planets, so the two cannot drift apart. The map id also picks the title, trail colour and
 * pictures, so a new map needs an entry in each of those tables as well as a path.
 */
#include "content/scenes/GalaxyMaps.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/art/SpriteNames.h"
#include "content/ui/LockedBadge.h"
#include "content/ui/WidgetKit.h"
#include "menu/GalaxyScript.h"
#include "menu/PlanetScript.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace af {

namespace {

using namespace ui;
constexpr float kPi = 3.14159265f;
// Sets the picture size, the offset of the number tag and the gap the trail leaves around a
// planet, so all three follow a change here.
constexpr float kPlanetSize = 150;
constexpr float kTrailSpacing = 34;

struct MapLook {
    const char* title;
    Color trail;
};
// Indexed by map id without a range check, in the order GalaxyPath uses: rows, columns, spiral,
// loop.
const MapLook kLooks[kGalaxyMapCount] = {
    {"GALAXY I  -  AZURE REACH", {0.4f, 0.85f, 1, 0.55f}},
    {"GALAXY II  -  EMBER DRIFT", {1, 0.6f, 0.3f, 0.55f}},
    {"GALAXY III  -  TOXIC VEIL", {0.55f, 1, 0.4f, 0.55f}},
    {"GALAXY IV  -  VIOLET VOID", {0.8f, 0.5f, 1, 0.55f}},
};

using Polyline = std::vector<Vector2>;

// Rows across the screen, turning at each end: the first stage at the bottom left.
Polyline Rows() {
    return {{-800, -390}, {800, -390}, {800, -160}, {-800, -160}, {-800, 70}, {800, 70}, {800, 300}, {-800, 300}};
}

// Columns up and down, left to right.
Polyline Columns() {
    Polyline p;
    for (int c = 0; c < 5; ++c) {
        const float x = -800.f + 400.f * float(c);
        // Even columns run upward and odd ones downward, so each column starts at the height where
        // the last one ended and the join between them is a level line.
        const bool up = c % 2 == 0;
        p.push_back({x, up ? -400.f : 310.f});
        p.push_back({x, up ? 310.f : -400.f});
    }
    return p;
}

// A spiral from the rim to the galaxy's core.
Polyline Spiral() {
    Polyline p;
    const int steps = 240;
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        // One and a half turns, from angle pi to 4 pi, while the radius shrinks from 1 to 0.3. The
        // path therefore starts at the far left, (-820, -45), and ends right of the centre, at
        // (246, -45).
        const float angle = kPi + 2 * kPi * 1.5f * t;
        const float r = 1 - 0.7f * t;
        p.push_back({820 * r * std::cos(angle), -45 + 355 * r * std::sin(angle)});
    }
    return p;
}

// A loop: along a wave low across the screen, then back along a second wave high up.
Polyline Loop() {
    Polyline p;
    const int steps = 120;
    for (int i = 0; i <= steps; ++i) {
        const float x = -800 + 1600 * float(i) / float(steps);
        // The low wave stays between -390 and -170 and the high one between 80 and 300, so the two
        // never cross. The low wave ends at (800, -390); the first point of the high one lies
        // straight above it, and the polyline joins them there.
        p.push_back({x, -280 + 110 * std::sin(x / 1600 * 3 * kPi)});
    }
    for (int i = 0; i <= steps; ++i) {
        const float x = 800 - 1600 * float(i) / float(steps);
        p.push_back({x, 190 + 110 * std::sin(x / 1600 * 3 * kPi + 1)});
    }
    return p;
}

// `count` points spaced evenly along a polyline, both ends included.
std::vector<Vector2> EvenlyAlong(const Polyline& line, int count) {
    float total = 0;
    for (size_t i = 1; i < line.size(); ++i) total += Vector2::Distance(line[i - 1], line[i]);
    std::vector<Vector2> out;
    const float step = total / float(count - 1);
    float travelled = 0;
    size_t seg = 1;
    for (int k = 0; k < count; ++k) {
        // Rounding could carry the last target past the end, so it is capped at the total length.
        const float want = std::min(step * float(k), total);
        // The targets only grow, so the walk goes on from the segment where the last point was
        // found. For the rows, 7090 units long, the step is about 373.2. Point 5 wants 1865.8,
        // which passes the segments of 1600 and 230 and lands 35.8 into the third, at about
        // (764.2, -160).
        while (seg + 1 < line.size() && travelled + Vector2::Distance(line[seg - 1], line[seg]) < want) {
            travelled += Vector2::Distance(line[seg - 1], line[seg]);
            ++seg;
        }
        const float len = Vector2::Distance(line[seg - 1], line[seg]);
        const float f = len > 0 ? std::clamp((want - travelled) / len, 0.f, 1.f) : 0;
        out.push_back(line[seg - 1] + (line[seg] - line[seg - 1]) * f);
    }
    return out;
}

// Dots from each planet to the next, leaving the planets themselves clear.
void BuildTrail(GameObject* map, const std::vector<Vector2>& path, Color color) {
    GameObject* trail = Fill(map, "Trail");
    for (size_t i = 1; i < path.size(); ++i) {
        const Vector2 a = path[i - 1], b = path[i];
        const float length = Vector2::Distance(a, b);
        const float clear = kPlanetSize * 0.5f;
        // Centres 373 apart get seven dots, at 75, 109 and so on up to 279. Planets closer than
        // 150 get none, which also keeps a zero length out of the division below.
        for (float d = clear; d <= length - clear; d += kTrailSpacing) {
            const Vector2 at = a + (b - a) * (d / length);
            Image* dot = Picture(trail, "Dot", sprites::kSoftParticle, Centred(at, {16, 16}), color);
            dot->raycastTarget = false;
        }
    }
}

void BuildPlanet(GameObject* parent, int mapId, int index, Vector2 at) {
    GameObject* o = Panel(parent, "Planet" + std::to_string(index), Centred(at, {kPlanetSize, kPlanetSize}));
    // The picture index wraps around, so a map may have more planets than pictures.
    Image* picture = AddPicture(o, sprites::kPlanet[size_t(mapId)][size_t(index % sprites::kPlanetsPerMap)],
                                palette::kWhite, true);
    picture->preserveAspect = true;
    auto* button = o->AddComponent<Button>();
    button->disabledColor = {0.35f, 0.35f, 0.42f, 0.75f};
    auto* planet = o->AddComponent<PlanetScript>();
    planet->selectLevelButton = button;
    // The listener holds a checked reference instead of a bare pointer, so a press does nothing
    // once the planet is gone.
    Ref<PlanetScript> self(planet);
    button->AddListener([self] {
        if (PlanetScript* p = self.get()) p->SelectLevel();
    });
    // The stage number on a dark tag under the planet.
    GameObject* tag = Panel(o, "Tag", Centred({0, -kPlanetSize * 0.5f - 16}, {150, 48}));
    AddPicture(tag, sprites::kPanel, {1, 1, 1, 0.9f});
    planet->levelText = AddText(Fill(tag, "Level"), "0", 34, palette::kWhite);
    Image* lock = Picture(o, "Lock", sprites::kIconLock, Centred({0, 0}, {64, 64}), palette::kPale);
    auto* badge = o->AddComponent<LockedBadge>();
    badge->button = button;
    badge->badge = lock->gameObject;
}

void BuildMap(GameObject& root, int mapId) {
    root.AddComponent<RectTransform>()->SetStretch();
    root.AddComponent<CanvasGroup>();
    AddPicture(Fill(&root, "Backdrop"), sprites::kGalaxyBackground[size_t(mapId)], palette::kWhite, true);
    Label(&root, "Title", kLooks[mapId].title, 46, palette::kWhite, {anchor::kTop, {0, -70}, {1100, 64}});
    const std::vector<Vector2> path = GalaxyPath(mapId);
    BuildTrail(&root, path, kLooks[mapId].trail);
    GameObject* planets = Fill(&root, "Planets");
    for (int i = 0; i < int(path.size()); ++i) BuildPlanet(planets, mapId, i, path[size_t(i)]);
    // Last: Awake collects the planets, so mapParent must be set before the template's build ends.
    root.AddComponent<GalaxyScript>()->mapParent = planets;
}

}  // namespace

std::vector<Vector2> GalaxyPath(int mapId) {
    switch (mapId) {
        case 1: return EvenlyAlong(Columns(), kPlanetsPerGalaxy);
        case 2: return EvenlyAlong(Spiral(), kPlanetsPerGalaxy);
        case 3: return EvenlyAlong(Loop(), kPlanetsPerGalaxy);
        default: return EvenlyAlong(Rows(), kPlanetsPerGalaxy);
    }
}

std::vector<PrefabRef> BuildGalaxyMapTemplates() {
    std::vector<PrefabRef> maps;
    // The id is captured by value, because the builder runs after this loop's variable has changed
    // or gone.
    for (int id = 0; id < kGalaxyMapCount; ++id)
        maps.push_back(std::make_shared<Prefab>("GalaxyMap" + std::to_string(id),
                                                [id](GameObject& root) { BuildMap(root, id); }));
    return maps;
}

}  // namespace af

// The path cost leaves out far threats' terms without working them out; that must never change a sum,
// or the autopilot's decisions (and every autoplay report) would drift. Compared bit for bit with the
// plain sum of every term, in the same order, over random crowded skies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "app/Autopilot.h"

namespace af {
namespace {

float Clearance(Vector2 p, const PilotThreat& s, float t, float shipRadius) {
    return (p - (s.position + s.velocity * t)).magnitude() - s.radius - shipRadius;
}

float WallClearance(Vector2 p, const PilotWall& w, float shipRadius) {
    constexpr float kDegToRad = 3.14159265f / 180;
    const float r = -w.degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    const Vector2 v = p - w.center;
    const Vector2 local{v.x * c - v.y * s, v.x * s + v.y * c};
    const float dx = std::max(std::fabs(local.x) - w.half.x, 0.f), dy = std::max(std::fabs(local.y) - w.half.y, 0.f);
    return std::sqrt(dx * dx + dy * dy) - shipRadius;
}

// Every shot and body within reach of the look-ahead and every wall, every step, every term.
float PlainPathCost(const PilotView& view, const PilotTuning& tuning, Vector2 heading) {
    const float horizon = tuning.lookAheadStep * float(tuning.lookAheadSteps);
    auto relevant = [&](const PilotThreat& t) {
        const float closing = (t.velocity.magnitude() + view.shipSpeed) * horizon;
        return (t.position - view.ship).magnitude() - t.radius - view.shipRadius - closing < 4;
    };
    float cost = 0;
    for (int k = 1; k <= tuning.lookAheadSteps; ++k) {
        const float t = tuning.lookAheadStep * float(k);
        const float weight = 1 / (1 + 1.5f * t);
        const Vector2 p = view.ship + heading * (view.shipSpeed * t);
        for (const PilotThreat& s : view.shots) {
            if (!relevant(s)) continue;
            const float c = Clearance(p, s, t, view.shipRadius);
            cost += weight * (c < 0 ? 60 - 40 * c : 25 * std::exp(-c / 0.35f));
        }
        for (const PilotThreat& b : view.bodies) {
            if (!relevant(b)) continue;
            const float c = Clearance(p, b, t, view.shipRadius);
            cost += weight * (c < 0 ? 60 - 40 * c : 15 * std::exp(-c / tuning.bodyComfort));
        }
        for (const PilotWall& w : view.walls) {
            const float c = WallClearance(p, w, view.shipRadius);
            cost += weight * (c < 0 ? 80 - 40 * c : 20 * std::exp(-c / 0.8f));
        }
    }
    return cost;
}

TEST(AutopilotPathCost, EqualsThePlainSumOfEveryTermBitForBit) {
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const PilotTuning tunings[] = {{}, [] { PilotTuning t; t.bodyComfort = 3; t.lookAheadSteps = 12; return t; }()};
    int skies = 0;
    for (const PilotTuning& tuning : tunings)
        for (int sky = 0; sky < 150; ++sky, ++skies) {
            PilotView view;
            view.ship = {uniform(-5, 5), uniform(-5, 5)};
            // From a lone far shot to a dense ring, near and far, some overlapping the ship.
            const int shots = sky % 3 == 0 ? 1 + sky % 5 : 20 + sky % 90, bodies = sky % 7;
            for (int i = 0; i < shots; ++i) {
                const float spread = sky % 4 == 0 ? 3 : 18;
                view.shots.push_back({view.ship + Vector2{uniform(-spread, spread), uniform(-spread, spread)},
                                      {uniform(-12, 12), uniform(-12, 12)}, uniform(0.1f, 0.4f)});
            }
            for (int i = 0; i < bodies; ++i)
                view.bodies.push_back({view.ship + Vector2{uniform(-14, 14), uniform(-14, 14)},
                                       {uniform(-3, 3), uniform(-3, 3)}, uniform(0.4f, 1.5f)});
            // Arena walls (near and far) and beams, in some skies.
            for (int i = 0; i < (sky % 5 == 1 ? 6 : 0); ++i)
                view.walls.push_back({view.ship + Vector2{uniform(-12, 12), uniform(-12, 12)},
                                      {uniform(0.2f, 6), uniform(0.2f, 1)}, uniform(-180, 180)});
            for (int h = -1; h < 24; ++h) {
                const float a = 6.2831853f * float(h) / 24;
                const Vector2 heading = h < 0 ? Vector2{} : Vector2{std::cos(a), std::sin(a)};
                const float fast = PilotPathCost(view, tuning, heading), plain = PlainPathCost(view, tuning, heading);
                ASSERT_EQ(std::memcmp(&fast, &plain, sizeof fast), 0)
                    << "sky " << skies << " heading " << h << ": " << fast << " vs " << plain;
            }
        }
}

// The fan is weighed with each heading's sum cut short once it cannot beat the best so far; the choice
// must be the one the full sums give.
TEST(AutopilotPathCost, TheChosenHeadingIsTheCheapestOfTheFullSums) {
    std::mt19937 random(11);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const PilotTuning tuning;
    for (int sky = 0; sky < 300; ++sky) {
        PilotView view;
        view.ship = {uniform(-5, 5), uniform(-5, 5)};
        const int shots = sky % 4 == 0 ? 0 : 5 + sky % 60, bodies = sky % 6;
        for (int i = 0; i < shots; ++i)
            view.shots.push_back({view.ship + Vector2{uniform(-9, 9), uniform(-9, 9)},
                                  {uniform(-10, 10), uniform(-10, 10)}, uniform(0.1f, 0.4f)});
        for (int i = 0; i < bodies; ++i)
            view.bodies.push_back({view.ship + Vector2{uniform(-14, 14), uniform(-14, 14)},
                                   {uniform(-3, 3), uniform(-3, 3)}, uniform(0.4f, 1.5f)});
        // Pickups make some headings' preferences negative, so a sum may end below the best it passed.
        for (int i = 0; i < sky % 3; ++i) view.pickups.push_back(view.ship + Vector2{uniform(-8, 8), uniform(-8, 8)});
        if (sky % 5 == 0) view.walls.push_back({view.ship + Vector2{uniform(-4, 4), uniform(-4, 4)}, {3, 0.5f}, uniform(0, 90)});
        // In the game the last move is one of the fan's headings, which is then weighed first.
        const float a = sky % 4 == 1 ? 2 * 3.14159265f * float(sky % tuning.headings) / float(tuning.headings)
                                     : uniform(0, 6.2831853f);
        if (sky % 2) view.previousMove = {std::cos(a), std::sin(a)};

        Vector2 expected;
        float best = PilotHeadingCost(view, tuning, {});
        for (int h = 0; h < tuning.headings; ++h) {
            const float angle = 2 * 3.14159265f * float(h) / float(tuning.headings);
            const Vector2 heading{std::cos(angle), std::sin(angle)};
            if (const float cost = PilotHeadingCost(view, tuning, heading); cost < best) best = cost, expected = heading;
        }
        const Vector2 chosen = DecideSteering(view, tuning).move;
        ASSERT_TRUE(chosen == expected) << "sky " << sky << ": (" << chosen.x << ", " << chosen.y << ") instead of ("
                                        << expected.x << ", " << expected.y << ")";
    }
}

}  // namespace
}  // namespace af

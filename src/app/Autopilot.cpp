#include "app/Autopilot.h"
#include "app/AutopilotBosses.h"
#include "app/PilotTermFloor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "enemies/HomingBullet.h"
#include "platform/core/Debug.h"
#include "platform/math/FloatBits.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "player/BulletBehaviour.h"
#include "player/PlayerController.h"
#include "run/GameManager.h"

namespace af {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegToRad = kPi / 180;
// Only what is this close matters to the path; the crowd's middle is taken over a wider ring.
constexpr float kThreatReach = 16;
constexpr float kCrowdReach = 26;
// Enemy shots longer than this are beams (the demon's lasers): boxes to keep out of.
constexpr float kBeamLength = 2.5f;
// The pointer the autopilot's thumb uses, apart from any real finger.
constexpr int kPilotPointer = 4242;

// A wall with the cosine and sine of its turn worked out once, not for every point it is measured from.
struct TurnedWall {
    Vector2 center, half;
    float cos, sin;  // of the turn back into the wall's own frame
};

TurnedWall Turned(const PilotWall& w) {
    const float r = -w.degrees * kDegToRad;
    return {w.center, w.half, std::cos(r), std::sin(r)};
}

// Clearance from a point to a turned box (0 inside).
float DistanceToWall(Vector2 p, const TurnedWall& w) {
    const Vector2 v = p - w.center;
    const Vector2 local{v.x * w.cos - v.y * w.sin, v.x * w.sin + v.y * w.cos};
    const float dx = std::max(std::fabs(local.x) - w.half.x, 0.f);
    const float dy = std::max(std::fabs(local.y) - w.half.y, 0.f);
    return std::sqrt(dx * dx + dy * dy);
}

// What being this close (beyond touching, negative when overlapping) to each kind of danger costs:
// overlapping a lot, and more the deeper; short of it, less and less with the distance.
constexpr float kShotOverlap = 60, kShotScale = 25, kShotLength = 0.35f;
constexpr float kBodyOverlap = 60, kBodyScale = 15;
constexpr float kWallOverlap = 80, kWallScale = 20, kWallLength = 0.8f;
float ShotCost(float clearance) {
    return clearance < 0 ? PilotOverlapCost(clearance, kShotOverlap) : kShotScale * std::exp(-clearance / kShotLength);
}
float BodyCost(float clearance, float comfort) {
    return clearance < 0 ? PilotOverlapCost(clearance, kBodyOverlap) : kBodyScale * std::exp(-clearance / comfort);
}
float WallCost(float clearance) {
    return clearance < 0 ? PilotOverlapCost(clearance, kWallOverlap) : kWallScale * std::exp(-clearance / kWallLength);
}

// Clearances beyond this cost next to nothing, so threats that cannot come this close are skipped.
constexpr float kNegligible = 4;

// Where each threat that could come within reach of the ship's path during the look-ahead will be at
// each look-ahead time, worked out once for all the headings (step-major: the threats at step k start at
// (k - 1) * stride; each step is padded to a multiple of four so that it can be read four at a time).
// The storage is kept from frame to frame.
struct Projected {
    std::vector<float> x, y, radius;
    size_t count = 0, stride = 0;
    bool finite = true;  // every projected position and radius
    std::vector<const PilotThreat*> relevant;

    void Fill(const PilotView& view, const std::vector<PilotThreat>& all, const PilotTuning& tuning) {
        const float horizon = tuning.lookAheadStep * float(tuning.lookAheadSteps);
        relevant.clear();
        for (const PilotThreat& t : all) {
            const float closing = (t.velocity.magnitude() + view.shipSpeed) * horizon;
            const float gap = (t.position - view.ship).magnitude() - t.radius - view.shipRadius;
            if (gap - closing < kNegligible) relevant.push_back(&t);
        }
        count = relevant.size();
        stride = (count + 3) / 4 * 4;
        const size_t n = stride * size_t(std::max(tuning.lookAheadSteps, 0));
        x.assign(n, 0), y.assign(n, 0), radius.assign(n, 0);
        for (int k = 1; k <= tuning.lookAheadSteps; ++k) {
            const float t = tuning.lookAheadStep * float(k);
            const size_t from = size_t(k - 1) * stride;
            for (size_t i = 0; i < count; ++i) {
                const PilotThreat& s = *relevant[i];
                const Vector2 at = s.position + s.velocity * t;
                x[from + i] = at.x, y[from + i] = at.y, radius[from + i] = s.radius;
            }
        }
        finite = AllFinite(x) && AllFinite(y) && AllFinite(radius);
    }

private:
    // v - v is 0 for a finite v and NaN otherwise, and a sum with a NaN in it is never 0 again.
    static bool AllFinite(const std::vector<float>& values) {
#if defined(__SSE2__)
        __m128 sum = _mm_setzero_ps();
        for (size_t i = 0; i < values.size(); i += 4) {
            const __m128 v = _mm_loadu_ps(values.data() + i);
            sum = _mm_add_ps(sum, _mm_sub_ps(v, v));
        }
        return _mm_movemask_ps(_mm_cmpeq_ps(sum, _mm_setzero_ps())) == 0xF;
#else
        float sum = 0;
        for (const float v : values) sum += v - v;
        return sum == 0;
#endif
    }
};

struct Nearby {
    Projected shots, bodies;
    std::vector<TurnedWall> walls;
};

// The clearance beyond which a term weight * scale * exp(-clearance / length) cannot change the running
// cost: a positive addend below half a unit in the last place of a float leaves it exactly as it was, and
// that half unit is more than cost / 2^25. One more length of margin covers the rounding of the terms
// themselves. Skipping those terms spares most of the exponentials and keeps every sum, and so every
// decision, bit for bit what it was.
//
// The bound is taken for the power of two at or below the cost (a smaller cost only makes it more
// careful), so it depends only on the cost's binary exponent: it is worked out once per kind of term,
// look-ahead step and exponent for the whole fan of headings, and a use is a table read (the sums look it
// up again after every term they add).
class Negligible {
public:
    Negligible(float weight, float scale, float length) {
        beyond_.fill(std::numeric_limits<float>::infinity());
        if (!(weight > 0) || !(length > 0) || !(scale > 0)) return;
        const double slope = double(length) * std::log(2.0);
        const double base = double(length) * (std::log(double(scale) * double(weight)) + 25 * std::log(2.0) + 1);
        // cost >= 2^(biased - 127); none are skipped against a zero, subnormal or non-finite cost.
        for (int biased = 1; biased < 255; ++biased)
            beyond_[size_t(biased)] = float(std::max(base - slope * double(biased - 127), 0.0));
    }
    // Clearances at or beyond this add nothing to `cost` (none are skipped against a negative cost).
    float Beyond(float cost) const {
        const uint32_t biased = FloatBits(cost) >> 23;  // sign and exponent bits
        return biased < beyond_.size() ? beyond_[biased] : std::numeric_limits<float>::infinity();
    }

private:
    std::array<float, 256> beyond_;
};

// One look-ahead step's bounds for each kind of term (the same for every heading).
struct StepBounds {
    Negligible shots, bodies, walls;
};

std::vector<StepBounds> Bounds(const PilotTuning& tuning) {
    std::vector<StepBounds> out;
    for (int k = 1; k <= tuning.lookAheadSteps; ++k) {
        const float t = tuning.lookAheadStep * float(k);
        const float weight = 1 / (1 + 1.5f * t);
        out.push_back({{weight, kShotScale, kShotLength}, {weight, kBodyScale, tuning.bodyComfort},
                       {weight, kWallScale, kWallLength}});
    }
    return out;
}

// One kind of danger as a sum adds it up: what it adds for a clearance, and the clearance at or beyond
// which it is left out of the sum as that stands. Either the terms themselves, of which those too small
// to change the sum are never worked out...
template <class Term>
struct ExactKind {
    Term term;
    const Negligible& negligible;
    float operator()(float clearance) const { return term(clearance); }
    float Beyond(float sum) const { return negligible.Beyond(sum); }
};
// Spelled out for compilers that deduce no aggregate's arguments (the browser build's).
template <class Term>
ExactKind(Term, const Negligible&) -> ExactKind<Term>;

struct ExactTerms {
    float comfort;
    auto Shots(const StepBounds& b) const { return ExactKind{ShotCost, b.shots}; }
    auto Bodies(const StepBounds& b) const {
        return ExactKind{[comfort = comfort](float clearance) { return BodyCost(clearance, comfort); }, b.bodies};
    }
    auto Walls(const StepBounds& b) const { return ExactKind{WallCost, b.walls}; }
};

// ...or the floors under them, each cheap enough to add whatever the sum, and 0 past their reach.
struct FloorKind {
    const PilotTermFloor& floor;
    float operator()(float clearance) const { return floor(clearance); }
    float Beyond(float) const { return floor.reach(); }
};

struct FloorTerms {
    PilotTermFloor shot{kShotOverlap, kShotScale, kShotLength};
    PilotTermFloor body;
    PilotTermFloor wall{kWallOverlap, kWallScale, kWallLength};
    FloorKind Shots(const StepBounds&) const { return {shot}; }
    FloorKind Bodies(const StepBounds&) const { return {body}; }
    FloorKind Walls(const StepBounds&) const { return {wall}; }
};

// The fan of headings and the steps' bounds depend on the tuning alone, which hardly ever changes:
// they are worked out again only when it does, not in every frame (a logarithm per bound, a cosine and
// a sine per heading).
struct Plan {
    int headings = -1, steps = -1;
    float step = 0, comfort = 0;
    std::vector<Vector2> fan;
    std::vector<StepBounds> bounds;
    FloorTerms floors{.body = {kBodyOverlap, kBodyScale, 1}};
};

const Plan& PlanFor(const PilotTuning& tuning) {
    thread_local Plan plan;
    const int headings = std::max(tuning.headings, 1);
    if (plan.headings == headings && plan.steps == tuning.lookAheadSteps && plan.step == tuning.lookAheadStep &&
        plan.comfort == tuning.bodyComfort)
        return plan;
    plan.headings = headings;
    plan.steps = tuning.lookAheadSteps;
    plan.step = tuning.lookAheadStep;
    plan.comfort = tuning.bodyComfort;
    plan.fan.clear();
    for (int i = 0; i < headings; ++i) {
        const float a = 2 * kPi * float(i) / float(headings);
        plan.fan.push_back({std::cos(a), std::sin(a)});
    }
    plan.bounds = Bounds(tuning);
    plan.floors.body = {kBodyOverlap, kBodyScale, tuning.bodyComfort};
    return plan;
}

// A heading's danger as it is summed, and the total at which the heading is given up: every term is
// positive and float addition never decreases a sum, so once `cost + preference` reaches `stopAt` the
// full sum can only end there or above.
struct Running {
    float cost = 0;
    float preference = 0;
    float stopAt = std::numeric_limits<float>::infinity();
    bool Over() const { return cost + preference >= stopAt; }
};

// Adds weight * kind(clearance) to the sum for each of one step's threats whose clearance from p is
// short of what the kind lets count against the sum as it is then, in the threats' order; false once the
// sum is over. For the terms themselves that shrinks as the sum grows (a term too small to change a
// larger sum is skipped), which is what spares most of the far threats' exponentials in a heading's
// first step, begun from zero. Four at a time where the machine has SSE: its square root is exact like
// the scalar one and nothing is fused, so the clearances are the same; the comparison picks out the few
// near ones without a branch for each far one.
template <class Kind>
bool AddNear(const Projected& threats, size_t step, Vector2 p, float shipRadius, float weight, const Kind& kind,
             Running& sum) {
    const size_t from = step * threats.stride;
    const float* x = threats.x.data() + from;
    const float* y = threats.y.data() + from;
    const float* r = threats.radius.data() + from;
    float beyond = kind.Beyond(sum.cost);
    auto add = [&](float clearance) {
        if (clearance >= beyond) return true;
        sum.cost += weight * kind(clearance);
        beyond = kind.Beyond(sum.cost);
        return !sum.Over();
    };
#if defined(__SSE2__)
    const __m128 px = _mm_set1_ps(p.x), py = _mm_set1_ps(p.y), ship = _mm_set1_ps(shipRadius);
    for (size_t i = 0; i < threats.count; i += 4) {
        const __m128 dx = _mm_sub_ps(px, _mm_loadu_ps(x + i)), dy = _mm_sub_ps(py, _mm_loadu_ps(y + i));
        const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
        const __m128 clearance = _mm_sub_ps(_mm_sub_ps(d, _mm_loadu_ps(r + i)), ship);
        // Lanes that are not `clearance >= beyond` (a NaN included), among those that hold a threat.
        unsigned near = ~unsigned(_mm_movemask_ps(_mm_cmpge_ps(clearance, _mm_set1_ps(beyond)))) & 0xFu;
        if (threats.count - i < 4) near &= (1u << (threats.count - i)) - 1;
        if (!near) continue;
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, clearance);
        for (; near; near &= near - 1)
            if (!add(lanes[std::countr_zero(near)])) return false;
    }
#else
    for (size_t i = 0; i < threats.count; ++i) {
        const float dx = p.x - x[i], dy = p.y - y[i];
        if (!add(std::sqrt(dx * dx + dy * dy) - r[i] - shipRadius)) return false;
    }
#endif
    return true;
}

// The danger of a heading, summed step by step, or as much of it as shows that the heading's total
// reaches `stopAt` (what it returns, plus the preference, then reaches it too). With floors for terms it
// is a floor under the danger: float sums and products round monotonically, and a floor left out adds 0
// where the term it stands under adds at least that, so, summed in the same order, it is at every point
// at most the danger's own running sum, and once it reaches `stopAt` so would that.
template <class Terms>
float PathCost(const PilotView& view, const PilotTuning& tuning, const Nearby& nearby,
               const std::vector<StepBounds>& bounds, const Terms& terms, Vector2 heading, float preference = 0,
               float stopAt = std::numeric_limits<float>::infinity()) {
    Running sum{0, preference, stopAt};
    if (sum.Over()) return sum.cost;
    const float speed = view.shipSpeed;
    for (int k = 1; k <= tuning.lookAheadSteps; ++k) {
        const float t = tuning.lookAheadStep * float(k);
        // The near future is surer than the far one, and more urgent.
        const float weight = 1 / (1 + 1.5f * t);
        const Vector2 p = view.ship + heading * (speed * t);
        const StepBounds& bound = bounds[size_t(k - 1)];
        const size_t step = size_t(k - 1);
        if (!AddNear(nearby.shots, step, p, view.shipRadius, weight, terms.Shots(bound), sum)) break;
        if (!AddNear(nearby.bodies, step, p, view.shipRadius, weight, terms.Bodies(bound), sum)) break;
        const auto walls = terms.Walls(bound);
        float beyond = walls.Beyond(sum.cost);
        for (const TurnedWall& w : nearby.walls)
            if (const float clearance = DistanceToWall(p, w) - view.shipRadius; !(clearance >= beyond)) {
                sum.cost += weight * walls(clearance);
                if (sum.Over()) return sum.cost;
                beyond = walls.Beyond(sum.cost);
            }
    }
    return sum.cost;
}

// What the preferences look at that does not depend on the heading (the nearest pickup, the crowd's
// middle), found once for the whole fan.
struct Preferences {
    const Vector2* pickup = nullptr;
    float pickupGap = 0;
    Vector2 crowdSum;
    int crowd = 0;
};

Preferences PreferencesOf(const PilotView& view, const PilotTuning& tuning) {
    Preferences out;
    float best = tuning.pickupReach;
    for (const Vector2& p : view.pickups) {
        const float d = (p - view.ship).magnitude();
        if (d < best) best = d, out.pickup = &p;
    }
    out.pickupGap = best;
    for (const PilotThreat& b : view.bodies)
        if ((b.position - view.ship).magnitude() < kCrowdReach) out.crowdSum += b.position, ++out.crowd;
    return out;
}

float PreferenceCost(const PilotView& view, const PilotTuning& tuning, const Preferences& seen, Vector2 heading) {
    const float horizon = tuning.lookAheadStep * float(tuning.lookAheadSteps);
    const float reach = view.shipSpeed * horizon;
    const Vector2 end = view.ship + heading * reach;
    float cost = 0;

    // Toward the nearest pickup: the share of the gap that the path closes (all of it when the path runs
    // through the pickup, however far past it the look-ahead goes).
    if (const Vector2* pickup = seen.pickup; pickup && seen.pickupGap > 0) {
        const float best = seen.pickupGap;
        const float along = std::clamp(Vector2::Dot(*pickup - view.ship, heading), 0.f, reach);
        const float closest = (*pickup - (view.ship + heading * along)).magnitude();
        cost -= tuning.pickupPull * (best - closest) / best;
    }

    // Near the action: far from the crowd's middle the pilot would only outrun the fight.
    if (seen.crowd > 0) {
        const float d = (end - seen.crowdSum / float(seen.crowd)).magnitude();
        const float over = std::max(0.f, d - tuning.crowdDistance);
        cost += tuning.crowdPull * over * over / 16;
    }
    if (view.hasArena) {
        const float over = std::max(0.f, (end - view.arenaCenter).magnitude() - tuning.arenaRadius);
        cost += tuning.arenaPull * over * over / 16;
    }

    const float previous = view.previousMove.magnitude();
    if (previous > 0) cost += tuning.turnCost * (1 - Vector2::Dot(heading, view.previousMove / previous)) / 2;
    return cost;
}

// Where to shoot so that a bullet meets a target moving at constant velocity (two refinements of the
// flight time are plenty at these speeds).
Vector2 Lead(const PilotView& view, const PilotThreat& target) {
    Vector2 at = target.position;
    for (int i = 0; i < 2; ++i) {
        const float flight = (at - view.ship).magnitude() / std::max(view.bulletSpeed, 1.f);
        at = target.position + target.velocity * flight;
    }
    return at;
}

}  // namespace

Vector2 DecideAim(const PilotView& view) {
    const PilotThreat* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto* list : {&view.bodies, &view.targets})
        for (const PilotThreat& t : *list) {
            const float d = (t.position - view.ship).magnitude() - t.radius;
            if (d < best) best = d, nearest = &t;
        }
    if (!nearest) return {};
    return (Lead(view, *nearest) - view.ship).normalized();
}

namespace {

void Prepare(const PilotView& view, const PilotTuning& tuning, Nearby& nearby) {
    nearby.shots.Fill(view, view.shots, tuning);
    nearby.bodies.Fill(view, view.bodies, tuning);
    nearby.walls.clear();
    for (const PilotWall& w : view.walls) nearby.walls.push_back(Turned(w));
}

// Whether the sums the pilot weighs are sure to be numbers (never NaN): its own position, size and
// speed, the walls, the threats' look-ahead, the tuning of the steps and holding still's preferences.
bool Finite(const PilotView& view, const PilotTuning& tuning, const Nearby& nearby, float stillPreference) {
    auto finite = [](Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    for (const TurnedWall& w : nearby.walls)
        if (!finite(w.center) || !finite(w.half) || !std::isfinite(w.cos) || !std::isfinite(w.sin)) return false;
    return finite(view.ship) && std::isfinite(view.shipRadius) && std::isfinite(view.shipSpeed) &&
           std::isfinite(tuning.lookAheadStep) && tuning.lookAheadStep > 0 && std::isfinite(tuning.bodyComfort) &&
           tuning.bodyComfort > 0 && nearby.shots.finite && nearby.bodies.finite && std::isfinite(stillPreference);
}

// The pilot's lists, kept from frame to frame.
Nearby& Scratch() {
    thread_local Nearby nearby;
    return nearby;
}

}  // namespace

float PilotPathCost(const PilotView& view, const PilotTuning& tuning, Vector2 heading) {
    Nearby& nearby = Scratch();
    Prepare(view, tuning, nearby);
    return PathCost(view, tuning, nearby, PlanFor(tuning).bounds, ExactTerms{tuning.bodyComfort}, heading);
}

float PilotHeadingCost(const PilotView& view, const PilotTuning& tuning, Vector2 heading) {
    return PilotPathCost(view, tuning, heading) + PreferenceCost(view, tuning, PreferencesOf(view, tuning), heading);
}

PilotDecision DecideSteering(const PilotView& view, const PilotTuning& tuning) {
    PilotDecision decision;
    decision.aim = DecideAim(view);
    Nearby& nearby = Scratch();
    Prepare(view, tuning, nearby);
    const Plan& plan = PlanFor(tuning);
    const std::vector<StepBounds>& bounds = plan.bounds;
    const std::vector<Vector2>& fan = plan.fan;
    const int n = plan.headings;
    // Holding still is index -1, the fan 0..n-1: the cheapest wins, the first in that order among equals.
    const Preferences seen = PreferencesOf(view, tuning);
    const ExactTerms exact{tuning.bodyComfort};
    float best = std::numeric_limits<float>::infinity();
    int bestIndex = n;  // none yet
    auto weigh = [&](int i) {
        const Vector2 heading = i < 0 ? Vector2{} : fan[size_t(i)];
        // A heading that cannot come in under the best so far is given up as soon as that shows; one
        // before the best in the order also wins by equalling it, so it is given up only once it is over.
        const float stopAt = i < bestIndex ? std::nextafter(best, std::numeric_limits<float>::infinity()) : best;
        const float preference = PreferenceCost(view, tuning, seen, heading);
        // Most headings lose by far: the floors show it without an exponential, and only the headings
        // they cannot rule out are summed in full.
        if (stopAt < std::numeric_limits<float>::infinity() &&
            PathCost(view, tuning, nearby, bounds, plan.floors, heading, preference, stopAt) + preference >= stopAt)
            return;
        const float cost = PathCost(view, tuning, nearby, bounds, exact, heading, preference, stopAt) + preference;
        if (cost < best || (cost == best && i < bestIndex)) best = cost, bestIndex = i, decision.move = heading;
    };
    // The heading nearest last frame's move goes first: the ship mostly holds its course, so that is
    // usually the best, and with it known early the other headings' sums stop soonest. The order of
    // weighing cannot change which is cheapest while every sum is a number, which finite positions and
    // tuning make sure of; otherwise holding still is weighed first and whatever it costs stands to be
    // beaten, as it always was (a sum that is not a number then keeps the ship still).
    if (!Finite(view, tuning, nearby, PreferenceCost(view, tuning, seen, {}))) {
        best = PathCost(view, tuning, nearby, bounds, exact, {}) + PreferenceCost(view, tuning, seen, {});
        bestIndex = -1;
    }
    int first = -1;
    float nearest = -std::numeric_limits<float>::infinity();
    if (view.previousMove.x != 0 || view.previousMove.y != 0)
        for (int i = 0; i < n; ++i)
            if (const float d = Vector2::Dot(fan[size_t(i)], view.previousMove); d > nearest) nearest = d, first = i;
    if (first >= 0) weigh(first);
    if (bestIndex != -1) weigh(-1);
    for (int i = 0; i < n; ++i)
        if (i != first) weigh(i);
    return decision;
}

// ---------------------------------------------------------------- the system

Autopilot& InstallAutopilot(Engine& engine, ScriptedInputDevice& device, InputDevice* window) {
    Autopilot& pilot = engine.GetSystem<Autopilot>();
    pilot.SetDevice(&device);
    pilot.SetWindowDevice(window);
    return pilot;
}

void Autopilot::BeginFrame(Engine&) {
    if (!window_ || !device_) return;
    // Pumps the window's events; only closing it and the fullscreen key get through to the game.
    InputState scratch;
    window_->Poll(scratch);
    if (scratch.quitRequested) device_->next.quitRequested = true;
    device_->SetKey(KeyCode::F11, scratch.keys[static_cast<int>(KeyCode::F11)]);
}

void Autopilot::EndFrame(Engine&) {
    if (!device_) return;
    ++frame_;
    if (tapHeld_) ReleaseTap();
    device_->next.leftStick = {};
    device_->next.rightStick = {};
    if (CloseAdvertisement()) return;
    if (coinRush_.Frame(*device_)) return;
    if (menu_.Step(*device_, [this](Button& b) { return Tap(b); })) return;
    GameManager* run = GameManager::singleton.get();
    if (!run) return;
    GameObject* ship = run->playerPos.get();
    if (run->gameState == GameState::GAMEOVER)
        AfterGameOver(*run);
    else if (ship && run->gameState == GameState::PLAY)
        Fly(*run, *ship);
    // While the ship is down it glides back on its own; the sticks stay centred.
    ForgetUnseen();
}

void Autopilot::Fly(GameManager& run, GameObject& ship) {
    if (style != PilotStyle::Full) {
        device_->next.leftStick = ScriptedMoveStick(style, engine_.time.time);
        return;
    }
    PilotView& view = Look(run, ship);
    view.previousMove = last_.move;
    last_ = DecideSteering(view, tuning);
    device_->next.leftStick = last_.move;
    // A centred aiming stick keeps the last aim, so with nothing to aim at it is simply let go.
    device_->next.rightStick = last_.aim;
}

Vector2 Autopilot::VelocityOf(GameObject& o, Vector2 position) {
    // A straight bullet flies along its own heading at its own speed, and stays one for life: it needs no
    // track (most of what the pilot sees is these).
    if (auto* straight = o.GetComponent<bulletBehaviour>()) return o.transform.right().xy() * straight->bulletSpeed;
    Track& t = tracks_[&o];
    const bool known = t.object.get() == &o;
    Vector2 velocity;
    if (auto* body = o.GetComponent<Rigidbody2D>(); body && (body->velocity.x != 0 || body->velocity.y != 0)) {
        velocity = body->velocity;
    } else if (known) {
        const float dt = engine_.time.deltaTime;
        velocity = dt > 0 ? (position - t.position) / dt : t.velocity;
    }
    if (!known) t.object.Reset(&o);  // a new track, or a new object where a removed one was
    t.position = position;
    t.velocity = velocity;
    t.seen = frame_;
    return velocity;
}

void Autopilot::ForgetUnseen() {
    for (auto it = tracks_.begin(); it != tracks_.end();)
        it = it->second.seen == frame_ ? std::next(it) : tracks_.erase(it);
}

namespace {

// A fresh view that keeps the storage of last frame's lists: they are refilled every frame.
void Renew(PilotView& view) {
    PilotView fresh;
    auto keep = [](auto& from, auto& to) {
        from.clear();
        to.swap(from);
    };
    keep(view.bodies, fresh.bodies);
    keep(view.shots, fresh.shots);
    keep(view.targets, fresh.targets);
    keep(view.walls, fresh.walls);
    keep(view.pickups, fresh.pickups);
    view = std::move(fresh);
}

}  // namespace

PilotView& Autopilot::Look(GameManager& run, GameObject& ship) {
    PilotView& view = view_;
    Renew(view);
    view.ship = ship.transform.position().xy();
    if (auto* controller = ship.GetComponent<PlayerController>()) view.shipSpeed = controller->moveSpeed;
    if (auto* box = ship.GetComponent<BoxCollider2D>()) view.shipRadius = std::max(box->size.x, box->size.y) * 0.5f;

    auto radiusOf = [](GameObject& o) {
        if (auto* box = o.GetComponent<BoxCollider2D>()) {
            Vector3 s = o.transform.lossyScale();
            return 0.5f * std::max(std::fabs(box->size.x * s.x), std::fabs(box->size.y * s.y));
        }
        const Vector3 s = o.transform.lossyScale();
        const float scale = std::max(std::fabs(s.x), std::fabs(s.y));
        if (auto* circle = o.GetComponent<CircleCollider2D>()) return circle->radius * scale;
        if (auto* polygon = o.GetComponent<PolygonCollider2D>()) {
            float r = 0;
            for (const Vector2& p : polygon->points) r = std::max(r, (p + polygon->offset).magnitude());
            return r * scale;
        }
        return 0.5f;
    };
    auto near = [&](Vector2 p, float reach) { return (p - view.ship).sqrMagnitude() < reach * reach; };

    scene_.Gather(engine_);
    for (const auto* list : {&scene_.enemies, &scene_.bosses})
        for (GameObject* o : *list) {
            const Vector2 p = o->transform.position().xy();
            if (!near(p, kCrowdReach)) continue;
            view.bodies.push_back({p, VelocityOf(*o, p), radiusOf(*o)});
        }
    auto wallOf = [](GameObject& o, const BoxCollider2D& box) {
        const Vector3 s = o.transform.lossyScale();
        return PilotWall{o.transform.position().xy() + box.offset,
                         {0.5f * std::fabs(box.size.x * s.x), 0.5f * std::fabs(box.size.y * s.y)},
                         o.transform.rotationZ()};
    };
    for (GameObject* o : scene_.enemyBullets) {
        // A beam is a long box, not a round shot: keep out of the box itself.
        if (auto* box = o->GetComponent<BoxCollider2D>(); box && std::max(box->size.x, box->size.y) > kBeamLength) {
            if (box->isActiveAndEnabled()) view.walls.push_back(wallOf(*o, *box));
            continue;
        }
        const Vector2 p = o->transform.position().xy();
        if (!near(p, kThreatReach)) continue;
        PilotThreat shot{p, VelocityOf(*o, p), radiusOf(*o)};
        view.shots.push_back(shot);
        if (o->GetComponent<HomingBullet>()) view.targets.push_back(shot);
    }
    for (GameObject* o : scene_.obstacles) {
        auto* box = o->GetComponent<BoxCollider2D>();
        if (box && box->isActiveAndEnabled()) view.walls.push_back(wallOf(*o, *box));
    }
    for (const auto* list : {&scene_.powerUps, &scene_.coins})
        for (GameObject* o : *list) {
            const Vector2 p = o->transform.position().xy();
            if (near(p, tuning.pickupReach)) view.pickups.push_back(p);
        }
    if (run.isBossStage)
        if (GameObject* centre = run.playerSpawnDuringBoss.get()) {
            view.hasArena = true;
            view.arenaCenter = centre->transform.position().xy();
        }
    for (GameObject* o : scene_.playerBullets)
        if (auto* straight = o->GetComponent<bulletBehaviour>()) {
            view.bulletSpeed = straight->bulletSpeed;
            break;
        }
    if (run.isBossStage) AddBossDangers(scene_, view);
    return view;
}

// The end of a run is AutopilotGameOver.cpp.

bool Autopilot::Tap(Button& button) {
    auto* rect = button.GetComponent<RectTransform>();
    Graphic* graphic = button.targetGraphic.get();
    if (!graphic) graphic = button.GetComponent<Graphic>();
    const Canvas* canvas = graphic ? graphic->canvas() : nullptr;
    if (!rect || !canvas) {
        Debug::Log("Autopilot: the \"" + button.gameObject->name + "\" button has no place on a canvas to press");
        return false;
    }
    const Vector2 screen = canvas->CanvasToScreen(rect->scaledRect().center());
    device_->HoldPointer(kPilotPointer, screen);
    tapHeld_ = true;
    // One tap at a time: the release goes out with the next frame, and a press that changed nothing is
    // tried again a little later.
    nextTapAt_ = engine_.time.time + 0.5;
    return true;
}

void Autopilot::ReleaseTap() {
    device_->ReleasePointer(kPilotPointer);
    tapHeld_ = false;
}

}  // namespace af

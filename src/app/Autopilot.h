#pragma once
// The autopilot plays the game through the input a person uses: it looks at the scene after each frame
// (the ship, enemies, bosses, their bullets, walls, pickups) and sets the next frame's gamepad sticks on
// a scripted input device. The left stick flies the ship along the safest of a fan of headings, judged
// by flying each one a little way ahead against the threats' own motion; the right stick aims at the
// nearest threat, leading it. At the game over it waits for the panel's count-up, then presses restart,
// or every third time the menu button, as a thumb would.
//
// Steering is a plain function of what the pilot sees (PilotView -> PilotDecision), so it can be tested
// without a scene; the Autopilot system gathers the view and drives the device.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/MenuPilot.h"
#include "app/PilotScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/math/Vector.h"
#include "app/AutopilotAds.h"
#include "app/ScriptedPilot.h"
#include "app/AutopilotCoinRush.h"

namespace af {

class Button;
class GameManager;

// Something that moves and must not be touched, in world units and units per second.
struct PilotThreat {
    Vector2 position, velocity;
    float radius = 0.5f;
};

// A solid box to keep out of (the boss arena's walls): centre, half size and turn in degrees.
struct PilotWall {
    Vector2 center, half;
    float degrees = 0;
};

struct PilotView {
    Vector2 ship;
    float shipSpeed = 8;
    float shipRadius = 0.6f;
    std::vector<PilotThreat> bodies;  // enemies and bosses: keep clear, and the aim picks among them
    std::vector<PilotThreat> shots;   // enemy bullets: dodge
    std::vector<PilotThreat> targets; // shots worth shooting down (homing bullets); aimed at like bodies
    std::vector<PilotWall> walls;
    std::vector<Vector2> pickups;     // power-ups and coins
    bool hasArena = false;            // a boss fight: stay near the arena's centre
    Vector2 arenaCenter;
    Vector2 previousMove;             // last frame's stick, so the ship does not dither between headings
    float bulletSpeed = 20;           // of the ship's own bullets, for leading the aim
};

struct PilotDecision {
    Vector2 move;  // unit length, or zero to hold still
    Vector2 aim;   // unit length, or zero when there is nothing to aim at
};

// How the pilot weighs what it sees; the defaults are what the game's autoplay uses.
struct PilotTuning {
    int headings = 24;           // evenly spread, plus holding still
    int lookAheadSteps = 8;      // the path is checked this many times...
    float lookAheadStep = 0.1f;  // ...this far apart (seconds)
    float bodyComfort = 1.2f;    // enemies closer than this (beyond touching) start to cost
    float pickupReach = 16;      // pickups farther than this are ignored
    float pickupPull = 6;
    float crowdDistance = 9;     // beyond this from the crowd's middle the pilot drifts back toward it
    float crowdPull = 0.6f;
    float arenaRadius = 7;       // in a boss fight, beyond this from the arena's centre it drifts back
    float arenaPull = 1.5f;
    float turnCost = 0.8f;       // reluctance to reverse its heading
};

PilotDecision DecideSteering(const PilotView& view, const PilotTuning& tuning = {});
// The aim alone: the nearest body or target, led by its velocity for the ship's bullet speed.
Vector2 DecideAim(const PilotView& view);
// The danger of flying `heading` (unit length, or zero to hold still) through the look-ahead: what
// DecideSteering weighs, besides its preferences, for each heading.
float PilotPathCost(const PilotView& view, const PilotTuning& tuning, Vector2 heading);
// All that DecideSteering weighs for a heading: its danger plus the pilot's preferences (pickups, the
// crowd, the arena, not reversing). The cheapest heading is flown, the first of equals in the order
// holding still, then the fan.
float PilotHeadingCost(const PilotView& view, const PilotTuning& tuning, Vector2 heading);

class Autopilot : public EngineSystem {
public:
    explicit Autopilot(Engine& engine) : engine_(engine), menu_(engine) {}

    // The device whose state the pilot sets; it must be the engine's input device.
    void SetDevice(ScriptedInputDevice* device) { device_ = device; }
    // A windowed run also polls the window's own device, so the window keeps answering and closing it
    // (or F11) still works while the pilot holds the controls.
    void SetWindowDevice(InputDevice* window) { window_ = window; }

    PilotTuning tuning;
    // Full: the autopilot's own steering; Idle and Circles: a newcomer's (ScriptedPilot.h).
    PilotStyle style = PilotStyle::Full;
    // After a game over, press on (true), or stop and report finished() (false).
    bool restartAfterGameOver = true;
    // Seconds of game time the game-over panel is left on screen after its count-up before pressing on.
    double restartDelay = 0.5;
    // Every this many game overs the pilot goes back to the menu instead of restarting.
    int menuEvery = 3;
    // A game over that nothing ends within this long (no panel, no button) finishes the pilot; the frame
    // count catches one that game time cannot measure (a time scale left at 0).
    double stuckAfter = 8.0;
    uint64_t stuckFrames = 60 * 120;
    int gameOversSeen() const { return gameOvers_; }
    // Whether the pilot tries the double-score offer (every menuEvery game overs, the second of them).
    bool tryDoubleScore = true;
    // Real seconds the offer's waiting overlay is given before the pilot cancels it (the advertising
    // network answers in real time, however fast the game runs).
    double offerPatienceSeconds = 30;

    bool finished() const { return finished_; }
    const MenuPilot& menuPilot() const { return menu_; }
    RewardsPilot& rewards() { return menu_.rewards; }
    const PilotDecision& lastDecision() const { return last_; }

    void BeginFrame(Engine&) override;
    void EndFrame(Engine&) override;

private:
    struct Track {
        Ref<GameObject> object;
        Vector2 position, velocity;
        uint64_t seen = 0;
    };
    PilotView& Look(GameManager& run, GameObject& ship);  // fills view_
    Vector2 VelocityOf(GameObject& o, Vector2 position);
    void ForgetUnseen();
    void Fly(GameManager& run, GameObject& ship);
    void AfterGameOver(GameManager& run);
    // The second game over of every `menuEvery` asks for the double-score advertisement first; true
    // while that offer is still being seen through.
    bool TryDoubleScoreOffer(GameManager& run);
    // A full-screen advertisement is up: close it once it allows (a rewarded one after its reward); a
    // leaderboard screen is closed at once. True while one is showing; the pilot then does nothing else.
    bool CloseAdvertisement();
    // Presses and, on the next frame, releases a pointer over a button; false if it cannot be reached.
    bool Tap(Button& button);
    void ReleaseTap();

    Engine& engine_;
    MenuPilot menu_;  // the way through the main menu to a run
    ScriptedInputDevice* device_ = nullptr;
    InputDevice* window_ = nullptr;
    std::unordered_map<const GameObject*, Track> tracks_;
    PilotScene scene_;  // this frame's objects, gathered once for Look and its boss-fight pieces
    PilotView view_;    // what Look saw this frame, its lists' storage kept from frame to frame
    uint64_t frame_ = 0;
    PilotDecision last_;
    Ref<GameManager> gameOverRun_;
    double gameOverAt_ = -1;
    uint64_t gameOverFrame_ = 0;
    double countUpEndedAt_ = -1;
    int offerStep_ = 0;
    double offerAskedAt_ = 0;  // real seconds  // of the current game over: 0 not tried, 1 asked, 2 retried, 3 done
    int gameOvers_ = 0;
    double nextTapAt_ = 0;
    bool tapHeld_ = false;
    bool finished_ = false;
    ServiceScreensPilot serviceScreens_;
    CoinRushPilot coinRush_;  // the way through a coin rush visit
};

// Makes the engine's autopilot, driving `device` (which the caller installs as the input device).
Autopilot& InstallAutopilot(Engine& engine, ScriptedInputDevice& device, InputDevice* window = nullptr);

}  // namespace af

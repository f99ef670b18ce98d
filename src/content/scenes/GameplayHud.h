#pragma once
// The gameplay scene's HUD and game-over panel as widgets on one 1920x1080 canvas, with the HUD holder
// (UIManager) pointing at them. The builder only lays them out; the scene wires the controls to the run.
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "run/UIManager.h"

namespace af {

class Engine;

struct GameplayHud {
    GameObject* canvas = nullptr;
    UIManager* ui = nullptr;  // on the canvas object, every reference set

    Text* hpUI = nullptr;               // lives: the number followed by "x"
    GameObject* superPower = nullptr;   // super power group: charge bar and button, hidden until owned
    Button* superPowerButton = nullptr;
    GameObject* pressSpace = nullptr;   // "ready" prompt, inside the super power group
    GameObject* boostUI = nullptr;      // timed-boost icons: 0 damage, 1 speed, 2 fire rate, 3 score
    Text* qualityNotice = nullptr;      // "GRAPHICS: HIGH" for a moment after a digit key, hidden

    Button* pauseButton = nullptr;
    Button* resumeButton = nullptr;     // on the pause panel
    Button* quitButton = nullptr;       // on the pause panel: back to the menu

    GameObject* deadScreen = nullptr;   // the game-over panel
    Button* restartButton = nullptr;
    Button* menuButton = nullptr;
    Button* doubleScoreButton = nullptr;  // its object is the HUD holder's playWithAdsButton
    Button* retryAdButton = nullptr;      // on the advertisement overlay's failed state
    Button* closeAdButton = nullptr;      // closes the failed overlay
    Button* cancelAdButton = nullptr;     // gives up the waiting overlay

    Joystick* joystickMove = nullptr;
    CanvasGroup* joystickMoveGroup = nullptr;
    Joystick* joystickRotate = nullptr;
    CanvasGroup* joystickRotateGroup = nullptr;
};

// The ship's two sticks at the bottom corners of a canvas, each in a panel group that fades it: move on
// the left (a pad's left stick feeds it while no finger holds it), aim on the right (the right stick).
// Both sit in one group that shows them while touch is in use (TouchSticks).
struct ShipSticks {
    Joystick* move = nullptr;
    CanvasGroup* moveGroup = nullptr;
    Joystick* aim = nullptr;
    CanvasGroup* aimGroup = nullptr;
};
ShipSticks BuildShipSticks(GameObject* canvas);

// Builds the canvas and every widget in its starting state: run labels shown; banner, checkpoint
// notice, boss panel, boosts, super power, pause panel, game-over panel and advertisement overlay hidden.
GameplayHud BuildGameplayHud(Engine& engine);

}  // namespace af

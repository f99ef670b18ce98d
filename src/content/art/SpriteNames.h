#pragma once
// The name of every generated sprite: the one list that the art library produces and that the
// rest of the game looks sprites up by. Names are stable strings ("family/what"), so saved scene
// data or logs stay readable.
#include <array>
#include <string_view>
#include <vector>

namespace af::sprites {

inline constexpr int kSkinCount = 6;
inline constexpr int kTurretStages = 3;  // turret pictures 1..3 of a skin (1, 2 and 3 guns)
inline constexpr int kEnemyKinds = 5;    // wave enemies 0..4; the mini-boss is separate
inline constexpr int kGalaxyMaps = 4;
inline constexpr int kPlanetsPerMap = 5;
inline constexpr int kExplosionFrames = 8;

// Plain white square for tinted rectangles (bars, borders, fades) and a soft round dot.
inline constexpr std::string_view kPixel = "pixel";
inline constexpr std::string_view kSoftParticle = "fx/soft";
// Seamless 512x512 starfield tile, drawn bright so a dark tint still shows it, and the seamless
// 256x256 soft nebula (clear between its clouds) laid over it on a much larger scale.
inline constexpr std::string_view kBackdrop = "backdrop";
inline constexpr std::string_view kNebula = "backdrop/nebula";

// Player ship: one body and three turret pictures per skin, all pointing up; the turret pictures
// share the body's centre as pivot and are drawn to be stacked (child 1, 2, 3 of the turret).
inline constexpr std::array<std::string_view, kSkinCount> kShipBody = {
    "ship/0/body", "ship/1/body", "ship/2/body", "ship/3/body", "ship/4/body", "ship/5/body"};
inline constexpr std::array<std::array<std::string_view, kTurretStages>, kSkinCount> kShipTurret = {{
    {"ship/0/turret1", "ship/0/turret2", "ship/0/turret3"},
    {"ship/1/turret1", "ship/1/turret2", "ship/1/turret3"},
    {"ship/2/turret1", "ship/2/turret2", "ship/2/turret3"},
    {"ship/3/turret1", "ship/3/turret2", "ship/3/turret3"},
    {"ship/4/turret1", "ship/4/turret2", "ship/4/turret3"},
    {"ship/5/turret1", "ship/5/turret2", "ship/5/turret3"},
}};
// The turret's always-shown hub (child 0), the same for every skin.
inline constexpr std::string_view kTurretBase = "ship/turret_base";

// Wave enemies: 0 dart (red), 1 saucer (orange), 2 crab (green), 3 shard (blue), 4 brute (yellow).
inline constexpr std::array<std::string_view, kEnemyKinds> kEnemy = {"enemy/0", "enemy/1", "enemy/2", "enemy/3",
                                                                      "enemy/4"};
inline constexpr std::string_view kMiniBoss = "enemy/miniboss";

// Bosses are drawn in white and greys: the game tints them with the boss colour.
inline constexpr std::string_view kShipBoss = "boss/ship/body";
inline constexpr std::string_view kShipBossShotPoint = "boss/ship/shotpoint";
inline constexpr std::string_view kDemonBoss = "boss/demon/body";
inline constexpr std::string_view kDemonEye = "boss/demon/eye";
inline constexpr std::string_view kDemonShotPoint = "boss/demon/shotpoint";

// Projectiles, pointing up.
inline constexpr std::string_view kPlayerBullet = "shot/player_bullet";
inline constexpr std::string_view kExplosiveBullet = "shot/explosive_bullet";
inline constexpr std::string_view kEnemyBullet = "shot/enemy_bullet";
inline constexpr std::string_view kHomingBullet = "shot/homing_bullet";
inline constexpr std::string_view kPlayerMissile = "shot/player_missile";
inline constexpr std::string_view kEnemyMissile = "shot/enemy_missile";

// Beams: short segments that stay the same along their length, so they can be stretched.
// Horizontal ones run along x, vertical ones and the eye laser along y.
inline constexpr std::string_view kLaserHorizontal = "laser/horizontal";
inline constexpr std::string_view kLaserVertical = "laser/vertical";
inline constexpr std::string_view kEyeLaser = "laser/eye";
inline constexpr std::string_view kEyeLaserFlare = "laser/eye_flare";
inline constexpr std::string_view kLaserWarningHorizontal = "laser/warning_h";
inline constexpr std::string_view kLaserWarningVertical = "laser/warning_v";

// Effects. Spark, ring and soft particle are white for tinting; explosion frames are in colour.
inline constexpr std::array<std::string_view, kExplosionFrames> kExplosion = {
    "fx/explosion/0", "fx/explosion/1", "fx/explosion/2", "fx/explosion/3",
    "fx/explosion/4", "fx/explosion/5", "fx/explosion/6", "fx/explosion/7"};
inline constexpr std::string_view kShockRing = "fx/ring";
inline constexpr std::string_view kSpark = "fx/spark";
inline constexpr std::string_view kFlash = "fx/flash";
inline constexpr std::string_view kSuperBlast = "fx/super_blast";
inline constexpr std::string_view kHitFlash = "fx/hit";

// Pickups in the world.
inline constexpr std::string_view kCoin = "pickup/coin";
inline constexpr std::string_view kPowerUpGunStage = "pickup/gun_stage";
inline constexpr std::string_view kPowerUpSpeed = "pickup/speed";
inline constexpr std::string_view kPowerUpDamage = "pickup/damage";
inline constexpr std::string_view kPowerUpFireRate = "pickup/fire_rate";
inline constexpr std::string_view kPowerUpScore = "pickup/score";

// Obstacles of the gameplay scene.
inline constexpr std::array<std::string_view, 3> kAsteroid = {"obstacle/asteroid0", "obstacle/asteroid1",
                                                              "obstacle/asteroid2"};

// Level map: planets per galaxy map, the locked look, and one background per map.
inline constexpr std::array<std::array<std::string_view, kPlanetsPerMap>, kGalaxyMaps> kPlanet = {{
    {"planet/0/0", "planet/0/1", "planet/0/2", "planet/0/3", "planet/0/4"},
    {"planet/1/0", "planet/1/1", "planet/1/2", "planet/1/3", "planet/1/4"},
    {"planet/2/0", "planet/2/1", "planet/2/2", "planet/2/3", "planet/2/4"},
    {"planet/3/0", "planet/3/1", "planet/3/2", "planet/3/3", "planet/3/4"},
}};
inline constexpr std::string_view kPlanetLocked = "planet/locked";
inline constexpr std::array<std::string_view, kGalaxyMaps> kGalaxyBackground = {"galaxy/0", "galaxy/1", "galaxy/2",
                                                                               "galaxy/3"};

// HUD and menu icons (128 px unless noted).
inline constexpr std::string_view kIconHeart = "ui/heart";
inline constexpr std::string_view kIconPause = "ui/pause";
inline constexpr std::string_view kIconPlay = "ui/play";
inline constexpr std::string_view kIconClose = "ui/close";
inline constexpr std::string_view kIconBack = "ui/back";
inline constexpr std::string_view kIconSettings = "ui/settings";
inline constexpr std::string_view kIconShop = "ui/shop";
inline constexpr std::string_view kIconCoinBag = "ui/coin_bag";
inline constexpr std::string_view kIconLock = "ui/lock";
inline constexpr std::string_view kIconStar = "ui/star";
inline constexpr std::string_view kIconCheck = "ui/check";
inline constexpr std::string_view kIconTrophy = "ui/trophy";
inline constexpr std::string_view kIconChat = "ui/chat";
inline constexpr std::string_view kIconVideo = "ui/video";
inline constexpr std::string_view kIconFeedback = "ui/feedback";
inline constexpr std::string_view kIconCoin = "ui/coin";  // 64 px HUD coin
inline constexpr std::string_view kIconSuperPower = "ui/super_power";
inline constexpr std::string_view kBoostSpeed = "ui/boost/speed";
inline constexpr std::string_view kBoostDamage = "ui/boost/damage";
inline constexpr std::string_view kBoostFireRate = "ui/boost/fire_rate";
inline constexpr std::string_view kBoostScore = "ui/boost/score";

// Shop catalogue icons (128 px): one per upgrade and ability.
inline constexpr std::string_view kShopAttackDamage = "shop/attack_damage";
inline constexpr std::string_view kShopSuperPowerCharge = "shop/super_power_charge";
inline constexpr std::string_view kShopExplosiveRate = "shop/explosive_rate";
inline constexpr std::string_view kShopExplosiveRadius = "shop/explosive_radius";
inline constexpr std::string_view kShopMissileRate = "shop/missile_rate";
inline constexpr std::string_view kShopSuperPower = "shop/super_power";
inline constexpr std::string_view kShopExplosiveBullet = "shop/explosive_bullet";
inline constexpr std::string_view kShopMissile = "shop/missile";
inline constexpr std::string_view kShopExplosiveMissile = "shop/explosive_missile";
inline constexpr std::array<std::string_view, 9> kShopIcons = {
    kShopAttackDamage, kShopSuperPowerCharge, kShopExplosiveRate, kShopExplosiveRadius, kShopMissileRate,
    kShopSuperPower,   kShopExplosiveBullet,  kShopMissile,       kShopExplosiveMissile};

// Stretchable frames (see kNineSlices for their borders).
inline constexpr std::string_view kButtonCyan = "ui/button/cyan";
inline constexpr std::string_view kButtonMagenta = "ui/button/magenta";
inline constexpr std::string_view kButtonGold = "ui/button/gold";
inline constexpr std::string_view kButtonGreen = "ui/button/green";
inline constexpr std::string_view kButtonDisabled = "ui/button/disabled";
inline constexpr std::string_view kPanel = "ui/panel";
inline constexpr std::string_view kBossBarFrame = "ui/bar/boss_frame";
inline constexpr std::string_view kSkillBarFrame = "ui/bar/skill_frame";
inline constexpr std::string_view kBarFill = "ui/bar/fill";  // white, tinted and filled by the game
inline constexpr std::string_view kJoystickBase = "ui/joystick/base";
inline constexpr std::string_view kJoystickKnob = "ui/joystick/knob";

// Borders in pixels of the sprites meant to be drawn as nine pieces: corners stay, edges stretch
// one way, the middle both. `cornerRadius` is the rounding of the drawn outline.
struct NineSlice {
    std::string_view name;
    int left, top, right, bottom;
    int cornerRadius;
};
inline constexpr std::array<NineSlice, 9> kNineSlices = {{
    {kButtonCyan, 44, 44, 44, 44, 28},
    {kButtonMagenta, 44, 44, 44, 44, 28},
    {kButtonGold, 44, 44, 44, 44, 28},
    {kButtonGreen, 44, 44, 44, 44, 28},
    {kButtonDisabled, 44, 44, 44, 44, 28},
    {kPanel, 52, 52, 52, 52, 32},
    {kBossBarFrame, 30, 24, 30, 24, 14},
    {kSkillBarFrame, 26, 22, 26, 22, 12},
    {kBarFill, 14, 0, 14, 0, 10},
}};

// Every name above, once.
inline std::vector<std::string_view> AllNames() {
    std::vector<std::string_view> all = {
        kPixel, kSoftParticle, kBackdrop, kNebula, kTurretBase, kMiniBoss, kShipBoss, kShipBossShotPoint, kDemonBoss,
        kDemonEye, kDemonShotPoint, kPlayerBullet, kExplosiveBullet, kEnemyBullet, kHomingBullet, kPlayerMissile,
        kEnemyMissile, kLaserHorizontal, kLaserVertical, kEyeLaser, kEyeLaserFlare, kLaserWarningHorizontal,
        kLaserWarningVertical, kShockRing, kSpark, kFlash, kSuperBlast, kHitFlash, kCoin, kPowerUpGunStage,
        kPowerUpSpeed, kPowerUpDamage, kPowerUpFireRate, kPowerUpScore, kPlanetLocked, kIconHeart, kIconPause,
        kIconPlay, kIconClose, kIconBack, kIconSettings, kIconShop, kIconCoinBag, kIconLock, kIconStar, kIconCheck,
        kIconTrophy, kIconChat, kIconVideo, kIconFeedback, kIconCoin, kIconSuperPower, kBoostSpeed, kBoostDamage,
        kBoostFireRate, kBoostScore, kButtonCyan, kButtonMagenta, kButtonGold, kButtonGreen, kButtonDisabled,
        kPanel, kBossBarFrame, kSkillBarFrame, kBarFill, kJoystickBase, kJoystickKnob};
    for (int s = 0; s < kSkinCount; ++s) {
        all.push_back(kShipBody[std::size_t(s)]);
        for (std::string_view t : kShipTurret[std::size_t(s)]) all.push_back(t);
    }
    for (std::string_view n : kEnemy) all.push_back(n);
    for (std::string_view n : kExplosion) all.push_back(n);
    for (std::string_view n : kAsteroid) all.push_back(n);
    for (const auto& map : kPlanet) {
        for (std::string_view n : map) all.push_back(n);
    }
    for (std::string_view n : kGalaxyBackground) all.push_back(n);
    for (std::string_view n : kShopIcons) all.push_back(n);
    return all;
}

}  // namespace af::sprites

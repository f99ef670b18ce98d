#pragma once
// The HUD holder: a reference to every label, image, effect and panel of the gameplay scene's HUD and
// game-over panel. The components that write a HUD element reach it through UIManager::instance.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace af {

class UIManager : public Component {
public:
    static Ref<UIManager> instance;

    Ref<Text> scoreUI;
    Ref<Text> scoreMultiplerUI;
    Ref<Text> hi_ScoreUI;
    Ref<GameObject> checkpoint;
    Ref<Text> levelUIText;
    Ref<GameObject> levelUINumber;
    Ref<ParticleSystem> levelIncreaseEffect;
    Ref<GameObject> bossUI;
    Ref<Image> bossHPBar;
    Ref<Text> bossNameUI;
    Ref<Text> in_Game_MoneyUI;
    Ref<Text> totalMoney;
    Ref<Image> skillBar;
    Ref<Image> playerIcon;
    Ref<GameObject> scoreAdsMultiplierGO;
    Ref<Text> scoreBonus;
    Ref<Text> currentScoreUI;
    Ref<Text> killBonus;
    Ref<Text> coinBonus;
    Ref<GameObject> playWithAdsButton;
    Ref<GameObject> pauseRoot;
    Ref<GameObject> loadingAdRoot;
    Ref<GameObject> loadingAd;
    Ref<GameObject> failToLoad;

    void Awake() override;
    // Graphics quality preset for a control in the scene.
    void SetQuality(int index);
};

}  // namespace af

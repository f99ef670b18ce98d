#pragma once
// The main menu: its four screens (main menu, shop, settings, level select) sliding in and out, the
// lifetime statistics, the graphics, sound and window settings, the tutorial pages, the outside links,
// the level map's operations (the dialog, playing a level, the new-map reveal) and the two reward flows
// (a coin rush visit or double score for a stage, each after a rewarded advertisement; MenuRewardFlows.cpp).
//
// Screens are placed by their transform position: the main menu rests at (0, 0, 0); the shop waits at
// (100, 0, 0), the settings at (-100, 0, 0) and the level select at (0, -50, 0), 100 across and 50 up
// being one screen (see RectTransform::transformUnits).
#include <optional>
#include <string>
#include <vector>

#include "menu/AdTypes.h"
#include "menu/TransitionAction.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace af {

class GalaxyScript;
class ShipShowcase;

// Where the menu's three outside links go (settings of the game, read from its data).
struct MenuLinks {
    std::string chatInvite, video, feedbackForm;
};

class MainCanvasScript : public Component {
public:
    AdTypes _currentAdType = AdTypes::GetMoney;
    static Ref<MainCanvasScript> instance;

    Ref<GameObject> mainMenuGO, shopMenuGO, settingsMenuGO, levelSelectGO;
    // Share of the remaining distance a sliding screen covers each frame (clamped to 0..1 where used).
    float lerpSpeed = 0.25f;
    TransitionAction targetAction = TransitionAction::DoNothing;
    Ref<Animator> fadeAnimator;
    Ref<GameObject> levelSelectionModal;
    std::vector<PrefabRef> mapTemplates;  // one galaxy map per map id
    Ref<GameObject> currentMap;
    Ref<GameObject> unlockNewMapTextAnim;
    Ref<Text> selectedLevelNumberText;
    Ref<Button> playSelectedLevelWithAdsButton;
    int selectedLevel = 0;
    Ref<Text> hiScoreText, enemyKillsText, bossKillsText, maxStageText, maxCheckpointText, totalGameplayText;
    // The ship on show, dressed again each time the menu comes back (the shop may have changed the skin).
    Ref<ShipShowcase> shipShowcase;
    std::vector<Ref<GameObject>> pageGOs;
    int currentTutorialPage = 0;
    Ref<PostProcessVolume> volume;
    BloomSettings* bloom = nullptr;  // inside `volume`, fetched on the first frame
    LensDistortionSettings* lensDistortion = nullptr;
    MenuLinks links;
    // The reward flows' overlay: the whole of it, its waiting state and its failed state (with the retry).
    Ref<GameObject> loadingAdRoot, loadingAd, failToLoad;

    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- screens
    void BackToMenu();
    void OpenShopMenu();
    void OpenSettingsMenu();
    void OpenLevelSelectMenu();

    // ---- settings
    void SetGraphicSetting(int qualityLevel);
    // The player's sound levels (0..1, stored and applied at once) and full screen.
    void SetMusicVolume(float level);
    void SetEffectsVolume(float level);
    void SetFullScreen(bool fullScreen);
    void ChangeTutorialPage(bool goNext);
    void GoToDiscord();
    void GoToYoutube();
    void GoToFeedback();
    void OnButtonShowLeaderboard();

    // ---- level map
    void ShowLevelSelectionModal(int level);
    void HideLevelSelectionModal();
    void PlayLevel();

    // ---- reward flows
    void WatchAdsGetMoney();
    void PlayLevelWithAds();
    void RetryWatchingAdsButton();
    // The overlay's way out: while waiting it gives up on an advertisement that has not loaded yet (a
    // network that never answers would otherwise hold the player there); when failed it closes.
    void CancelWatchingAdsButton();
    void WatchAdsGetDoubleScore();
    void ShowGetMoneyLoadingAd();
    void ShowDoubleScoreLoadingAd();
    void RetryWatchAdsGetMoney();
    void RetryDoubleScoreAd();
    void FinishedWatchAdsGetMoney();
    void GetMoneyAdFailedToLoad();
    void GetCoinsRewardedAdClosed();
    void FinishedWatchAdsDoubleScore();
    void DoubleScoreAdFailedToLoad();
    void DoubleScoreRewardedAdClosed();
    // The reward this menu granted, if any. After one the menu is on its way out and grants no other.
    std::optional<AdTypes> grantedReward() const { return grantedReward_; }
    // Counted for the run summary: flows started on this menu (each retry is one) and failures met.
    struct RewardFlowCounts {
        int started = 0, failed = 0;
    };
    const RewardFlowCounts& rewardFlowCounts() const { return rewardFlowCounts_; }

    void PlayGame();
    void PlayButtonSound();
    void PlayPurchaseSound();
#if ASTROFRAY_DEV_BUILD
    void GetCoinTesting();
#endif

    // The running reveal, so a second start (F pressed again) replaces it rather than doubling it.
    bool isRevealing() const;
    GalaxyScript* galaxy() const;

    // Seconds the play-level sequence waits after the fade before the loading scene opens.
    static constexpr double kPlayLevelFade = 1.5;
    // Seconds the coin-rush sequence waits after the fade before the coin rush area opens.
    static constexpr double kCoinRushFade = 1.5;

private:
    void CloneMap();
    void FillStatistics();
    void Transition();
    void StartReveal();
    void FocusOnLastPlayable(GalaxyScript& map);
    Routine NewMapReveal();
    Routine PlayLevelSequence();
    void ShowLoadingAd();
    void SubscribeGetMoneyHandlers();
    void UnsubscribeGetMoneyHandlers();
    void SubscribeDoubleScoreHandlers();
    void UnsubscribeDoubleScoreHandlers();
    void ShowAdFailed();
    void HideLoadingAd();
    Routine CoinRushFadeOut();

    RoutineHandle reveal_;
    std::optional<AdTypes> grantedReward_;
    RewardFlowCounts rewardFlowCounts_;
};

}  // namespace af

#pragma once
// UI: the interface of a level scene, and its notification screen.
//
// The HUD (UI.cpp): lives label and bar, damage flash and low-health warning, the two crystal
// totals following the purse, the shield control (a double tap) with its countdown ring and
// effect image, the 2x countdown ring, the frame-rate label and the upgrade hint.
// The windows (UIWindows.cpp): pause menu, death board with one advertised continue per scene,
// result window with stars and advert rewards, the loading view, and the exits out of the level.
// The banners (UINotifications.cpp): the timed notification banner and the achievement banner.
//
// Every widget comes from the scene (assets/prefabs/ui/LevelUI.json). Slides move a widget's
// anchored position, so a window and the markers it slides between share a parent and anchors:
// then a marker's anchored position is the window's place on screen at any aspect ratio.
//
// Timing: countdowns, the flash and both banners run in game time and freeze while paused; the
// windows slide in real time, so they work in a paused game.
//
// Keys (a gamepad's A, B/Start and d-pad arrive as Return, Escape and arrows): Escape pauses a
// run and goes back from the pause menu; Return presses the open window's default button (resume,
// continue or restart, next); arrows, WASD or the stick move between the window's buttons.
//
// Stable object paths below the UI object, for scripted input and the autoplay bot:
//   HUD/PauseButton, HUD/Shield/Control (two clicks raise the shield and press the button HUD/Shield,
//   which the tutorial's shield step waits for), HUD/Upgrade/UpgradeButton,
//   Pause/Resume, Pause/Restart, Pause/Exit, Death/Continue (inactive once used), Death/Restart,
//   Result/Next, Result/Restart, Result/Menu, Result/Add100Crystals, Result/AddECrystal, Advert/Close.
#include "engine/anim/Tween.h"
#include "engine/core/Action.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/Adverts.h"
#include "game/level/LevelUI.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/common/DailyQuestItem.h"

namespace rs {

class Text;
class Slider;
class Image;
class Button;
class ClipPlayer;
class AudioSource;
class AnimationEventListener;
class DoubleClickController;
class HeroDestroyer;
class PlayerData;
class Level;
class SoundList;

class UI : public LevelUI {
    RS_COMPONENT(UI)
public:
    static constexpr float SHIELD_WAIT_TIME = 0.1f;
    // Seconds of the window slides and of the pause that follows a slide-in.
    static constexpr float SLIDE_SECONDS = 0.3f;
    static constexpr float STOP_DELAY = 0.31f;
    static constexpr float HIDE_MENU_SECONDS = 0.2f;
    static constexpr float BANNER_SLIDE_SECONDS = 0.5f;
    static constexpr float ACHIEVE_STAY_SECONDS = 2.0f;
    static constexpr float STARS_DELAY = 0.4f;
    static constexpr float TICK_WAIT = 0.075f;
    static constexpr float FLASH_STEP_WAIT = 0.005f;
    // The death board without its continue: how much shorter it gets, and what it says.
    static constexpr float LOOSE_BOARD_SHRINK = 240;
    static constexpr const char* NO_CONTINUE_TEXT = "No continue left: try again!";

    static void Reflect(TypeBuilder<UI>& t);

    // ---- LevelUI (the level controller's side) ----
    void SetHeroDestroyer(HeroDestroyer& heroDestroyer) override;
    void SetUpdateDataUsualCrystal(PlayerData& data) override;
    void SetShieldModeEvent(std::function<int()> action, float shieldActiveTime) override;
    void ShowFps(bool value) override;
    void ShowShieldTime(float seconds) override;
    void ShowShieldEffect(float seconds) override;
    void Show2XTime(int seconds) override;
    void ShowUpgradeAbility() override;
    void AddActionExit(std::function<void()> action) override;
    void ShowFinalWindow(const LevelData& data) override;
    void ShowLoadView() override;
    void ShowNotification(const std::string& text, float time) override;
    std::string OpenWindow() const override;

    // ---- HUD ----
    void PlayLowHealthAnimation();
    void StopLowHealthAnimation();
    // ---- windows ----
    void FinishContiune();
    void FinishRestart();
    void Exit();
    // ---- banners ----
    void ShowAchieveNotification(const std::string& text, int countCrystals);

    // ---- what tests and the bot may read ----
    bool ContinueOffered() const;  // the death board is up with its continue button
    bool Paused() const { return _paused; }
    bool NotificationOut() const { return _inProcess; }
    bool AchieveOut() const { return _achieveInProcess; }
    float ShieldFill() const { return _shieldImageFillCoeficient; }
    float X2Fill() const { return _2xImageFillCoeficient; }
    bool ShieldCountdownShowing() const { return _shieldUIIsShowing; }
    bool X2CountdownShowing() const { return _2xUIIsShowing; }
    bool FlashRunning() const { return _playDamageAniamtion; }
    bool ShieldEffectInUse() const { return _shieldEffectInUse; }
    InterstitialAd* ContinueAdvert() const { return _add.get(); }
    InterstitialAd* RewardAdvert() const { return _adRevard.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // UI.cpp
    void CheckScene() const;
    void StartUp();
    void PlayDamageAnimation();
    Routine DamageStep();
    Routine ShieldTick();
    Routine X2Tick();
    Routine ShieldEffectTimer(float seconds);
    void OnShieldDoubleClick();
    void UpdateFps();
    void PlaySound(std::string rs::SoundList::*slot);
    // UIWindows.cpp
    void InitMenu();
    void InitLooseBoard();
    void WireButtonsOnce();
    void Pause();
    void CompactLooseBoard();
    void HideMenu();
    void OnDie(int electroCrystals);
    void Replay();
    void Contiune();
    void ContinueHandOff();
    void UpdateDailyQuestValues();
    void UpdateCrystalsCount(int count);
    void UpdateECrystalsCount(int count);
    void RewardAdvert(bool electro);
    Routine ShowStars(int count);
    void Show(GameObject& window, bool stop);
    void Animate(GameObject& window, glm::vec3 position, bool hide, bool stopGame);
    void StopGameLater();
    void CancelStop();
    void SetTimeScale(float scale);
    void MuteRunSounds(bool mute);
    void HandleKeys();
    std::vector<Button*> WindowButtons() const;
    void Navigate();
    void ShowFocus();
    // UINotifications.cpp
    Routine NotificationHide(float time);
    Routine AchieveHide();

    // Fields, in the order of the scene's field table.
    Ref<Text> _textLifes;
    Ref<Slider> _lifesSlider;
    Ref<DoubleClickController> _shieldMode;
    Ref<Text> _textCountUsualCrystals;
    Ref<Text> _textCountElectricCrystal;
    Ref<Image> _damageEffect;
    Ref<ClipPlayer> _lowHealthAnimation;
    Ref<GameObject> _menuBoard;
    Ref<Button> _menuButton;
    Ref<GameObject> _startPosition;
    Ref<GameObject> _finishPosition;
    Ref<Button> _menuContinue, _menuReplay, _exit;
    Ref<Button> _add100Crystals, _addECrystal;
    Ref<GameObject> _loadWindow;
    Ref<GameObject> _backgroundLock;
    Ref<DailyQuestItem> _dailyQuestItem;
    std::vector<Ref<GameObject>> _listMenuQuestsNumbers;
    Ref<GameObject> _looseBoard;
    Ref<Text> _looseSubtitle;  // the board's question; optional
    bool _looseBoardCompact = false;
    Ref<Button> _looseReplay;
    Ref<GameObject> _panel;
    Ref<Button> _contiuneRevard;
    Ref<Text> _crystalCount;
    Ref<GameObject> _bachGround;
    Ref<GameObject> _upgradeAbility;
    Ref<Button> _upgradeButton;
    glm::vec3 _startPositionLooseBoard{0};
    bool _canReward = true;
    bool _canRewardOnce = true;
    Ref<Image> _shieldImage;
    Ref<GameObject> _shieldBackground;
    Ref<Text> _shieldTimeText;
    Ref<Text> _fpsValue;
    float _shieldImageFillCoeficient = 0;
    float _shieldFillingDelta = 0;
    bool _shieldAnimatinIsPlaying = false;
    bool _shieldUIIsShowing = false;
    Ref<Image> _shieldPart;
    Ref<ClipPlayer> _shieldPartsAnimation;
    Ref<Image> _2xImage;
    Ref<GameObject> _2xBackground;
    float _2xImageFillCoeficient = 0, _2xFillingDelta = 0;
    bool _2xAnimatinIsPlaying = false, _2xUIIsShowing = false;
    Ref<Text> _notificationText;
    Ref<GameObject> _notifiWindow;
    glm::vec3 _notificationStartPosition{0};
    Ref<GameObject> _finishAniamtionPosition;
    Ref<AudioSource> _notificationSource;
    Ref<Text> _achieveText;
    Ref<GameObject> _achieveWindow;
    glm::vec3 _achieveStartPositon{0};
    Ref<GameObject> _finishAchievePosition;
    Ref<Text> _achievePriceText;
    Ref<GameObject> _finalScreen;
    Ref<Text> _catchedCrystals, _catchedUCrystals, _killedEnemies, _remaningLifes;
    Ref<GameObject> _firstStar, _secondStar, _thirdStar;
    Ref<GameObject> _finishReplayButton, _finishMenuButton;
    Ref<GameObject> _finishContiuneButton;
    Ref<Text> _headerFinishText;
    std::vector<Ref<AnimationEventListener>> _listenersStars;
    bool _contiuneExit = false;
    bool _inProcess = false, _achieveInProcess = false;
    std::vector<std::function<void()>> _exitAction;
    std::unique_ptr<InterstitialAd> _add;
    std::string _addId;  // empty: the level unit of the advert settings
    bool _adIsClosed = false;
    std::unique_ptr<InterstitialAd> _adRevard;
    Ref<HeroDestroyer> _heroDestroyer;
    PlayerData* _playerData = nullptr;
    bool _damageAnimationIsPlayed = false;
    bool _playDamageAniamtion = false;
    bool _valueToUp = false;
    float _transparentValue = 0;
    int fps = 0;
    bool _showFps = true;
    float _seconds = 0;
    float _2xSeconds = 0;
    bool _shieldEffectInUse = false;
    RoutineId _shieldEffectTimer = 0;

    // Book-keeping of this implementation.
    std::function<int()> _shieldAction;
    float _shieldActiveTime = 0;
    bool _shieldHandlerInstalled = false;
    bool _buttonsWired = false;
    bool _starListenersWired = false;
    bool _paused = false;
    bool _loading = false;
    bool _upgradeWired = false;
    bool _resultCountersArmed = false;
    bool _navHeld = false;       // the stick or an arrow is still held since the last move
    bool _keyboardFocus = false;  // keys or a gamepad moved the selection: show where it is
    TweenHandle _stopTween;  // the pending pause after a slide-in
    TweenHandle _menuHide;  // the pause menu's hide after its slide-out
    // Purse subscriptions, removed when the scene goes (the player record outlives it).
    PlayerData* _totalsSource = nullptr;
    ActionToken _usualTotalToken = 0, _electroTotalToken = 0;
    PlayerData* _resultSource = nullptr;
    ActionToken _resultUsualToken = 0, _resultElectroToken = 0;
    PlayerData* _achieveSource = nullptr;
    ActionToken _achieveToken = 0;
};

// The scene's unit of the interstitial, or the level unit of the advert settings.
std::string LevelAdvertUnit(const std::string& addId);
// "4.9", "4.0": seconds left rounded to one decimal, never below zero.
std::string CountdownText(float seconds);
// The first count of a countdown: default number format ("5", "4.5").
std::string DefaultNumberText(float seconds);

}  // namespace rs

#pragma once
// The menu's first screen: play, the hero shop, reset, information, the mode control, settings,
// the crystal totals (the ordinary one counts in steps with a coin sound), a free-crystals advert
// at most once every two minutes, the notification banner, an on-screen log and a developer panel.
// The menu controller adds its own handlers to play, upgrade and reset and feeds the totals.
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/Adverts.h"
#include "engine/services/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/level/INotifible.h"
#include "game/level/SoundList.h"

#include <functional>
#include <memory>
#include <string>

namespace rs {

class BuyUI;

class StartUI : public INotifible {
    RS_COMPONENT(StartUI)
public:
    using Callback = std::function<void()>;
    static constexpr int FREE_CRYSTALS = 100;
    static constexpr double FREE_CRYSTALS_WAIT = 120;  // seconds

    Ref<Button> _playButton;
    Ref<Button> _reset;
    Ref<GameObject> _loadObjects;
    Ref<Text> _logText;
    Ref<Button> _upgradeButton;
    Ref<BuyUI> _buyUI;
    Ref<Button> _info, _hideInfo;
    Ref<Button> _modeButton;
    Ref<GameObject> _informationObj;
    Ref<Text> _textUsualCrystals;
    Ref<Text> _textElectroCrystals;
    Ref<Button> _getCrystalsButton;
    Ref<Text> _getCrystalsText;
    Ref<GameObject> _getCrystalsAnimation;
    Ref<Button> _addMoney, _addMoney2;
    Ref<Text> _moneyCount;
    Ref<GameObject> _cheatObj;
    Ref<Text> _currentLevel;
    Ref<GameObject> _settingsWindow;
    Ref<Button> _settingsButton, _hideSettings;
    Ref<Slider> _levelSound;
    Ref<Slider> _sencetivity;
    Ref<Slider> _soundValue;
    Ref<Dropdown> _quality;
    Ref<Toggle> _showFps;
    Ref<Text> _notificationText;
    Ref<GameObject> _notifiWindow;
    Ref<GameObject> _startPositon, _finishAniamtionPosition;
    Ref<AudioSource> _audioSource;
    Ref<SoundList> _soundList;
    bool _inProcess = false;
    int _crystalCountAnimation = 0;
    int _finishCountAnimation = 0;
    int _counter = 0;
    bool _cryatalAnimationInProcess = false;
    bool _crystalIncrease = false;
    int step = 50;
    bool _crystalWithAnimation = false;
    bool _timerIsWork = true;
    std::unique_ptr<InterstitialAd> _add;
    std::string _adId;  // empty: the start unit of the advert settings
    // The developer panel is left out of a player's build: SetActiveUI never shows it then.
    bool _showDeveloperPanel = false;

    // The local clock; tests put their own here.
    std::function<DateTime()> Clock = [] { return DateTime::Now(); };

    static void Reflect(TypeBuilder<StartUI>& t);

    void Start() override;
    void FixedUpdate() override;

    void AddActionPlay(Callback action);
    void AddActionResset(Callback action);
    void AddActionUpgrade(Callback action);
    void SetActiveUI(bool isActive);
    void InitializeSettings(float levelSound, float sencetivity, float soundValue, int quality, bool showFps);
    float LevelSound() const;
    float Sencetivity() const;
    float SoundValue() const;
    int Quality() const;
    bool ShowFps() const;
    void UpdateUsualCrystals(int count);
    void UpdateElectroCrysals(int count);
    void Log(const std::string& text);
    void ShowNotification(const std::string& text, float time) override;

    // The free-crystals offer can be taken now.
    bool OfferAvailable() const;

private:
    void Play();
    void AddMoney(bool electro);
    void SetUpFreeCrystals();
    void MakeAdvert();
    void CrystalClick();
    void Reward();
    void OfferReady();
    void ShowCountdown();
    void PlayClip(const std::string SoundList::*slot);
    Routine WaitTimer();
    Routine StepPending();
    Routine NotificationOut();
};

}  // namespace rs

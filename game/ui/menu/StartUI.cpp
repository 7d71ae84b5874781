/*
 * Runs the menu's start screen: it wires the buttons, picks the scene to load, animates the
 * crystal total and trades a watched advert for free crystals. Start comes first, since it hooks
 * the listeners, requests the advert and begins the one-second timer. _timerIsWork passes control
 * of the offer: Reward clears it to begin a wait, and WaitTimer sets it when OfferReady makes the
 * button live again. After its first call UpdateUsualCrystals only sets a target, and FixedUpdate
 * steps the label towards it. Balances and progress go through PlayerData and Serializator.
 */
#include "game/ui/menu/StartUI.h"

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/io/SceneManager.h"
#include "engine/services/Analytics.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"
#include "game/ui/menu/BuyUI.h"
#include "game/ui/menu/MenuLayout.h"
#include "game/ui/menu/MenuText.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace rs {

RS_REGISTER(StartUI)

void StartUI::Reflect(TypeBuilder<StartUI>& t) {
    t.Required(RS_FIELD(_playButton))
        .Required(RS_FIELD(_reset))
        .Required(RS_FIELD(_loadObjects))
        .Required(RS_FIELD(_logText))
        .Required(RS_FIELD(_upgradeButton))
        .Required(RS_FIELD(_buyUI))
        .Required(RS_FIELD(_info))
        .Required(RS_FIELD(_hideInfo))
        .Required(RS_FIELD(_modeButton))
        .Required(RS_FIELD(_informationObj))
        .Required(RS_FIELD(_textUsualCrystals))
        .Required(RS_FIELD(_textElectroCrystals))
        .Required(RS_FIELD(_getCrystalsButton))
        .Required(RS_FIELD(_getCrystalsText))
        .Required(RS_FIELD(_getCrystalsAnimation))
        .Required(RS_FIELD(_addMoney))
        .Required(RS_FIELD(_addMoney2))
        .Required(RS_FIELD(_moneyCount))
        .Required(RS_FIELD(_cheatObj))
        .Required(RS_FIELD(_currentLevel))
        .Required(RS_FIELD(_settingsWindow))
        .Required(RS_FIELD(_settingsButton))
        .Required(RS_FIELD(_hideSettings))
        .Required(RS_FIELD(_levelSound))
        .Required(RS_FIELD(_sencetivity))
        .Required(RS_FIELD(_soundValue))
        .Required(RS_FIELD(_quality))
        .Required(RS_FIELD(_showFps))
        .Required(RS_FIELD(_notificationText))
        .Required(RS_FIELD(_notifiWindow))
        .Required(RS_FIELD(_startPositon))
        .Required(RS_FIELD(_finishAniamtionPosition))
        .Required(RS_FIELD(_audioSource))
        .Required(RS_FIELD(_soundList))
        .Field(RS_FIELD(step))
        .Field(RS_FIELD(_adId))
        .Field(RS_FIELD(_showDeveloperPanel));
}

namespace {

// The menu's labels and buttons are required fields.
void SetText(Text& t, std::string s) { t.text = std::move(s); }
void OnClick(Button& b, std::function<void()> fn) { b.onClick += std::move(fn); }
// An unbound marker falls back to the world origin instead of being dereferenced.
glm::vec3 PositionOf(const Ref<GameObject>& g) { return g ? g->transform().position() : glm::vec3(0); }

}  // namespace

void StartUI::Start() {
    PlayerData& player = PlayerData::GetPlayerData();

    // Both buttons read the amount from the same _moneyCount field; the flag picks the currency.
    OnClick(*_addMoney, [this] { AddMoney(false); });
    OnClick(*_addMoney2, [this] { AddMoney(true); });

    _buyUI->gameObject().SetActive(false);

    OnClick(*_playButton, [this] { Play(); });
    OnClick(*_info, [this] { _informationObj->SetActive(true); });
    OnClick(*_hideInfo, [this] { _informationObj->SetActive(false); });
    // Goes through AddActionUpgrade, not OnClick, so opening the shop obeys the tutorial check
    // there.
    AddActionUpgrade([this] {
        _buyUI->gameObject().SetActive(true);
        SetActiveUI(false);
    });
    OnClick(*_settingsButton, [this] { _settingsWindow->SetActive(true); });
    OnClick(*_hideSettings, [this] { _settingsWindow->SetActive(false); });

    SetText(*_textUsualCrystals, std::to_string(player.CountUsualCrystals()));
    SetText(*_textElectroCrystals, std::to_string(player.CountElectroCrystals()));

    // Each advert step has its own try, so a failure ends up in the log text and Start still
    // reaches the free crystals and click sounds below.
    try {
        Adverts::Initialize();
    } catch (const std::exception& e) {
        SetText(*_logText, std::string("Failed initialize m: ") + e.what());
    }
    try {
        MakeAdvert();
    } catch (const std::exception& e) {
        SetText(*_logText, std::string("Ads loading is failed:") + e.what());
    }

    SetUpFreeCrystals();

    auto click = [this] {
        _audioSource->Play();
    };
    OnClick(*_playButton, click);
    OnClick(*_upgradeButton, click);
}

// ---- buttons for the controller --------------------------------------------------------------

void StartUI::AddActionPlay(Callback action) {
    OnClick(*_playButton, [action = std::move(action)] {
        if (action) action();
    });
}

void StartUI::AddActionResset(Callback action) {
    OnClick(*_reset, [action = std::move(action)] {
        if (action) action();
    });
}

void StartUI::AddActionUpgrade(Callback action) {
    OnClick(*_upgradeButton, [this, action = std::move(action)] {
        // Checked at each click, not when the action is added, so the button starts working as
        // soon as the stored guide index reaches 2.
        if (Serializator::DeSerializeData(DataName::CurrentGuideIndex) < 2) {
            ShowNotification("Awaliable after tutorial", 3);
            return;
        }
        if (action) action();
    });
}

void StartUI::SetActiveUI(bool isActive) {
    for (const Ref<Button>* b : {&_upgradeButton, &_playButton, &_reset, &_info, &_modeButton})
        if (Button* x = b->get()) x->gameObject().SetActive(isActive);
    // The developer controls need both the screen to be active and the panel flag set; hiding the
    // screen hides them too.
    bool dev = isActive && _showDeveloperPanel;
    _addMoney->gameObject().SetActive(dev);
    _moneyCount->gameObject().SetActive(dev);
    _cheatObj->SetActive(dev);
}

// ---- settings --------------------------------------------------------------------------------

void StartUI::InitializeSettings(float levelSound, float sencetivity, float soundValue, int quality, bool showFps) {
    // The no-notify setters keep filling in the controls from passing for a change made by the
    // player.
    _levelSound->SetValueWithoutNotify(levelSound);
    _sencetivity->SetValueWithoutNotify(sencetivity);
    _soundValue->SetValueWithoutNotify(soundValue);
    _quality->SetValueWithoutNotify(quality);
    _showFps->SetIsOnWithoutNotify(showFps);
}

float StartUI::LevelSound() const { return _levelSound->value; }
float StartUI::Sencetivity() const { return _sencetivity->value; }
float StartUI::SoundValue() const { return _soundValue->value; }
int StartUI::Quality() const { return _quality->value; }
bool StartUI::ShowFps() const { return _showFps->isOn; }

// ---- play ------------------------------------------------------------------------------------

void StartUI::Play() {
    // A number typed into the level field wins over tutorial progress and game mode; empty or
    // unreadable text falls through to the normal choice.
    if (auto index = menu::ParseInt(_currentLevel->text)) {
        SceneManager::LoadScene(*index);
        return;
    }
    // Until the stored guide index reaches 9, play leads to the tutorial whatever the mode.
    if (Serializator::DeSerializeData(DataName::CurrentGuideIndex) < 9) {
        SceneManager::LoadScene(std::string("Tutorial Scene"));
        Log::Message("Load tutorial scene");
        return;
    }
    int mode = Serializator::DeSerializeData(DataName::GameMode);
    if (mode == 1) {
        SceneManager::LoadScene(std::string("Survival"));
        _loadObjects->SetActive(true);
    } else if (mode == 0) {
        // Mode 0 continues at the stored level, with the level number used as the scene index. A
        // mode other than 0 or 1 loads nothing.
        int level = Serializator::DeSerializeData(DataName::CurrentLevel);
        SceneManager::LoadScene(level);
        _loadObjects->SetActive(true);
        Log::Message("Else " + std::to_string(level));
    }
}

void StartUI::AddMoney(bool electro) {
    auto n = menu::ParseInt(_moneyCount->text);
    // Text that is not a whole number changes nothing. Otherwise the balance is updated first,
    // then the label and the save are taken from the new total.
    if (!n) return;
    PlayerData& p = PlayerData::GetPlayerData();
    if (electro) {
        p.AddElectroCrystal(*n);
        SetText(*_textElectroCrystals, std::to_string(p.CountElectroCrystals()));
        Serializator::Serialize(DataName::CountECrystals, p.CountElectroCrystals());
    } else {
        p.AddUsualCrystals(*n);
        SetText(*_textUsualCrystals, std::to_string(p.CountUsualCrystals()));
        Serializator::Serialize(DataName::CountCrystals, p.CountUsualCrystals());
    }
}

// ---- free crystals ---------------------------------------------------------------------------

bool StartUI::OfferAvailable() const {
    DateTime last = Serializator::DeSerializeDate();
    // A stored date in year 1 makes the offer available at once, with no wait measured.
    if (last.Year() == 1) return true;
    double since = Clock().SecondsSince(last);
    // A reward time ahead of the clock (the clock was set back, or daylight saving ended) must not
    // stretch the wait beyond two minutes.
    return since >= FREE_CRYSTALS_WAIT || since < 0;
}

void StartUI::ShowCountdown() {
    double since = Clock().SecondsSince(Serializator::DeSerializeDate());
    // The clamp keeps the label between zero and the full wait, even if the stored time lies ahead
    // of the clock. With a 120 s wait and 30.5 s gone, 89.5 is cut to 89 and shows as "1 m : 29
    // s".
    double remaining = std::clamp(FREE_CRYSTALS_WAIT - since, 0.0, FREE_CRYSTALS_WAIT);
    int whole = int(remaining);
    SetText(*_getCrystalsText, fmt::format("{} m : {} s", whole / 60, whole % 60));
}

void StartUI::MakeAdvert() {
    // An id set on this component wins over the one in the shared advert settings.
    const std::string& unit = _adId.empty() ? Adverts::Settings().startUnitId : _adId;
    _add = std::make_unique<InterstitialAd>(unit);
    // The reward hangs on the advert being closed, not on the click that shows it.
    _add->OnAdClosed += [this] { Reward(); };
    _add->LoadAd();
}

void StartUI::OfferReady() {
    // Clearing first means a repeated call leaves one CrystalClick listener, so a tap cannot run
    // it twice.
    _getCrystalsButton->onClick.Clear();
    _getCrystalsButton->onClick += [this] { CrystalClick(); };
    SetText(*_getCrystalsText, "Get 100");
    _getCrystalsAnimation->SetActive(true);
}

void StartUI::SetUpFreeCrystals() {
    if (OfferAvailable()) {
        OfferReady();
    } else {
        _timerIsWork = false;
        ShowCountdown();  // at once, not a second late with the scene's text
        _getCrystalsAnimation->SetActive(false);
    }
    // Started in both cases, because the timer is also what brings the offer back after a later
    // reward.
    StartRoutine(WaitTimer());
}

Routine StartUI::WaitTimer() {
    for (;;) {
        co_await WaitSeconds{1};
        // While the offer is up the loop only idles; it must not end, as Reward clears the flag to
        // start the next wait.
        if (_timerIsWork) continue;
        ShowCountdown();
        if (OfferAvailable()) {
            // Set together with OfferReady so that the next tick does not overwrite the "Get 100"
            // label with a countdown.
            _timerIsWork = true;
            OfferReady();
        } else {
            _getCrystalsAnimation->SetActive(false);
        }
    }
}

void StartUI::CrystalClick() {
    try {
        if (_add && _add->IsLoaded()) {
            _add->Show();
        } else {
            // With no advert loaded, this asks for a fresh one, so a later tap may succeed. The
            // offer stays open, since no reward time is stored here.
            MakeAdvert();
            ShowNotification("The ad is not loaded. Connect to the internet and retry", 5);
            Analytics::LogEvent("ad_no_load");
        }
    } catch (const std::exception& e) {
        SetText(*_logText, e.what());
    }
    _getCrystalsAnimation->SetActive(false);
}

void StartUI::Reward() {
    PlayerData& p = PlayerData::GetPlayerData();
    p.AddUsualCrystals(FREE_CRYSTALS);
    // Saved at once: the reward time is stored, so a crash now must not cost the crystals.
    Serializator::Serialize(DataName::CountCrystals, p.CountUsualCrystals());
    // Stored before ShowCountdown, which reads this time back; the other way round the label would
    // show the previous wait.
    Serializator::Serialize(Clock());
    ShowCountdown();
    // Lets WaitTimer resume counting down and testing for the next offer.
    _timerIsWork = false;
    MakeAdvert();  // the closed advert is spent (its notification holds the slot while we run)
    // The button does nothing until OfferReady hooks it up again, so the wait cannot be skipped by
    // tapping.
    _getCrystalsButton->onClick.Clear();
    Analytics::LogEvent("crystals_for_ad");
}

// ---- crystal totals --------------------------------------------------------------------------

void StartUI::UpdateUsualCrystals(int count) {
    _finishCountAnimation = count;
    // The first call writes the total straight to the label, so the opening balance is not counted
    // up from nothing.
    if (!_crystalWithAnimation) {
        _counter = count;
        SetText(*_textUsualCrystals, std::to_string(count));
        _crystalWithAnimation = true;
        return;
    }
    // What is still to count is already inside count − _counter.
    _crystalCountAnimation = count - _counter;
    _crystalIncrease = _counter < count;
    // About a tenth of the gap per step, and at least 1 so small gaps still close. From 100 to 350
    // the gap is 250 and the step 25, giving ten steps.
    step = std::max(1, std::abs(_crystalCountAnimation) / 10);
}

void StartUI::UpdateElectroCrysals(int count) { SetText(*_textElectroCrystals, std::to_string(count)); }

void StartUI::FixedUpdate() {
    // The remainder carries the sign of the change, so the test for being finished depends on the
    // direction.
    bool nothingLeft = _crystalIncrease ? _crystalCountAnimation <= 0 : _crystalCountAnimation >= 0;
    if (nothingLeft) {
        if (_crystalWithAnimation) SetText(*_textUsualCrystals, std::to_string(_finishCountAnimation));
        return;
    }
    // At most one step per StepPending delay, however often the physics tick runs.
    if (_cryatalAnimationInProcess) return;
    _cryatalAnimationInProcess = true;
    StartRoutine(StepPending());
    int left = std::abs(_crystalCountAnimation);
    // The last step is cut to what is left, so the label cannot overshoot: a gap of 57 with step 5
    // takes eleven steps of 5 and one of 2.
    int move = left < step ? left : step;
    int sign = _crystalIncrease ? 1 : -1;
    // Counter and remainder move by the same amount, so their sum stays equal to the target and a
    // new total can arrive in mid-count.
    _counter += sign * move;
    _crystalCountAnimation -= sign * move;
    SetText(*_textUsualCrystals, std::to_string(_counter));
    PlayClip(&SoundList::Coin);
    if (_crystalCountAnimation == 0) SetText(*_textUsualCrystals, std::to_string(_finishCountAnimation));
}

Routine StartUI::StepPending() {
    // Holds the next step back for 0.03 s, which sets the pace of the count and of the coin sound.
    co_await WaitSeconds{0.03f};
    _cryatalAnimationInProcess = false;
}

void StartUI::PlayClip(const std::string SoundList::*slot) {
    // The member pointer names which SoundList entry to play; if no clip comes back, nothing
    // sounds.
    if (auto clip = SoundList::Clip(*_soundList.*slot)) _audioSource->PlayOneShot(clip);
}

// ---- log and notification ----------------------------------------------------------------------

void StartUI::Log(const std::string& text) {
    _logText->gameObject().SetActive(true);
    _logText->text = text;
}

void StartUI::ShowNotification(const std::string& text, float) {
    // While a banner is up only its text changes: no second sound or move starts, and the time
    // already running is not extended.
    if (_inProcess) {
        SetText(*_notificationText, text);
        return;
    }
    PlayClip(&SoundList::NoMoney);
    SetText(*_notificationText, text);
    _notifiWindow->SetActive(true);
    Tween::Move(_notifiWindow->transform(), PositionOf(_finishAniamtionPosition), 0.5f);
    _inProcess = true;
    StartRoutine(NotificationOut());
}

Routine StartUI::NotificationOut() {
    // The banner stays 1.8 s whatever time the caller asked for.
    co_await WaitSeconds{1.8f};
    // The 1.8 s include the 0.5 s slide in. The window is switched off only after the slide out,
    // and _inProcess is cleared last, so a new banner starts from a finished one.
    Tween::Move(_notifiWindow->transform(), PositionOf(_startPositon), 0.5f);
    co_await WaitSeconds{0.5f};
    _notifiWindow->SetActive(false);
    _inProcess = false;
}

}  // namespace rs

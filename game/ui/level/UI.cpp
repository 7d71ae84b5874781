// UI: the HUD of a run and the start-up that wires it to the hero, the purse and the windows.
#include "game/ui/level/UI.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Ui.h"
#include "game/data/PlayerData.h"
#include "game/level/AnimationEventListener.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/Level.h"
#include "game/level/SoundList.h"
#include "game/ui/level/DoubleClickController.h"
#include "game/ui/level/Slide.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

namespace rs {
RS_REGISTER(UI)

void UI::Reflect(TypeBuilder<UI>& t) {
    t.Required(RS_FIELD(_textLifes))
        .Required(RS_FIELD(_lifesSlider))
        .Required(RS_FIELD(_shieldMode))
        .Required(RS_FIELD(_textCountUsualCrystals))
        .Required(RS_FIELD(_textCountElectricCrystal))
        .Required(RS_FIELD(_damageEffect))
        .Required(RS_FIELD(_lowHealthAnimation))
        .Required(RS_FIELD(_menuBoard))
        .Required(RS_FIELD(_menuButton))
        .Required(RS_FIELD(_startPosition))
        .Required(RS_FIELD(_finishPosition))
        .Required(RS_FIELD(_menuContinue))
        .Required(RS_FIELD(_menuReplay))
        .Required(RS_FIELD(_exit))
        .Required(RS_FIELD(_add100Crystals))
        .Required(RS_FIELD(_addECrystal))
        .Required(RS_FIELD(_loadWindow))
        .Required(RS_FIELD(_backgroundLock))
        .Required(RS_FIELD(_dailyQuestItem))
        .Required(RS_FIELD(_listMenuQuestsNumbers))
        .Required(RS_FIELD(_looseBoard))
        .Required(RS_FIELD(_looseSubtitle))
        .Required(RS_FIELD(_looseReplay))
        .Required(RS_FIELD(_panel))
        .Required(RS_FIELD(_contiuneRevard))
        .Required(RS_FIELD(_crystalCount))
        .Required(RS_FIELD(_bachGround))
        .Required(RS_FIELD(_upgradeAbility))
        .Required(RS_FIELD(_upgradeButton))
        .Required(RS_FIELD(_shieldImage))
        .Required(RS_FIELD(_shieldBackground))
        .Required(RS_FIELD(_shieldTimeText))
        .Required(RS_FIELD(_fpsValue))
        .Required(RS_FIELD(_shieldPart))
        .Required(RS_FIELD(_shieldPartsAnimation))
        .Required(RS_FIELD(_2xImage))
        .Required(RS_FIELD(_2xBackground))
        .Required(RS_FIELD(_notificationText))
        .Required(RS_FIELD(_notifiWindow))
        .Required(RS_FIELD(_finishAniamtionPosition))
        .Required(RS_FIELD(_notificationSource))
        .Required(RS_FIELD(_achieveText))
        .Required(RS_FIELD(_achieveWindow))
        .Required(RS_FIELD(_finishAchievePosition))
        .Required(RS_FIELD(_achievePriceText))
        .Required(RS_FIELD(_finalScreen))
        .Required(RS_FIELD(_catchedCrystals))
        .Required(RS_FIELD(_catchedUCrystals))
        .Required(RS_FIELD(_killedEnemies))
        .Required(RS_FIELD(_remaningLifes))
        .Required(RS_FIELD(_firstStar))
        .Required(RS_FIELD(_secondStar))
        .Required(RS_FIELD(_thirdStar))
        .Required(RS_FIELD(_finishReplayButton))
        .Required(RS_FIELD(_finishMenuButton))
        .Required(RS_FIELD(_finishContiuneButton))
        .Required(RS_FIELD(_headerFinishText))
        .Required(RS_FIELD(_listenersStars))
        .Field(RS_FIELD(_contiuneExit))
        .Field(RS_FIELD(_addId));
}

// A scene without an advert unit of its own falls back to the level unit from the advert settings.
std::string LevelAdvertUnit(const std::string& addId) {
    return addId.empty() ? Adverts::Settings().levelUnitId : addId;
}

std::string DefaultNumberText(float seconds) { return fmt::format("{}", seconds); }

// Keeps the label at one decimal so its form does not change from tick to tick: 2.96 becomes 29.6,
// rounds to 30 and reads "3.0". Anything that rounds to zero or below reads "0.0".
std::string CountdownText(float seconds) {
    float rounded = std::round(seconds * 10.0f) / 10.0f;
    if (rounded <= 0) rounded = 0;  // also turns -0 into 0
    std::string s = fmt::format("{}", rounded);
    // A whole number may be formatted without a decimal point, so the ".0" is added by hand.
    if (s.find('.') == std::string::npos) s += ".0";
    return s;
}

// ---- lifecycle --------------------------------------------------------------------------

void UI::Awake() {
    CheckScene();
    _playerData = &PlayerData::GetPlayerData();
    // Read here and not in StartUp, which runs again after every continue, when the board may be
    // away from its resting place.
    _startPositionLooseBoard = slide::PlaceOf(*_looseBoard);
}

void UI::Start() { StartUp(); }

// A scene that breaks the slide convention gets told what and where, instead of a board that
// silently never shows. (A window left out fails the load: the references are required.)
void UI::CheckScene() const {
    // A slide copies the marker's anchored position, which means the same place only when the
    // window and its marker hang from the same parent by the same anchors.
    auto same = [&](const Ref<GameObject>& window, const Ref<GameObject>& marker, const char* wName, const char* mName) {
        GameObject* w = window.get();
        GameObject* m = marker.get();
        // A missing reference is skipped, so this check itself can run on an incomplete scene.
        if (!w || !m) return;
        auto* wr = w->GetComponent<RectLayout>();
        auto* mr = m->GetComponent<RectLayout>();
        // Either both objects have a RectLayout or neither does; a mixed pair would compare an
        // anchored position with a local one. Anchors are compared only when both have one.
        bool ok = w->transform().parent() == m->transform().parent() && (!wr) == (!mr) &&
                  (!wr || (wr->anchorMin == mr->anchorMin && wr->anchorMax == mr->anchorMax));
        if (!ok)
            Log::Warn("UI on '{}': {} and its marker {} need the same parent and anchors to slide between",
                      gameObject().name(), wName, mName);
    };
    same(_menuBoard, _startPosition, "_menuBoard", "_startPosition");
    same(_menuBoard, _finishPosition, "_menuBoard", "_finishPosition");
    same(_looseBoard, _finishPosition, "_looseBoard", "_finishPosition");
    same(_finalScreen, _finishPosition, "_finalScreen", "_finishPosition");
    same(_notifiWindow, _finishAniamtionPosition, "_notifiWindow", "_finishAniamtionPosition");
    same(_achieveWindow, _finishAchievePosition, "_achieveWindow", "_finishAchievePosition");
}

void UI::OnDestroy() {
    // The player record outlives the scene: nothing of this HUD may stay subscribed to it.
    if (_totalsSource) {
        // The handlers capture this HUD directly, so a purse change after its destruction would
        // reach a dead object. Tokens must go back to the source that issued them, which is why
        // the source is stored beside them and cleared last.
        _totalsSource->RemoveChangeCounUCystal(_usualTotalToken);
        _totalsSource->RemoveChangeCounECrystal(_electroTotalToken);
        _totalsSource = nullptr;
    }
    if (_resultSource) {
        _resultSource->RemoveChangeCounUCystal(_resultUsualToken);
        _resultSource->RemoveChangeCounECrystal(_resultElectroToken);
        _resultSource = nullptr;
    }
    if (_achieveSource) {
        _achieveSource->AchieveDoneAction -= _achieveToken;
        _achieveSource = nullptr;
    }
    // A scene left while paused must not leave the next one frozen.
    if (_paused) Time::timeScale = 1;
    CancelStop();
}

// Runs when the scene starts and again after every continue (for the new hero).
void UI::StartUp() {
    _playerData = &PlayerData::GetPlayerData();
    // 1. The achievement banner: one subscription, whatever the number of start-ups.
    if (_achieveSource != _playerData) {
        // The token belongs to the old record, so it is removed there before both source and token
        // are overwritten.
        if (_achieveSource) _achieveSource->AchieveDoneAction -= _achieveToken;
        _achieveSource = _playerData;
        _achieveToken = _playerData->AchieveDoneAction += [this](const std::string& text, int reward) {
            ShowAchieveNotification(text, reward);
        };
    }
    // 2. Resting places of the banners. Only the first start-up reads them: after a continue a
    // banner may be out, and its shown place must not become its resting place.
    if (!_starListenersWired) {
        // _starListenersWired doubles as the mark of the first start-up, so this block has to stay
        // ahead of the one that sets it.
        _notificationStartPosition = slide::PlaceOf(*_notifiWindow);
        _achieveStartPositon = slide::PlaceOf(*_achieveWindow);
    }
    // 3. Each star's animation event plays the star sound.
    if (!_starListenersWired) {
        // Without this guard each continue would add another handler, and one star event would
        // play its sound several times.
        _starListenersWired = true;
        for (auto& r : _listenersStars) r->Action += [this] { PlaySound(&SoundList::Star); };
    }
    // 4.
    _textLifes->text = "START";
    // A banner that is still out during a continue is left to finish.
    if (!_achieveInProcess) slide::Show(_achieveWindow, false);
    // 5–8. The hero's lives.
    if (HeroDestroyer* hero = _heroDestroyer.get()) {
        // The hero holds these handlers, so they capture a reference instead of the bare pointer.
        // If the HUD goes first, the reference yields null and the handler returns.
        Ref<UI> self(this);
        hero->SetGetDamageAction([self](int lifes) {
            UI* ui = self.get();
            if (!ui) return;
            ui->_textLifes->text = lifes <= 0 ? "0" : std::to_string(lifes);
        }, true);
        // The flash plays on every hit reported here. At one life or fewer the low health warning
        // is started as well, after the flash has set up the shared _damageEffect image.
        hero->SetGetDamageAction([self](int lifes) {
            UI* ui = self.get();
            if (!ui) return;
            ui->PlayDamageAnimation();
            if (lifes <= 1) ui->PlayLowHealthAnimation();
        }, false);
        // Regained health ends the warning whatever the new number of lives is.
        hero->AddHealthAction += [self](int, float) {
            if (UI* ui = self.get()) ui->StopLowHealthAnimation();
        };
        hero->SetGetDamageActionProcent([self](float fraction) {
            if (UI* ui = self.get())
                ui->_lifesSlider->SetValue(fraction);
        }, true);
        hero->AddHealthAction += [self](int lifes, float fraction) {
            UI* ui = self.get();
            if (!ui) return;
            ui->_textLifes->text = std::to_string(lifes);
            ui->_lifesSlider->SetValue(fraction);
        };
    }
    // 9.
    InitMenu();
    InitLooseBoard();
    // 10. The continue advert and the reward advert.
    std::string unit = LevelAdvertUnit(_addId);
    // Two separate adverts for the same unit, loaded ahead of use. Assigning new ones on each
    // start-up also destroys the pair left from before a continue.
    _add = std::make_unique<InterstitialAd>(unit);
    _add->LoadAd();
    _adRevard = std::make_unique<InterstitialAd>(unit);
    _adRevard->LoadAd();
}

// ---- sounds -----------------------------------------------------------------------------

void UI::PlaySound(std::string rs::SoundList::*slot) {
    Level* level = Level::CurrentLevel.get();
    if (!level) return;
    // The member pointer selects which entry of the level's sound list to resolve. An entry that
    // yields no clip plays nothing.
    if (AudioClipPtr clip = rs::SoundList::Clip(*level->SoundList.*slot)) _notificationSource->PlayOneShot(clip);
}

// ---- lives ------------------------------------------------------------------------------

void UI::SetHeroDestroyer(HeroDestroyer& heroDestroyer) { _heroDestroyer = &heroDestroyer; }

// Uses the same _damageEffect object as the hit flash, so StopLowHealthAnimation, which
// deactivates it, hides a running flash too.
void UI::PlayLowHealthAnimation() {
    _damageEffect->gameObject().SetActive(true);
    _lowHealthAnimation->Play();
}

void UI::StopLowHealthAnimation() {
    _damageEffect->gameObject().SetActive(false);
    _lowHealthAnimation->Stop();
}

// Resets the flash to its rising phase and runs the first step; FixedUpdate starts the following
// ones until _playDamageAniamtion drops. A hit during a flash therefore starts it over from
// transparent.
void UI::PlayDamageAnimation() {
    _playDamageAniamtion = true;
    _valueToUp = true;
    _transparentValue = 0;
    _damageEffect->gameObject().SetActive(true);
    StartRoutine(DamageStep());
}

// One step of the flash. Opacity climbs 0.25, 0.5, 0.75, 1 and then falls by 0.1 a step, so the
// rise takes four steps and the fall about ten.
Routine UI::DamageStep() {
    // Raised for the length of the wait, so that FixedUpdate does not start another step
    // meanwhile.
    _damageAnimationIsPlayed = true;
    _transparentValue += _valueToUp ? 0.25f : -0.1f;
    if (_transparentValue >= 1) _valueToUp = false;
    if (_transparentValue <= 0) {
        _playDamageAniamtion = false;
        _damageEffect->color = Color(1, 1, 1, 0);
    }
    // A step may land slightly outside 0 to 1; such a value is not used as a colour. Below zero,
    // the fully transparent colour set above stays.
    if (_transparentValue >= 0 && _transparentValue <= 1) _damageEffect->color = Color(1, 1, 1, _transparentValue);
    co_await WaitSeconds{FLASH_STEP_WAIT};
    _damageAnimationIsPlayed = false;
}

// ---- purse ------------------------------------------------------------------------------

void UI::SetUpdateDataUsualCrystal(PlayerData& data) {
    // Called again after every continue: keep one pair of subscriptions.
    if (_totalsSource) {
        // Both tokens are returned to the previous record before _totalsSource is replaced, as the
        // new record could not resolve them.
        _totalsSource->RemoveChangeCounUCystal(_usualTotalToken);
        _totalsSource->RemoveChangeCounECrystal(_electroTotalToken);
    }
    _totalsSource = &data;
    _usualTotalToken = data.SetChangeCounUCystal([this](int total) {
        _textCountUsualCrystals->text = std::to_string(total);
    });
    _electroTotalToken = data.SetChangeCounECrystal([this](int total) {
        _textCountElectricCrystal->text = std::to_string(total);
    });
}

// ---- shield -----------------------------------------------------------------------------

void UI::SetShieldModeEvent(std::function<int()> action, float shieldActiveTime) {
    _shieldAction = std::move(action);
    _shieldActiveTime = shieldActiveTime;
    // Cleared first, so that a repeated call, for example for a new hero, does not make one double
    // tap run the action twice.
    _shieldMode->DoubleClickAction.Clear();
    _shieldMode->DoubleClickAction += [this] { OnShieldDoubleClick(); };
}

void UI::OnShieldDoubleClick() {
    if (!_shieldAction) return;
    // The action's result decides the feedback: 0 means a shield is already in use, 1 means too
    // few crystals, and -1 means it has started. Other results show nothing.
    switch (_shieldAction()) {
        case 0:
            ShowNotification("Shield is using", 3);
            PlaySound(&SoundList::NoMoney);
            break;
        case 1:
            ShowNotification("No enought crystals", 3);
            PlaySound(&SoundList::NoMoney);
            break;
        case -1:
            ShowShieldTime(_shieldActiveTime);
            ShowShieldEffect(_shieldActiveTime);
            break;
        default: break;
    }
}

void UI::ShowShieldTime(float seconds) {
    if (seconds <= 0) return;  // nothing to count down (and no division by zero)
    _seconds = seconds;
    // The share of the fill one tick removes. A shield of 10 seconds loses SHIELD_WAIT_TIME / 10
    // per tick, so a longer one drains more slowly.
    float step = SHIELD_WAIT_TIME / seconds;
    // A tick chain is already running, so only its values are renewed. Starting a second chain
    // here would drain the fill twice as fast.
    if (_shieldUIIsShowing) {
        _shieldImageFillCoeficient = 1;
        _shieldFillingDelta = step;
        return;
    }
    slide::Show(_shieldBackground, true);
    _shieldImage->gameObject().SetActive(true);
    _shieldTimeText->gameObject().SetActive(true);
    _shieldTimeText->text = DefaultNumberText(seconds);
    _shieldImageFillCoeficient = 1;
    _shieldFillingDelta = step;
    _shieldUIIsShowing = true;
    _shieldImage->fillAmount = 1;
    StartRoutine(ShieldTick());
}

// One tick of the countdown; FixedUpdate starts the next while the display is showing. With a step
// of 0.25 the fill goes 0.75, 0.5, 0.25, and the fourth tick hides the display.
Routine UI::ShieldTick() {
    _shieldAnimatinIsPlaying = true;
    _shieldImageFillCoeficient -= _shieldFillingDelta;
    // The fill is reduced before the wait but tested after it. A shield renewed during the wait
    // has put the fill back to 1 by then, so the display stays up instead of closing on the old
    // value.
    co_await WaitSeconds{TICK_WAIT};
    // Float steps may leave a crumb above zero after the last tick.
    if (_shieldImageFillCoeficient <= 1e-4f) {
        _shieldUIIsShowing = false;
        _shieldAnimatinIsPlaying = false;
        slide::Show(_shieldBackground, false);
        _shieldImage->gameObject().SetActive(false);
        _shieldTimeText->gameObject().SetActive(false);
        co_return;
    }
    _shieldImage->fillAmount = _shieldImageFillCoeficient;
    _shieldAnimatinIsPlaying = false;
    // Takes off the same amount the step was derived from, so the figure and the fill fall at the
    // same pace.
    _seconds -= SHIELD_WAIT_TIME;
    _shieldTimeText->text = CountdownText(_seconds);
}

void UI::ShowShieldEffect(float seconds) {
    // The old timer has to go, or it would switch off the renewed effect when the first shield's
    // time ran out. The flag tells whether a timer is still pending.
    if (_shieldEffectInUse) StopRoutine(_shieldEffectTimer);
    _shieldPart->gameObject().SetActive(true);
    _shieldEffectInUse = true;
    _shieldEffectTimer = StartRoutine(ShieldEffectTimer(seconds));
}

Routine UI::ShieldEffectTimer(float seconds) {
    co_await WaitSeconds{seconds};
    _shieldEffectInUse = false;
    _shieldPart->gameObject().SetActive(false);
}

// ---- 2x fire rate -----------------------------------------------------------------------

void UI::Show2XTime(int seconds) {
    // Also keeps the division below away from zero.
    if (seconds <= 0) return;
    _2xSeconds = float(seconds);
    slide::Show(_2xBackground, true);
    _2xImage->gameObject().SetActive(true);
    _2xImage->fillAmount = 1;
    _2xImageFillCoeficient = 1;
    // Same rule as the shield: the fill lost per tick is the tick's share of the whole duration.
    _2xFillingDelta = SHIELD_WAIT_TIME / float(seconds);
    if (_2xUIIsShowing) return;  // the running tick chain carries on with the new fill
    _2xUIIsShowing = true;
    StartRoutine(X2Tick());
}

// Works like ShieldTick, without a label to update. The fill is again tested after the wait, so a
// bonus picked up during the last tick extends the display.
Routine UI::X2Tick() {
    _2xAnimatinIsPlaying = true;
    _2xImageFillCoeficient -= _2xFillingDelta;
    co_await WaitSeconds{TICK_WAIT};
    if (_2xImageFillCoeficient <= 1e-4f) {
        _2xUIIsShowing = false;
        _2xAnimatinIsPlaying = false;
        slide::Show(_2xBackground, false);
        _2xImage->gameObject().SetActive(false);
        co_return;
    }
    _2xImage->fillAmount = _2xImageFillCoeficient;
    _2xAnimatinIsPlaying = false;
    _2xSeconds -= SHIELD_WAIT_TIME;
}

// ---- frame rate, upgrade hint -----------------------------------------------------------

void UI::ShowFps(bool value) {
    _fpsValue->gameObject().SetActive(value);
}

void UI::UpdateFps() {
    // Real frame time: the label keeps its meaning while the game is paused. Rounded, because a
    // 60 Hz frame of 0.016666668 s would otherwise read 59, an odd number the label skips.
    float dt = Time::unscaledDeltaTime;
    // A frame without measurable duration has no rate, and dividing by it would be meaningless.
    if (dt <= 0) return;
    fps = int(std::lround(1.0 / double(dt)));
    // An odd rate leaves the previous text in place: after 60, a frame at 61 still reads "FPS:60".
    if (fps % 2 == 0 && _showFps)
        _fpsValue->text = "FPS:" + std::to_string(fps);
}

void UI::ShowUpgradeAbility() {
    slide::Show(_upgradeAbility, true);
    // The hint can be shown many times, but its button is wired once, so a press asks for one
    // upgrade.
    if (_upgradeWired) return;
    _upgradeWired = true;
    // The level is looked up at the press, so nothing here holds on to a level that has gone.
    _upgradeButton->onClick += [] {
        if (Level* level = Level::CurrentLevel.get()) level->Upgrade();
    };
}

// ---- frame and physics step -------------------------------------------------------------

void UI::Update() {
    UpdateFps();
    // The flag is polled here, so the hand-off runs from the frame loop and not from wherever the
    // flag was raised.
    if (_adIsClosed) ContinueHandOff();
    HandleKeys();
}

// Drives the three step-wise animations. Each routine performs one step, waits and lowers its own
// flag, and the next is started here. Without the second flag in each test, every physics step
// would launch another routine and the animation would race ahead.
void UI::FixedUpdate() {
    if (_playDamageAniamtion && !_damageAnimationIsPlayed) StartRoutine(DamageStep());
    if (_shieldUIIsShowing && !_shieldAnimatinIsPlaying) StartRoutine(ShieldTick());
    if (_2xUIIsShowing && !_2xAnimatinIsPlaying) StartRoutine(X2Tick());
}

}  // namespace rs

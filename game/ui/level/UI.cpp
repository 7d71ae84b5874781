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
    t.Field(RS_FIELD(_textLifes))
        .Field(RS_FIELD(_lifesSlider))
        .Field(RS_FIELD(_shieldMode))
        .Field(RS_FIELD(_textCountUsualCrystals))
        .Field(RS_FIELD(_textCountElectricCrystal))
        .Field(RS_FIELD(_damageEffect))
        .Field(RS_FIELD(_lowHealthAnimation))
        .Field(RS_FIELD(_menuBoard))
        .Field(RS_FIELD(_menuButton))
        .Field(RS_FIELD(_startPosition))
        .Field(RS_FIELD(_finishPosition))
        .Field(RS_FIELD(_menuContinue))
        .Field(RS_FIELD(_menuReplay))
        .Field(RS_FIELD(_exit))
        .Field(RS_FIELD(_add100Crystals))
        .Field(RS_FIELD(_addECrystal))
        .Field(RS_FIELD(_loadWindow))
        .Field(RS_FIELD(_backgroundLock))
        .Field(RS_FIELD(_dailyQuestItem))
        .Field(RS_FIELD(_listMenuQuestsNumbers))
        .Field(RS_FIELD(_looseBoard))
        .Field(RS_FIELD(_looseSubtitle))
        .Field(RS_FIELD(_looseReplay))
        .Field(RS_FIELD(_panel))
        .Field(RS_FIELD(_contiuneRevard))
        .Field(RS_FIELD(_crystalCount))
        .Field(RS_FIELD(_bachGround))
        .Field(RS_FIELD(_upgradeAbility))
        .Field(RS_FIELD(_upgradeButton))
        .Field(RS_FIELD(_shieldImage))
        .Field(RS_FIELD(_shieldBackground))
        .Field(RS_FIELD(_shieldTimeText))
        .Field(RS_FIELD(_fpsValue))
        .Field(RS_FIELD(_shieldPart))
        .Field(RS_FIELD(_shieldPartsAnimation))
        .Field(RS_FIELD(_2xImage))
        .Field(RS_FIELD(_2xBackground))
        .Field(RS_FIELD(_notificationText))
        .Field(RS_FIELD(_notifiWindow))
        .Field(RS_FIELD(_finishAniamtionPosition))
        .Field(RS_FIELD(_notificationSource))
        .Field(RS_FIELD(_achieveText))
        .Field(RS_FIELD(_achieveWindow))
        .Field(RS_FIELD(_finishAchievePosition))
        .Field(RS_FIELD(_achievePriceText))
        .Field(RS_FIELD(_finalScreen))
        .Field(RS_FIELD(_catchedCrystals))
        .Field(RS_FIELD(_catchedUCrystals))
        .Field(RS_FIELD(_killedEnemies))
        .Field(RS_FIELD(_remaningLifes))
        .Field(RS_FIELD(_firstStar))
        .Field(RS_FIELD(_secondStar))
        .Field(RS_FIELD(_thirdStar))
        .Field(RS_FIELD(_finishReplayButton))
        .Field(RS_FIELD(_finishMenuButton))
        .Field(RS_FIELD(_finishContiuneButton))
        .Field(RS_FIELD(_headerFinishText))
        .Field(RS_FIELD(_listenersStars))
        .Field(RS_FIELD(_contiuneExit))
        .Field(RS_FIELD(_addId));
}

std::string LevelAdvertUnit(const std::string& addId) {
    return addId.empty() ? Adverts::Settings().levelUnitId : addId;
}

std::string DefaultNumberText(float seconds) { return fmt::format("{}", seconds); }

std::string CountdownText(float seconds) {
    float rounded = std::round(seconds * 10.0f) / 10.0f;
    if (rounded <= 0) rounded = 0;  // also turns -0 into 0
    std::string s = fmt::format("{}", rounded);
    if (s.find('.') == std::string::npos) s += ".0";
    return s;
}

// ---- lifecycle --------------------------------------------------------------------------

void UI::Awake() {
    CheckScene();
    _playerData = &PlayerData::GetPlayerData();
    if (GameObject* board = _looseBoard.get()) _startPositionLooseBoard = slide::PlaceOf(*board);
}

void UI::Start() { StartUp(); }

// A scene that leaves out a window or breaks the slide convention gets told what and where,
// instead of a board that silently never shows.
void UI::CheckScene() const {
    const std::pair<const char*, bool> needed[] = {
        {"_textLifes", bool(_textLifes)}, {"_shieldMode", bool(_shieldMode)}, {"_menuBoard", bool(_menuBoard)},
        {"_menuButton", bool(_menuButton)}, {"_startPosition", bool(_startPosition)},
        {"_finishPosition", bool(_finishPosition)}, {"_menuContinue", bool(_menuContinue)},
        {"_menuReplay", bool(_menuReplay)}, {"_exit", bool(_exit)}, {"_loadWindow", bool(_loadWindow)},
        {"_looseBoard", bool(_looseBoard)}, {"_looseReplay", bool(_looseReplay)},
        {"_contiuneRevard", bool(_contiuneRevard)}, {"_notifiWindow", bool(_notifiWindow)},
        {"_finishAniamtionPosition", bool(_finishAniamtionPosition)}, {"_achieveWindow", bool(_achieveWindow)},
        {"_finishAchievePosition", bool(_finishAchievePosition)}, {"_finalScreen", bool(_finalScreen)},
        {"_finishContiuneButton", bool(_finishContiuneButton)},
    };
    for (const auto& [name, set] : needed)
        if (!set) Log::Warn("UI on '{}': {} is not set in the scene", gameObject().name(), name);
    // A slide copies the marker's anchored position, which means the same place only when the
    // window and its marker hang from the same parent by the same anchors.
    auto same = [&](const Ref<GameObject>& window, const Ref<GameObject>& marker, const char* wName, const char* mName) {
        GameObject* w = window.get();
        GameObject* m = marker.get();
        if (!w || !m) return;
        auto* wr = w->GetComponent<RectLayout>();
        auto* mr = m->GetComponent<RectLayout>();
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
        if (_achieveSource) _achieveSource->AchieveDoneAction -= _achieveToken;
        _achieveSource = _playerData;
        _achieveToken = _playerData->AchieveDoneAction += [this](const std::string& text, int reward) {
            ShowAchieveNotification(text, reward);
        };
    }
    // 2. Resting places of the banners. Only the first start-up reads them: after a continue a
    // banner may be out, and its shown place must not become its resting place.
    if (!_starListenersWired) {
        if (GameObject* w = _notifiWindow.get()) _notificationStartPosition = slide::PlaceOf(*w);
        if (GameObject* w = _achieveWindow.get()) _achieveStartPositon = slide::PlaceOf(*w);
    }
    // 3. Each star's animation event plays the star sound.
    if (!_starListenersWired) {
        _starListenersWired = true;
        for (auto& r : _listenersStars)
            if (AnimationEventListener* l = r.get()) l->Action += [this] { PlaySound(&SoundList::Star); };
    }
    // 4.
    if (Text* t = _textLifes.get()) t->text = "START";
    if (!_achieveInProcess) slide::Show(_achieveWindow, false);
    // 5–8. The hero's lives.
    if (HeroDestroyer* hero = _heroDestroyer.get()) {
        Ref<UI> self(this);
        hero->SetGetDamageAction([self](int lifes) {
            UI* ui = self.get();
            if (!ui) return;
            if (Text* t = ui->_textLifes.get()) t->text = lifes <= 0 ? "0" : std::to_string(lifes);
        }, true);
        hero->SetGetDamageAction([self](int lifes) {
            UI* ui = self.get();
            if (!ui) return;
            ui->PlayDamageAnimation();
            if (lifes <= 1) ui->PlayLowHealthAnimation();
        }, false);
        hero->AddHealthAction += [self](int, float) {
            if (UI* ui = self.get()) ui->StopLowHealthAnimation();
        };
        hero->SetGetDamageActionProcent([self](float fraction) {
            if (UI* ui = self.get())
                if (Slider* s = ui->_lifesSlider.get()) s->SetValue(fraction);
        }, true);
        hero->AddHealthAction += [self](int lifes, float fraction) {
            UI* ui = self.get();
            if (!ui) return;
            if (Text* t = ui->_textLifes.get()) t->text = std::to_string(lifes);
            if (Slider* s = ui->_lifesSlider.get()) s->SetValue(fraction);
        };
    }
    // 9.
    InitMenu();
    InitLooseBoard();
    // 10. The continue advert and the reward advert.
    std::string unit = LevelAdvertUnit(_addId);
    _add = std::make_unique<InterstitialAd>(unit);
    _add->LoadAd();
    _adRevard = std::make_unique<InterstitialAd>(unit);
    _adRevard->LoadAd();
}

// ---- sounds -----------------------------------------------------------------------------

void UI::PlaySound(std::string rs::SoundList::*slot) {
    Level* level = Level::CurrentLevel.get();
    AudioSource* source = _notificationSource.get();
    if (!level || !source) return;
    if (rs::SoundList* list = level->SoundList.get())
        if (AudioClipPtr clip = rs::SoundList::Clip(list->*slot)) source->PlayOneShot(clip);
}

// ---- lives ------------------------------------------------------------------------------

void UI::SetHeroDestroyer(HeroDestroyer& heroDestroyer) { _heroDestroyer = &heroDestroyer; }

void UI::PlayLowHealthAnimation() {
    if (Image* img = _damageEffect.get()) img->gameObject().SetActive(true);
    if (ClipPlayer* clip = _lowHealthAnimation.get()) clip->Play();
}

void UI::StopLowHealthAnimation() {
    if (Image* img = _damageEffect.get()) img->gameObject().SetActive(false);
    if (ClipPlayer* clip = _lowHealthAnimation.get()) clip->Stop();
}

void UI::PlayDamageAnimation() {
    _playDamageAniamtion = true;
    _valueToUp = true;
    _transparentValue = 0;
    if (Image* img = _damageEffect.get()) img->gameObject().SetActive(true);
    StartRoutine(DamageStep());
}

Routine UI::DamageStep() {
    _damageAnimationIsPlayed = true;
    _transparentValue += _valueToUp ? 0.25f : -0.1f;
    if (_transparentValue >= 1) _valueToUp = false;
    Image* img = _damageEffect.get();
    if (_transparentValue <= 0) {
        _playDamageAniamtion = false;
        if (img) img->color = Color(1, 1, 1, 0);
    }
    if (img && _transparentValue >= 0 && _transparentValue <= 1) img->color = Color(1, 1, 1, _transparentValue);
    co_await WaitSeconds{FLASH_STEP_WAIT};
    _damageAnimationIsPlayed = false;
}

// ---- purse ------------------------------------------------------------------------------

void UI::SetUpdateDataUsualCrystal(PlayerData& data) {
    // Called again after every continue: keep one pair of subscriptions.
    if (_totalsSource) {
        _totalsSource->RemoveChangeCounUCystal(_usualTotalToken);
        _totalsSource->RemoveChangeCounECrystal(_electroTotalToken);
    }
    _totalsSource = &data;
    _usualTotalToken = data.SetChangeCounUCystal([this](int total) {
        if (Text* t = _textCountUsualCrystals.get()) t->text = std::to_string(total);
    });
    _electroTotalToken = data.SetChangeCounECrystal([this](int total) {
        if (Text* t = _textCountElectricCrystal.get()) t->text = std::to_string(total);
    });
}

// ---- shield -----------------------------------------------------------------------------

void UI::SetShieldModeEvent(std::function<int()> action, float shieldActiveTime) {
    _shieldAction = std::move(action);
    _shieldActiveTime = shieldActiveTime;
    DoubleClickController* control = _shieldMode.get();
    if (!control) return;
    control->DoubleClickAction.Clear();
    control->DoubleClickAction += [this] { OnShieldDoubleClick(); };
}

void UI::OnShieldDoubleClick() {
    if (!_shieldAction) return;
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
    float step = SHIELD_WAIT_TIME / seconds;
    if (_shieldUIIsShowing) {
        _shieldImageFillCoeficient = 1;
        _shieldFillingDelta = step;
        return;
    }
    slide::Show(_shieldBackground, true);
    if (Image* img = _shieldImage.get()) img->gameObject().SetActive(true);
    if (Text* t = _shieldTimeText.get()) {
        t->gameObject().SetActive(true);
        t->text = DefaultNumberText(seconds);
    }
    _shieldImageFillCoeficient = 1;
    _shieldFillingDelta = step;
    _shieldUIIsShowing = true;
    if (Image* img = _shieldImage.get()) img->fillAmount = 1;
    StartRoutine(ShieldTick());
}

Routine UI::ShieldTick() {
    _shieldAnimatinIsPlaying = true;
    _shieldImageFillCoeficient -= _shieldFillingDelta;
    co_await WaitSeconds{TICK_WAIT};
    // Float steps may leave a crumb above zero after the last tick.
    if (_shieldImageFillCoeficient <= 1e-4f) {
        _shieldUIIsShowing = false;
        _shieldAnimatinIsPlaying = false;
        slide::Show(_shieldBackground, false);
        if (Image* img = _shieldImage.get()) img->gameObject().SetActive(false);
        if (Text* t = _shieldTimeText.get()) t->gameObject().SetActive(false);
        co_return;
    }
    if (Image* img = _shieldImage.get()) img->fillAmount = _shieldImageFillCoeficient;
    _shieldAnimatinIsPlaying = false;
    _seconds -= SHIELD_WAIT_TIME;
    if (Text* t = _shieldTimeText.get()) t->text = CountdownText(_seconds);
}

void UI::ShowShieldEffect(float seconds) {
    if (_shieldEffectInUse) StopRoutine(_shieldEffectTimer);
    if (Image* img = _shieldPart.get()) img->gameObject().SetActive(true);
    _shieldEffectInUse = true;
    _shieldEffectTimer = StartRoutine(ShieldEffectTimer(seconds));
}

Routine UI::ShieldEffectTimer(float seconds) {
    co_await WaitSeconds{seconds};
    _shieldEffectInUse = false;
    if (Image* img = _shieldPart.get()) img->gameObject().SetActive(false);
}

// ---- 2x fire rate -----------------------------------------------------------------------

void UI::Show2XTime(int seconds) {
    if (seconds <= 0) return;
    _2xSeconds = float(seconds);
    slide::Show(_2xBackground, true);
    if (Image* img = _2xImage.get()) {
        img->gameObject().SetActive(true);
        img->fillAmount = 1;
    }
    _2xImageFillCoeficient = 1;
    _2xFillingDelta = SHIELD_WAIT_TIME / float(seconds);
    if (_2xUIIsShowing) return;  // the running tick chain carries on with the new fill
    _2xUIIsShowing = true;
    StartRoutine(X2Tick());
}

Routine UI::X2Tick() {
    _2xAnimatinIsPlaying = true;
    _2xImageFillCoeficient -= _2xFillingDelta;
    co_await WaitSeconds{TICK_WAIT};
    if (_2xImageFillCoeficient <= 1e-4f) {
        _2xUIIsShowing = false;
        _2xAnimatinIsPlaying = false;
        slide::Show(_2xBackground, false);
        if (Image* img = _2xImage.get()) img->gameObject().SetActive(false);
        co_return;
    }
    if (Image* img = _2xImage.get()) img->fillAmount = _2xImageFillCoeficient;
    _2xAnimatinIsPlaying = false;
    _2xSeconds -= SHIELD_WAIT_TIME;
}

// ---- frame rate, upgrade hint -----------------------------------------------------------

void UI::ShowFps(bool value) {
    if (Text* t = _fpsValue.get()) t->gameObject().SetActive(value);
}

void UI::UpdateFps() {
    // Real frame time: the label keeps its meaning while the game is paused. Rounded, because a
    // 60 Hz frame of 0.016666668 s would otherwise read 59, an odd number the label skips.
    float dt = Time::unscaledDeltaTime;
    if (dt <= 0) return;
    fps = int(std::lround(1.0 / double(dt)));
    if (fps % 2 == 0 && _showFps)
        if (Text* t = _fpsValue.get()) t->text = "FPS:" + std::to_string(fps);
}

void UI::ShowUpgradeAbility() {
    slide::Show(_upgradeAbility, true);
    if (_upgradeWired) return;
    if (Button* b = _upgradeButton.get()) {
        _upgradeWired = true;
        b->onClick += [] {
            if (Level* level = Level::CurrentLevel.get()) level->Upgrade();
        };
    }
}

// ---- frame and physics step -------------------------------------------------------------

void UI::Update() {
    UpdateFps();
    if (_adIsClosed) ContinueHandOff();
    HandleKeys();
}

void UI::FixedUpdate() {
    if (_playDamageAniamtion && !_damageAnimationIsPlayed) StartRoutine(DamageStep());
    if (_shieldUIIsShowing && !_shieldAnimatinIsPlaying) StartRoutine(ShieldTick());
    if (_2xUIIsShowing && !_2xAnimatinIsPlaying) StartRoutine(X2Tick());
}

}  // namespace rs

// UI: the pause menu, the death board with its advertised continue, the result window, the
// loading view and the exits out of a level.
#include "engine/audio/AudioListener.h"
#include "game/ui/level/UI.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Ui.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"
#include "game/level/AudioSourses.h"
#include "game/level/Level.h"
#include "game/level/ManagerAnimation.h"
#include "game/level/SoundList.h"
#include "game/ui/level/Slide.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rs {

namespace {
// Reads the object's own flag, not its parents', and a null reference counts as closed.
bool Active(const Ref<GameObject>& g) { return g.get() && g->activeSelf(); }

// A button that is missing or hidden, itself or through a parent, is passed over and the old
// selection stays.
void Select(const Ref<Button>& b) {
    if (Button* button = b.get(); button && button->gameObject().activeInHierarchy()) EventSystem::SetSelected(&button->gameObject());
}
}  // namespace

// ---- slides -----------------------------------------------------------------------------

void UI::Show(GameObject& window, bool stop) {
    window.SetActive(true);
    // The final true picks real time, so the slide goes on even when the time scale is 0; the
    // banners pass false for game time.
    slide::To(window, slide::PlaceOf(*_finishPosition), SLIDE_SECONDS, true);
    if (stop) StopGameLater();
}

// Unlike Show, the caller gives the target position. With hide set, the window stays active
// through the slide and is switched off only after SLIDE_SECONDS.
void UI::Animate(GameObject& window, glm::vec3 position, bool hide, bool stopGame) {
    // The delayed hide holds a Ref, not the bare reference, because the window may be destroyed
    // before the slide is over.
    Ref<GameObject> ref(&window);
    if (hide) {
        slide::To(window, position, SLIDE_SECONDS, true);
        slide::After(SLIDE_SECONDS, true, [ref] { return bool(ref.get()); }, [ref] { slide::Show(ref, false); });
    } else {
        window.SetActive(true);
        slide::To(window, position, SLIDE_SECONDS, true);
    }
    if (stopGame) StopGameLater();
}

void UI::StopGameLater() {
    // The handle holds a single tween. Overwriting it without the kill would leave an older pause
    // that CancelStop could no longer reach and that would still stop the game.
    CancelStop();
    Ref<UI> self(this);
    // The slide has ended by then; the pause is cancelled if the player resumes first.
    _stopTween = slide::After(STOP_DELAY, true, [self] { return bool(self.get()); }, [] { Time::timeScale = 0; });
}

void UI::CancelStop() { _stopTween.Kill(); }

// Cancelling comes first: a player who pauses and resumes within 0.31 s would otherwise see the
// pending tween set the time scale back to 0 after the resume.
void UI::SetTimeScale(float scale) {
    CancelStop();
    Time::timeScale = scale;
}

void UI::MuteRunSounds(bool mute) {
    Level* level = Level::CurrentLevel.get();
    if (!level) return;
    // The hero, its ManagerAnimation and its source are each optional; the level's own source is
    // taken as present whenever there is a level.
    if (GameObject* hero = level->Hero())
        if (auto* anim = hero->GetComponent<ManagerAnimation>())
            if (AudioSource* a = anim->Audio()) a->setMute(mute);
    level->AudioSourses->SourceLevel->setMute(mute);
}

// ---- wiring -----------------------------------------------------------------------------

void UI::WireButtonsOnce() {
    // Both InitMenu and InitLooseBoard come through here, and += adds to the handlers, so a second
    // pass would make one click act twice.
    if (_buttonsWired) return;
    _buttonsWired = true;
    // Every one of them is a required field.
    auto on = [](Button& b, std::function<void()> fn) { b.onClick += std::move(fn); };
    // These fields are plain objects, so the Button is looked up; an object without one is left
    // unwired and raises no error.
    auto onObject = [](GameObject& go, std::function<void()> fn) {
        if (auto* button = go.GetComponent<Button>()) button->onClick += std::move(fn);
    };
    on(*_menuButton, [this] { Pause(); });
    on(*_menuContinue, [this] { HideMenu(); });
    on(*_exit, [this] { Exit(); });
    on(*_menuReplay, [this] { Replay(); });
    on(*_looseReplay, [this] { Replay(); });
    on(*_add100Crystals, [this] { RewardAdvert(false); });
    on(*_addECrystal, [this] { RewardAdvert(true); });
    // The result window's buttons: next, replay and the menu (which leaves like the exit button).
    onObject(*_finishContiuneButton, [this] { FinishContiune(); });
    onObject(*_finishReplayButton, [this] { FinishRestart(); });
    onObject(*_finishMenuButton, [this] { Exit(); });
}

void UI::InitMenu() {
    // If this runs during a pause, the open menu and its lock must stay up; only an unpaused start
    // hides them.
    if (!_paused) {
        slide::Show(_menuBoard, false);
        slide::Show(_backgroundLock, false);
    }
    WireButtonsOnce();
    UpdateDailyQuestValues();
}

void UI::InitLooseBoard() {
    if (Level* level = Level::CurrentLevel.get()) {
        // The level keeps this callback, so it holds a Ref and does nothing once the UI is gone.
        Ref<UI> self(this);
        level->SetDieAction([self](int electro) {
            if (UI* ui = self.get()) ui->OnDie(electro);
        });
    }
    WireButtonsOnce();
    // This button is not part of WireButtonsOnce. Clearing first leaves exactly one handler
    // however often this method runs.
    _contiuneRevard->onClick.Clear();
    _contiuneRevard->onClick += [this] { Contiune(); };
    slide::Show(_upgradeAbility, false);
}

// ---- pause menu -------------------------------------------------------------------------

void UI::Pause() {
    // A pause is refused while another window is up. The death board stays active during its 0.3 s
    // slide-out, so a pause is refused for that long after a continue too.
    if (_paused || _loading || Active(_looseBoard) || Active(_finalScreen)) return;
    _paused = true;
    // A resume less than 0.2 s ago still has its hide pending, which would switch off the board
    // that is about to slide in.
    _menuHide.Kill();
    slide::Show(_panel, true);
    PlaySound(&SoundList::Button);
    UpdateDailyQuestValues();
    MuteRunSounds(true);
    // Time stops only 0.31 s from now, so the run goes on behind the board while it slides in.
    Show(*_menuBoard, true);
    slide::Show(_backgroundLock, true);
    Select(_menuContinue);
}

void UI::HideMenu() {
    if (!_paused) return;
    _paused = false;
    PlaySound(&SoundList::Button);
    slide::Show(_panel, false);
    MuteRunSounds(false);
    // This also cancels a pause still pending from StopGameLater, so resuming during the slide-in
    // works.
    SetTimeScale(1);
    slide::To(*_menuBoard, slide::PlaceOf(*_startPosition), HIDE_MENU_SECONDS, true);
    Ref<UI> self(this);
    // A pause pressed again within the slide keeps its board.
    _menuHide = slide::After(HIDE_MENU_SECONDS, true, [self] { return bool(self.get()); }, [self] {
        if (UI* ui = self.get(); ui && !ui->_paused) slide::Show(ui->_menuBoard, false);
    });
    slide::Show(_backgroundLock, false);
    // With nothing selected, Return cannot press a button of the menu that is sliding away.
    EventSystem::SetSelected(nullptr);
}

// Shows the first quest with a part still open, and the number markers up to it. With quest 0 done
// and quest 1 open, markers 0 and 1 appear and quest 1 fills the panel. The third quest (index 2)
// is shown even when done, so a finished set still has something to display. A null entry gets its
// marker but is skipped as a quest.
void UI::UpdateDailyQuestValues() {
    const auto& quests = Serializator::DailyQuestItemsInitData();
    for (std::size_t i = 0; i < quests.size(); ++i) {
        if (i < _listMenuQuestsNumbers.size()) slide::Show(_listMenuQuestsNumbers[i], true);
        const auto& q = quests[i];
        if (!q) continue;
        if (!q->Done() || !q->Done2() || i == 2) {
            _dailyQuestItem->SetData(q);
            break;
        }
    }
}

// ---- death board ------------------------------------------------------------------------

bool UI::ContinueOffered() const {
    return Active(_looseBoard) && _contiuneRevard->gameObject().activeSelf();
}

// The first death finds _canReward true and offers the continue; the next finds it false, hides
// the button and closes up the board. If _canRewardOnce is false, the button is left as it stands.
void UI::OnDie(int electroCrystals) {
    slide::Show(_panel, true);
    _crystalCount->text = "-" + std::to_string(electroCrystals);
    Show(*_looseBoard, false);
    if (_canRewardOnce) {
        _contiuneRevard->gameObject().SetActive(_canReward);
        if (!_canReward) {
            slide::Show(_bachGround, false);
            glm::vec3 p = slide::PlaceOf(_looseReplay->gameObject());
            // This has to come before CompactLooseBoard, which lowers the board's pinned children
            // by another 120; in the other order the fixed -90 would overwrite that shift.
            slide::SetPlace(_looseReplay->gameObject(), {p.x, -90.0f, p.z});
            if (auto* clip = _looseReplay->gameObject().GetComponent<ClipPlayer>()) clip->Play();
            CompactLooseBoard();
        }
    }
    // The death itself uses up the offer, whether or not the player takes it.
    _canReward = false;
    if (ContinueOffered()) Select(_contiuneRevard);
    else Select(_looseReplay);
}

// Without the continue the board has nothing to ask and its lower half would stand empty: it says
// so and closes up round what is left, shrinking from both edges about its centre.
void UI::CompactLooseBoard() {
    // The shrink is subtracted from the current size, so a second pass would take another 240 off
    // the board.
    if (_looseBoardCompact) return;
    _looseBoardCompact = true;
    _looseSubtitle->text = NO_CONTINUE_TEXT;
    GameObject* board = _looseBoard.get();
    auto* rect = board->GetComponent<RectLayout>();
    if (!rect) return;
    rect->sizeDelta.y -= LOOSE_BOARD_SHRINK;
    for (Transform* c : board->transform().children()) {
        auto* r = c->gameObject().GetComponent<RectLayout>();
        if (!r || r->anchorMin != r->anchorMax) continue;  // stretched parts follow the board's size
        // The top edge comes down by half of the 240, so a part anchored at the centre drops 120
        // to keep its distance from that edge.
        r->anchoredPosition.y -= LOOSE_BOARD_SHRINK / 2;
    }
}

// Shows the advert if it is loaded. Otherwise it tells the player and starts loading a new one for
// a later click, while the board stays open.
void UI::Contiune() {
    if (Adverts::CurrentOverlay().visible) return;  // an advert is already on screen
    PlaySound(&SoundList::Button);
    if (!_add) _add = std::make_unique<InterstitialAd>(LevelAdvertUnit(_addId));
    // Closing the advert only raises a flag; the revival is done in ContinueHandOff, which lowers
    // it again.
    _add->OnAdClosed += [this] { _adIsClosed = true; };
    if (_add->IsLoaded()) {
        Analytics::LogEvent("contiune");
        _add->Show();
        return;
    }
    Analytics::LogEvent("ad_no_load");
    ShowNotification("No internet connection :(", 3);
    // The replacement has no close handler yet; the next click adds it before showing the advert.
    _add = std::make_unique<InterstitialAd>(LevelAdvertUnit(_addId));
    _add->LoadAd();
}

void UI::ContinueHandOff() {
    // Lowered first, so one closed advert gives one continue.
    _adIsClosed = false;
    if (Level* level = Level::CurrentLevel.get()) level->Contiune();
    StartUp();
    Animate(*_looseBoard, _startPositionLooseBoard, true, false);
    slide::Show(_panel, false);
    AudioListener::setVolume(1);
    EventSystem::SetSelected(nullptr);
}

// ---- result window ----------------------------------------------------------------------

void UI::ShowFinalWindow(const LevelData& data) {
    Level* level = Level::CurrentLevel.get();
    slide::Show(_panel, true);
    Show(*_finalScreen, false);
    int caught = level ? level->CatchedCrystals() : 0;
    // Despite its name, CatchedUsualCrystals feeds the label that the electro reward later raises;
    // CatchedCrystals feeds the one raised by 100.
    int caughtElectro = level ? level->CatchedUsualCrystals() : 0;
    _catchedCrystals->text = std::to_string(caught);
    _catchedUCrystals->text = std::to_string(caughtElectro);
    _killedEnemies->text = data.KillsInfo();
    _remaningLifes->text = data.LifesInfo();
    int stars = data.CountStar();
    _headerFinishText->text = stars == 1 ? "NOT BAD" : stars == 2 ? "GOOD" : "GREAT";
    if (stars == 3) {
        // With three stars the next button moves to the middle, x = 0, and keeps its height.
        glm::vec3 p = slide::PlaceOf(*_finishContiuneButton);
        slide::SetPlace(*_finishContiuneButton, {0, p.y, 0});
    }
    StartRoutine(ShowStars(stars));
    // The labels show what the reward adverts add; subscribing must not count as a reward.
    if (_playerData && !_resultSource) {
        // Remembering the source keeps a second showing of the window from subscribing again.
        _resultSource = _playerData;
        // While this is false both handlers return at once. A call made during subscribing would
        // otherwise turn 37 caught crystals into 137 before any advert was watched.
        _resultCountersArmed = false;
        _resultElectroToken = _playerData->SetChangeCounECrystal([this](int n) { UpdateECrystalsCount(n); });
        _resultUsualToken = _playerData->SetChangeCounUCystal([this](int n) { UpdateCrystalsCount(n); });
        _resultCountersArmed = true;
    }
    if (GameObject* next = _finishContiuneButton.get(); next && next->activeInHierarchy())
        EventSystem::SetSelected(next);
}

// The 0.4 s wait lets the 0.3 s slide end first. It runs in game time, which works because
// ShowFinalWindow does not stop the game. A count of 0 leaves the stars as they are.
Routine UI::ShowStars(int count) {
    co_await WaitSeconds{STARS_DELAY};
    if (count >= 3) {
        slide::Show(_firstStar, true);
        slide::Show(_secondStar, true);
        slide::Show(_thirdStar, true);
    } else if (count == 2) {
        slide::Show(_firstStar, true);
        slide::Show(_secondStar, true);
        slide::Show(_thirdStar, false);
    } else if (count == 1) {
        slide::Show(_firstStar, true);
    }
}

// The argument is ignored: the label shows this run's catch plus the reward of 100, not the purse
// total.
void UI::UpdateCrystalsCount(int) {
    if (!_resultCountersArmed) return;
    Level* level = Level::CurrentLevel.get();
    _catchedCrystals->text = std::to_string((level ? level->CatchedCrystals() : 0) + 100);
}

void UI::UpdateECrystalsCount(int) {
    if (!_resultCountersArmed) return;
    Level* level = Level::CurrentLevel.get();
    _catchedUCrystals->text = std::to_string((level ? level->CatchedUsualCrystals() : 0) + 1);
}

void UI::RewardAdvert(bool electro) {
    try {
        // Both buttons go at once, so a result gives one reward advert at most, and they stay
        // hidden if showing it fails.
        _add100Crystals->gameObject().SetActive(false);
        _addECrystal->gameObject().SetActive(false);
        // Thrown into the catch below, so a missing advert and an exception from Show are reported
        // the same way.
        if (!_adRevard) throw std::runtime_error("no reward advert");
        // The crystals are credited when the advert closes, and the purse subscriptions from
        // ShowFinalWindow then update the label. Only the flag is captured, so the credit does not
        // need the UI.
        _adRevard->OnAdClosed += [electro] {
            PlayerData& p = PlayerData::GetPlayerData();
            if (electro) p.AddElectroCrystal(1);
            else p.AddUsualCrystals(100);
        };
        _adRevard->Show();
    } catch (const std::exception& e) {
        ShowNotification(electro ? "UI 330" : "UI 311", 3);
        auto& handlers = Serializator::ExceptionAction();
        if (!handlers.Empty()) handlers.Invoke(e, electro ? "UI 330" : "UI 313");
    }
}

// ---- exits ------------------------------------------------------------------------------

void UI::Replay() {
    if (_loading) return;
    PlaySound(&SoundList::Button);
    // The time scale is static and may be 0 or about to become 0 from the pause menu, so it is
    // reset before the level restarts.
    SetTimeScale(1);
    ShowLoadView();
    if (Level* level = Level::CurrentLevel.get()) level->Restart();
    Log::Message("Restart");
}

void UI::Exit() {
    if (_loading) return;
    PlaySound(&SoundList::Button);
    SetTimeScale(1);
    ShowLoadView();
    auto actions = _exitAction;  // a callback may add another
    // The callbacks run in the order they were added, before the main menu is loaded.
    for (auto& a : actions)
        if (a) a();
    if (Level* level = Level::CurrentLevel.get()) level->LoadMainMenu();
    Log::Message("Exit");
}

void UI::FinishContiune() {
    if (_loading) return;
    Log::Message("Fnish Continue");
    ShowLoadView();
    Level* level = Level::CurrentLevel.get();
    // The same button leads to the next scene by default, or to the main menu when this flag is
    // set.
    if (_contiuneExit) {
        Log::Message("Continue Exit");
        if (level) level->LoadMainMenu();
    } else {
        Log::Message("Continue Next");
        if (level) level->LoadNextScene();
    }
}

void UI::FinishRestart() {
    if (_loading) return;
    ShowLoadView();
    if (Level* level = Level::CurrentLevel.get()) level->Restart();
}

void UI::AddActionExit(std::function<void()> action) { _exitAction.push_back(std::move(action)); }

void UI::ShowLoadView() {
    // Raising this locks the level's exits: later clicks on replay, exit or next return early,
    // Pause refuses, and WindowButtons gives nothing to move between.
    _loading = true;
    slide::Show(_loadWindow, true);
    EventSystem::SetSelected(nullptr);
}

std::string UI::OpenWindow() const {
    // The order settles overlaps, with the loading view hiding the rest. Pause is read from the
    // flag, not the board, because the board stays active for 0.2 s after a resume.
    if (Active(_loadWindow)) return "loading";
    if (Active(_finalScreen)) return "result";
    if (Active(_looseBoard)) return "death";
    if (_paused) return "pause";
    return "";
}

// ---- keys -------------------------------------------------------------------------------

void UI::HandleKeys() {
    // Like a phone game: switching away (alt-tab, a call) pauses a running level.
    if (Input::focusLost() && !_loading && OpenWindow().empty()) Pause();
    Navigate();
    if (!Input::backDown() || _loading) return;
    // Back only toggles the pause menu: with the death board or the result open and no pause,
    // neither branch runs.
    if (_paused) HideMenu();
    else if (OpenWindow().empty()) Pause();
}

// The buttons of the open window, in reading order, for arrows, WASD and the gamepad stick.
std::vector<Button*> UI::WindowButtons() const {
    // Built afresh on each call, so a button that has just been hidden, such as a used reward,
    // drops out. The windows are tested in the same order as in OpenWindow.
    std::vector<Button*> out;
    auto add = [&](Button* b) {
        if (b && b->gameObject().activeInHierarchy() && b->IsInteractable()) out.push_back(b);
    };
    auto addObject = [&](const Ref<GameObject>& g) { add(g.get() ? g->GetComponent<Button>() : nullptr); };
    if (_loading) return out;
    if (Active(_finalScreen)) {
        add(_add100Crystals.get());
        add(_addECrystal.get());
        addObject(_finishContiuneButton);
        addObject(_finishReplayButton);
        addObject(_finishMenuButton);
    } else if (Active(_looseBoard)) {
        add(_contiuneRevard.get());
        add(_looseReplay.get());
    } else if (_paused) {
        add(_menuContinue.get());
        add(_menuReplay.get());
        add(_exit.get());
    }
    return out;
}

void UI::Navigate() {
    glm::vec2 s = Input::stick();
    float push = std::max(std::abs(s.x), std::abs(s.y));
    // Two thresholds keep a wavering stick from stepping repeatedly: a push to 0.6 steps once,
    // easing to 0.4 still counts as held, and only below 0.3 can the next push past 0.5 step
    // again.
    if (push < 0.3f) _navHeld = false;
    if (Input::GetKeyDown("Tab")) _keyboardFocus = true;  // the event system moves the selection itself
    int step = 0;
    // Key presses count even when pressed and released within one frame; the stick by its edge.
    for (const char* k : {"Down", "Right", "S", "D"})
        if (Input::GetKeyDown(k)) step = 1;
    for (const char* k : {"Up", "Left", "W", "A"})
        if (Input::GetKeyDown(k)) step = -1;
    if (step) _navHeld = push > 0.5f;  // a held key must not also step as a stick push
    else if (!_navHeld && push > 0.5f) {
        _navHeld = true;
        // On a diagonal, down or right wins: up and right at (0.6, 0.7) still steps on.
        step = (s.y < -0.5f || s.x > 0.5f) ? 1 : -1;  // down and right go on, up and left go back
    }
    std::vector<Button*> buttons = WindowButtons();
    if (step && !buttons.empty()) {
        _keyboardFocus = true;
        GameObject* sel = EventSystem::selected();
        auto it = std::find_if(buttons.begin(), buttons.end(), [&](Button* b) { return &b->gameObject() == sel; });
        int n = int(buttons.size());
        // If the selection is not in this window, either direction lands on the first button.
        // Otherwise the index moves by one and the clamp stops it at the ends: with three buttons,
        // 2 + 1 = 3 becomes 2, with no wrap.
        int i = it == buttons.end() ? 0 : int(it - buttons.begin()) + step;
        i = std::clamp(i, 0, n - 1);
        EventSystem::SetSelected(&buttons[std::size_t(i)]->gameObject());
    }
    // Called even without a step, so the ring also follows a selection changed by Tab or by a
    // window opening.
    ShowFocus();
}

// A ring round the selected button once keys or a gamepad are in use; touch players never see it.
void UI::ShowFocus() {
    GameObject* sel = EventSystem::selected();
    for (Button* b : WindowButtons())
        if (Transform* ring = b->transform().Find("Focus")) {
            bool on = _keyboardFocus && sel == &b->gameObject();
            // The flag is written only when it changes. Buttons without a child named Focus are
            // skipped above.
            if (ring->gameObject().activeSelf() != on) ring->gameObject().SetActive(on);
        }
}

}  // namespace rs

/*
 * Builds the level interface in code and keeps it current: callbacks from the hero, player data
 * and level fill counters and open the death board, buttons set flags or call the level, and
 * Update runs the timers and mirrors the advert state. Build does its work once, for whichever of
 * Awake, Start or two of the setters comes first, so those setters may precede Start. A continue
 * travels through flags: the tap marks it pending, a closed or absent advert marks it due, and
 * Update carries it out. Pausing uses the global time scale, which must return to 1 before the
 * scene is left.
 */
#include "game/level/SimpleLevelUI.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Ui.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerData.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/Level.h"

#include <fmt/format.h>

namespace rs {
RS_REGISTER(SimpleLevelUI)

namespace {
// Channels run from 0 to 1. kGold and kStarOff also mark earned and unearned stars in
// ShowFinalWindow.
const Color kConfirm{0.30f, 0.78f, 0.36f, 1};
const Color kCancel{0.55f, 0.58f, 0.62f, 1};
const Color kPremium{0.62f, 0.36f, 0.95f, 1};
const Color kPanel{0.13f, 0.16f, 0.27f, 0.92f};
const Color kGold{1.0f, 0.82f, 0.25f, 1};
const Color kStarOff{0.35f, 0.38f, 0.45f, 1};
}  // namespace

void SimpleLevelUI::Awake() { Build(); }

// Creates a child with a layout and a tinted image. A named sprite is drawn sliced, so its borders
// keep their shape when the panel is resized; an empty name selects the simple type, as the
// loading and advert views do.
GameObject* SimpleLevelUI::Panel(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                                 glm::vec2 size, Color color, const std::string& sprite) {
    GameObject* go = GameObject::Create(gameObject().scene(), name, parent);
    go->AddComponent<RectLayout>()->Anchor(anchor, pos, size);
    auto* img = go->AddComponent<Image>();
    img->sprite = sprite;
    img->type = sprite.empty() ? Image::Type::Simple : Image::Type::Sliced;
    img->color = color;
    return go;
}

Text* SimpleLevelUI::Label(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                           glm::vec2 size, float fontSize, const std::string& text, Color color) {
    GameObject* go = GameObject::Create(gameObject().scene(), name, parent);
    go->AddComponent<RectLayout>()->Anchor(anchor, pos, size);
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = true;
    t->color = color;
    t->shadow = true;
    return t;
}

// The position is measured from the parent's centre, because the anchor is fixed at {0.5, 0.5};
// Panel and Label leave the anchor to their callers. The caption is a child stretched over the
// button, so it follows the button's size.
Button* SimpleLevelUI::MakeButton(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size,
                                  Color color, const std::string& caption, std::function<void()> onClick) {
    GameObject* go = Panel(name, parent, {0.5f, 0.5f}, pos, size, color, "Button");
    auto* b = go->AddComponent<Button>();
    b->onClick += std::move(onClick);
    GameObject* cap = GameObject::Create(gameObject().scene(), "Caption", &go->transform());
    cap->AddComponent<RectLayout>()->Stretch();
    auto* t = cap->AddComponent<Text>();
    t->text = caption;
    t->fontSize = 64;
    t->bold = true;
    t->shadow = true;
    return b;
}

void SimpleLevelUI::Build() {
    // Four methods call this, and a second pass would add another canvas and a duplicate set of
    // windows.
    if (_built) return;
    _built = true;
    Transform* root = &transform();
    auto* canvas = gameObject().AddComponent<Canvas>();
    canvas->sortingOrder = 10;
    gameObject().AddComponent<RectLayout>()->Stretch();
    _canvas = &gameObject();

    // HUD: counters along the top, the shield control at the lower right.
    GameObject* hud = GameObject::Create(gameObject().scene(), "HUD", root);
    hud->AddComponent<RectLayout>()->Stretch();
    _hud = hud;
    Transform* h = &hud->transform();
    // Anchor {0, 1} is the top left corner and {1, 1} the top right, so offsets point inwards:
    // {170, -90} is 170 to the right of the left edge and 90 below the top.
    Panel("LifesBack", h, {0, 1}, {170, -90}, {300, 120}, Color(0, 0, 0, 0.35f));
    Panel("LifesIcon", h, {0, 1}, {80, -90}, {90, 90}, Color(1, 0.25f, 0.3f, 1), "Heart");
    // The "3" here and the zeros below are placeholders until the hero's and player data's
    // callbacks write the real counts.
    _lifesText = Label("Lifes", h, {0, 1}, {210, -90}, {180, 100}, 72, "3");
    Panel("CrystalsBack", h, {1, 1}, {-190, -90}, {340, 120}, Color(0, 0, 0, 0.35f));
    Panel("CrystalIcon", h, {1, 1}, {-300, -90}, {90, 90}, Color(1), "Crystal");
    _crystalsText = Label("Crystals", h, {1, 1}, {-160, -90}, {220, 100}, 64, "0");
    Panel("ElectroBack", h, {1, 1}, {-190, -230}, {340, 120}, Color(0, 0, 0, 0.35f));
    Panel("ElectroIcon", h, {1, 1}, {-300, -230}, {90, 90}, Color(1), "ElectroCrystal");
    _electroText = Label("Electro", h, {1, 1}, {-160, -230}, {220, 100}, 64, "0");
    _rateText = Label("Rate2X", h, {0.5f, 1}, {0, -250}, {600, 100}, 64, "", kGold);
    _upgradeText = Label("Upgrade", h, {0.5f, 1}, {0, -370}, {900, 80}, 44, "", Color(0.7f, 1, 0.7f, 1));
    _fpsText = Label("Fps", h, {0, 0}, {120, 60}, {220, 60}, 36, "");
    MakeButton("Pause", h, {0, 880}, {130, 130}, kCancel, "II", [this] { SetPaused(true); });
    {
        // The caption stays empty because this button has its own label, which Update switches
        // between the hint and the countdown.
        Button* b = MakeButton("ShieldButton", h, {380, -760}, {240, 240}, Color(0.25f, 0.55f, 1, 0.95f), "",
                               [this] { OnShieldTap(); });
        // MakeButton gave the image a sliced "Button" sprite; a circle must be drawn whole, so
        // both the sprite and the type are replaced.
        b->gameObject().GetComponent<Image>()->sprite = "Circle";
        b->gameObject().GetComponent<Image>()->type = Image::Type::Simple;
        Panel("Icon", &b->transform(), {0.5f, 0.5f}, {0, 10}, {130, 130}, Color(1), "Shield");
        _shieldText = Label("Time", &b->transform(), {0.5f, 0}, {0, -40}, {240, 70}, 44, "x2 tap");
    }

    GameObject* notice = Panel("Notification", root, {0.5f, 1}, {0, -520}, {960, 150}, kPanel);
    _noticeText = Label("Text", &notice->transform(), {0.5f, 0.5f}, {0, 0}, {920, 140}, 46, "");
    // Hidden until ShowNotification activates it; Update hides it again when its time runs out.
    notice->SetActive(false);
    _notice = notice;

    // Pause.
    GameObject* pause = Panel("Pause", root, {0.5f, 0.5f}, {0, 0}, {860, 900}, kPanel);
    Label("Title", &pause->transform(), {0.5f, 1}, {0, -120}, {800, 140}, 96, "Paused");
    MakeButton("Resume", &pause->transform(), {0, 120}, {600, 150}, kConfirm, "Resume", [this] { SetPaused(false); });
    MakeButton("Restart", &pause->transform(), {0, -60}, {600, 150}, kCancel, "Restart", [this] {
        // Time has to run again before the level is left, since the scale is global and not part
        // of this window. The Exit button below keeps the same order.
        SetPaused(false);
        if (Level* l = Level::CurrentLevel.get()) l->Restart();
    });
    MakeButton("Exit", &pause->transform(), {0, -240}, {600, 150}, kCancel, "Menu", [this] {
        SetPaused(false);
        Exit();
    });
    pause->SetActive(false);
    _pauseWindow = pause;

    // Death board.
    GameObject* death = Panel("Death", root, {0.5f, 0.5f}, {0, 0}, {900, 1000}, kPanel);
    Label("Title", &death->transform(), {0.5f, 1}, {0, -120}, {820, 140}, 100, "You fell!", Color(1, 0.5f, 0.45f, 1));
    _deathInfo = Label("Info", &death->transform(), {0.5f, 1}, {0, -280}, {820, 120}, 44, "");
    _continueButton = MakeButton("Continue", &death->transform(), {0, 60}, {640, 160}, kPremium, "Continue (ad)",
                                 [this] {
                                     // A tap is ignored while an earlier one is still waiting for
                                     // its advert, and after the continue has been spent.
                                     if (_continueUsed || _continuePending) return;
                                     _continuePending = true;
                                     // If Show succeeds, the handler returns and OnAdClosed,
                                     // connected in Start, finishes the job. The null check covers
                                     // a tap before Start has created the advert.
                                     if (_continueAd && _continueAd->IsLoaded() && _continueAd->Show()) return;
                                     // No advert to watch: the continue is still given.
                                     Analytics::LogEvent("ad_no_load");
                                     // Setting the flag instead of calling the level lets both
                                     // routes, with and without an advert, meet in the same block
                                     // of Update.
                                     _continueNow = true;
                                 });
    MakeButton("Restart", &death->transform(), {0, -130}, {640, 150}, kConfirm, "Restart", [] {
        if (Level* l = Level::CurrentLevel.get()) l->Restart();
    });
    MakeButton("Exit", &death->transform(), {0, -310}, {640, 150}, kCancel, "Menu", [this] { Exit(); });
    death->SetActive(false);
    _deathWindow = death;

    // Result window.
    GameObject* result = Panel("Result", root, {0.5f, 0.5f}, {0, 0}, {900, 1100}, kPanel);
    Label("Title", &result->transform(), {0.5f, 1}, {0, -110}, {820, 140}, 96, "Level complete!", kGold);
    for (int i = 0; i < 3; ++i) {
        // The x offsets come out as -230, 0 and 230 for i = 0, 1, 2, and the middle star sits 30
        // higher than its neighbours. Stars are stored from left to right, an order
        // ShowFinalWindow relies on.
        GameObject* s = Panel("Star" + std::to_string(i + 1), &result->transform(), {0.5f, 1},
                              {float(i - 1) * 230.0f, i == 1 ? -300.0f : -330.0f}, {200, 200}, kStarOff, "Star");
        _stars.emplace_back(s->GetComponent<Image>());
    }
    _resultInfo = Label("Info", &result->transform(), {0.5f, 0.5f}, {0, 60}, {820, 160}, 48, "");
    MakeButton("Next", &result->transform(), {0, -140}, {640, 160}, kConfirm, "Next", [] {
        if (Level* l = Level::CurrentLevel.get()) l->LoadNextScene();
    });
    MakeButton("Restart", &result->transform(), {-170, -340}, {300, 140}, kCancel, "Again", [] {
        if (Level* l = Level::CurrentLevel.get()) l->Restart();
    });
    // Goes straight to the main menu, so the callbacks from AddActionExit run only for the pause
    // and death menus, which use Exit.
    MakeButton("Menu", &result->transform(), {170, -340}, {300, 140}, kCancel, "Menu", [] {
        if (Level* l = Level::CurrentLevel.get()) l->LoadMainMenu();
    });
    result->SetActive(false);
    _resultWindow = result;

    GameObject* load = Panel("Loading", root, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, Color(0.08f, 0.1f, 0.2f, 1), "");
    // Panel has just set a fixed size; stretching afterwards makes the view follow its parent
    // instead. The advert overlay is treated the same way.
    load->GetComponent<RectLayout>()->Stretch();
    Label("Text", &load->transform(), {0.5f, 0.5f}, {0, 0}, {900, 200}, 96, "Loading...");
    load->SetActive(false);
    _loadView = load;

    // The interstitial covers everything while it shows.
    GameObject* ad = Panel("Advert", root, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, Color(0.05f, 0.05f, 0.08f, 0.97f), "");
    ad->GetComponent<RectLayout>()->Stretch();
    Label("Title", &ad->transform(), {0.5f, 0.5f}, {0, 200}, {900, 200}, 90, "Advertisement", Color(1, 1, 1, 0.9f));
    _advertText = Label("Time", &ad->transform(), {0.5f, 0.5f}, {0, 0}, {900, 120}, 56, "");
    // This only tells Adverts to close. The panel disappears when Update sees that the overlay is
    // no longer visible.
    MakeButton("Close", &ad->transform(), {420, 860}, {150, 150}, kCancel, "X", [] { Adverts::CloseOverlay(); });
    ad->SetActive(false);
    _advert = ad;
}

void SimpleLevelUI::Start() {
    Build();
    // A death can arrive here or through the DieAction handler in SetHeroDestroyer. ShowDeath
    // ignores the second call while the board is open, so the first one decides the text.
    if (Level* level = Level::CurrentLevel.get()) level->SetDieAction([this](int electro) { ShowDeath(electro); });
    _continueAd = std::make_unique<InterstitialAd>(Adverts::Settings().levelUnitId);
    _continueAd->OnAdClosed += [this] {
        Analytics::LogEvent("contiune");
        _continueNow = true;  // the continue itself waits for the next frame
    };
    _continueAd->LoadAd();
}

void SimpleLevelUI::OnDestroy() {
    // The registered handlers capture this, so they are removed before the component goes;
    // otherwise a later crystal change would call into a destroyed object.
    if (_player) {
        _player->RemoveChangeCounUCystal(_usualToken);
        _player->RemoveChangeCounECrystal(_electroToken);
    }
    // Covers leaving the scene while paused: the scale is global, and a value of 0 would freeze
    // whatever runs next.
    if (_paused) Time::timeScale = 1;
}

void SimpleLevelUI::SetHeroDestroyer(HeroDestroyer& destroyer) {
    Build();
    destroyer.SetGetDamageAction([this](int lifes) {
        // A hit can take off more lives than are left, so the display stops at zero: -1 is shown
        // as 0.
        if (Text* t = _lifesText.get()) t->text = std::to_string(std::max(0, lifes));
    }, true);
    destroyer.AddHealthAction += [this](int lifes, float) {
        if (Text* t = _lifesText.get()) t->text = std::to_string(lifes);
    };
    destroyer.DieAction += [this] {
        Level* l = Level::CurrentLevel.get();
        ShowDeath(l ? l->CatchedUsualCrystals() : 0);
    };
}

void SimpleLevelUI::SetUpdateDataUsualCrystal(PlayerData& playerData) {
    Build();
    // Registering the same data twice would add a second pair of handlers and overwrite the tokens
    // needed to remove the first pair.
    if (_player == &playerData) return;
    // When the data object changes, the old one must stop writing to these counters before the new
    // tokens replace its own.
    if (_player) {
        _player->RemoveChangeCounUCystal(_usualToken);
        _player->RemoveChangeCounECrystal(_electroToken);
    }
    _player = &playerData;
    _usualToken = playerData.SetChangeCounUCystal([this](int n) {
        if (Text* t = _crystalsText.get()) t->text = std::to_string(n);
    });
    _electroToken = playerData.SetChangeCounECrystal([this](int n) {
        if (Text* t = _electroText.get()) t->text = std::to_string(n);
    });
}

void SimpleLevelUI::SetShieldModeEvent(std::function<int()> shieldRequest, float shieldSeconds) {
    _shieldRequest = std::move(shieldRequest);
    _shieldSeconds = shieldSeconds;
}

void SimpleLevelUI::OnShieldTap() {
    // Unscaled time keeps the double-tap window in real seconds whatever the time scale is.
    float now = float(Time::unscaledTime);
    bool doubleTap = now - _lastShieldTap <= DOUBLE_TAP_SECONDS;
    // A completed pair resets the memory, so a third quick tap starts a new pair. Taps at 10.0,
    // 10.3 and 10.5 s give one request, at 10.3: the gap is 0.3, within 0.4, and the tap at 10.5
    // is then compared with -10. The same -10 as the field's initial value keeps the very first
    // tap from counting as a second one.
    _lastShieldTap = doubleTap ? -10 : now;
    if (!doubleTap || !_shieldRequest) return;
    // The answer is a code: 0 means a shield is already running, 1 means too few crystals, and any
    // other value means the shield has started.
    int answer = _shieldRequest();
    if (answer == 0) ShowNotification("Shield is using", 2);
    else if (answer == 1) ShowNotification("No enought crystals", 2);
    else {
        ShowShieldTime(_shieldSeconds);
        ShowShieldEffect(_shieldSeconds);
    }
}

void SimpleLevelUI::ShowFps(bool show) {
    _showFps = show;
    // Blanked in both cases: when switched off nothing refreshes the text, and when switched on
    // Update fills it after the first full interval.
    if (Text* t = _fpsText.get()) t->text = "";
}
// Sets the countdown outright, so it can also shorten it; ShowShieldEffect below only ever
// lengthens it. With 3 s left, a call with 2 gives 2 here but leaves 3 there.
void SimpleLevelUI::ShowShieldTime(float seconds) { _shieldLeft = seconds; }
void SimpleLevelUI::ShowShieldEffect(float seconds) { _shieldLeft = std::max(_shieldLeft, seconds); }
void SimpleLevelUI::Show2XTime(int seconds) { _rateLeft = float(seconds); }
void SimpleLevelUI::ShowUpgradeAbility() {
    if (Text* t = _upgradeText.get()) t->text = "Upgrade in the menu!";
}

// A new message replaces the current one and restarts its time; there is no queue. The time must
// be above zero for Update to hide the notice again.
void SimpleLevelUI::ShowNotification(const std::string& text, float time) {
    _notificationText = text;
    _noticeLeft = time;
    if (Text* t = _noticeText.get()) t->text = text;
    if (GameObject* n = _notice.get()) n->SetActive(true);
}

void SimpleLevelUI::AddActionExit(std::function<void()> callback) { _exitActions.push_back(std::move(callback)); }

void SimpleLevelUI::Exit() {
    // Iterating over a copy keeps the loop valid if a callback registers another one; such a late
    // addition is not run in this pass.
    auto actions = _exitActions;
    for (auto& a : actions) a();
    if (Level* l = Level::CurrentLevel.get()) l->LoadMainMenu();
}

// Resuming sets the scale to 1 rather than to the value it had before the pause. _paused is kept
// so that OnDestroy knows whether to restore it.
void SimpleLevelUI::SetPaused(bool on) {
    _paused = on;
    Time::timeScale = on ? 0.0f : 1.0f;
    if (GameObject* p = _pauseWindow.get()) p->SetActive(on);
}

// Remains true while the advert is showing, because _continueUsed is set only when Update performs
// the continue.
bool SimpleLevelUI::ContinueOffered() const {
    GameObject* d = _deathWindow.get();
    return d && d->activeSelf() && !_continueUsed;
}

void SimpleLevelUI::ShowDeath(int electroToLose) {
    // The board must exist and be closed; this check also covers the unchecked use of _deathWindow
    // at the end.
    if (GameObject* d = _deathWindow.get(); !d || d->activeSelf()) return;
    if (Text* t = _deathInfo.get())
        t->text = electroToLose > 0 ? fmt::format("Leave now and lose {} electro crystals", electroToLose)
                                    : std::string("Watch an advert to run on");
    // After the one continue has been used, the board opens with only Restart and Menu.
    if (Button* b = _continueButton.get()) b->gameObject().SetActive(!_continueUsed);
    _deathWindow->SetActive(true);
}

void SimpleLevelUI::ShowFinalWindow(const LevelData& record) {
    // The result replaces the death board, should that still be open.
    if (GameObject* d = _deathWindow.get()) d->SetActive(false);
    int stars = record.CountStar();
    // With a count of 2, indices 0 and 1 turn gold and index 2 turns grey. Grey is written too, so
    // an earlier result does not linger.
    for (int i = 0; i < int(_stars.size()); ++i)
        if (Image* s = _stars[std::size_t(i)].get()) s->color = i < stars ? kGold : kStarOff;
    if (Text* t = _resultInfo.get())
        t->text = fmt::format("Kills {}   Lives {}", record.KillsInfo(), record.LifesInfo());
    if (GameObject* r = _resultWindow.get()) r->SetActive(true);
}

void SimpleLevelUI::ShowLoadView() {
    if (GameObject* r = _resultWindow.get()) r->SetActive(false);
    if (GameObject* l = _loadView.get()) l->SetActive(true);
}

// Returns one name even if several windows are open, and the order of the checks is the priority:
// loading hides result, result hides death, death hides pause. Neither the notice nor the advert
// overlay is reported, and an empty string means none of the four is open.
std::string SimpleLevelUI::OpenWindow() const {
    auto open = [](const Ref<GameObject>& g) { return g.get() && g->activeSelf(); };
    if (open(_loadView)) return "loading";
    if (open(_resultWindow)) return "result";
    if (open(_deathWindow)) return "death";
    if (open(_pauseWindow)) return "pause";
    return "";
}

void SimpleLevelUI::Update() {
    float dt = Time::deltaTime;
    // Carries out a continue requested by the button or the closed advert. The flags are settled
    // and the board is hidden before the level is called, so a new death during that call could
    // open the board again, this time without the Continue button.
    if (_continueNow) {
        _continueNow = false;
        _continuePending = false;
        _continueUsed = true;
        if (GameObject* d = _deathWindow.get()) d->SetActive(false);
        if (Level* l = Level::CurrentLevel.get()) l->Contiune();
    }
    // Time is subtracted only while some is left, so the notice is hidden once, on the frame that
    // crosses zero.
    if (_noticeLeft > 0 && (_noticeLeft -= dt) <= 0)
        if (GameObject* n = _notice.get()) n->SetActive(false);
    if (Text* t = _shieldText.get()) {
        _shieldLeft = std::max(0.0f, _shieldLeft - dt);
        // Rounding up keeps the display from reaching 0 early: 2.1 s left shows "3s", 0.4 shows
        // "1s", and only at zero does the hint return.
        t->text = _shieldLeft > 0 ? fmt::format("{:.0f}s", std::ceil(_shieldLeft)) : "x2 tap";
    }
    if (Text* t = _rateText.get()) {
        _rateLeft = std::max(0.0f, _rateLeft - dt);
        t->text = _rateLeft > 0 ? fmt::format("2X FIRE {:.0f}", std::ceil(_rateLeft)) : "";
    }
    if (_showFps) {
        _fpsAccum += Time::unscaledDeltaTime;
        ++_fpsFrames;
        // Averages over at least half a second so the number stays readable: 30 frames in 0.5 s
        // give 60 fps. Unscaled time keeps it working while paused, when scaled time stands still.
        if (_fpsAccum >= 0.5f) {
            if (Text* t = _fpsText.get()) t->text = fmt::format("{:.0f} fps", float(_fpsFrames) / _fpsAccum);
            _fpsAccum = 0;
            _fpsFrames = 0;
        }
    }
    // The overlay state is polled each frame, so the panel follows Adverts however the advert was
    // opened or closed.
    Adverts::Overlay o = Adverts::CurrentOverlay();
    if (GameObject* ad = _advert.get()) {
        // Activation is touched only when the state changes, not on every frame.
        if (ad->activeSelf() != o.visible) ad->SetActive(o.visible);
        if (o.visible)
            if (Text* t = _advertText.get()) t->text = fmt::format("closes in {:.0f} s", std::ceil(o.remaining));
    }
}

}  // namespace rs

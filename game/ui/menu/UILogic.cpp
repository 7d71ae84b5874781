/*
 * Runs the menu from loading to leaving: Awake reads the stored game mode, Start loads the roster,
 * player record and settings, and Wire attaches lambdas to the views so that a tap ends in one of
 * the methods below. Those methods change a hero or the player record in memory, push the result
 * back to the views, and write it through Serializator. Two indices run through the code:
 * _currentHeroIndex is the hero being browsed, _selectedHeroIndex the one chosen for play, and
 * BackToUI brings them together again. Transitions that need time are coroutines, so state can
 * change between their waits.
 */
#include "game/ui/menu/UILogic.h"

#include "game/track/FonChanger.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/SceneManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/services/Analytics.h"
#include "engine/services/DataDir.h"
#include "engine/ui/EventSystem.h"
#include "game/data/Serializator.h"
#include "game/level/Level.h"
#include "game/ui/level/GuideFinger.h"
#include "game/ui/menu/MenuText.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

namespace rs {

RS_REGISTER(UILogic)

void UILogic::Reflect(TypeBuilder<UILogic>& t) {
    t.Required(RS_FIELD(_visualHeroes))
        .Required(RS_FIELD(_camera))
        .Required(RS_FIELD(_buyUI))
        .Required(RS_FIELD(_startUI))
        .Required(RS_FIELD(_startUI_2))
        .Required(RS_FIELD(_upgradeUI))
        .Required(RS_FIELD(_sourses))
        .Required(RS_FIELD(_fpsValue))
        .Required(RS_FIELD(_newModeDecoration))
        .Required(RS_FIELD(_modeBackground))
        .Required(RS_FIELD(_inDevelopmentMode))
        .Field(RS_FIELD(_defMaterial))
        .Field(RS_FIELD(_materials_2))
        .Field(RS_FIELD(_materials_3))
        .Required(RS_FIELD(_meshes))
        .Required(RS_FIELD(_packsParticles))
        .Required(RS_FIELD(_fonChanger))
        .Field(RS_FIELD(_animationTime));
}

namespace {

using Stats = StartUI_2::StatsWindowAnimation;

// Returns the price of the step after level, or -1 when there is none. With five entries, level 3
// gives the price of entry 4, while level 4 looks for entry 5 and gives -1. Level -1 still finds
// entry 0; anything lower is stopped by the sign check, because the cast to size_t would turn it
// into a huge index.
template <typename T>
int NextPrice(const std::vector<UpgradeLevel<T>>& table, int level) {
    std::size_t next = std::size_t(level + 1);
    return level + 1 >= 0 && next < table.size() ? table[next].GetPrice() : -1;
}

// Joins the names from the root down to the object, the form ClickPath is given: a Play button
// under StartUI under Canvas becomes "Canvas/StartUI/Play".
std::string PathOf(const GameObject& go) {
    std::string path = go.name();
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

}  // namespace

// ---- start-up --------------------------------------------------------------------------------

void UILogic::Awake() {
    try {
        // Start branches on this value. If the read throws, the error is reported and _gameMode
        // keeps its initial 0.
        _gameMode = Serializator::DeSerializeData(DataName::GameMode);
    } catch (const std::exception& e) {
        Serializator::Report(e, "UILogic.sc Awake s.81");
    }
}

void UILogic::Start() {
    // One try covers the whole set-up, so a throw at any step skips all the steps after it,
    // including the wiring if that has not happened yet.
    try {
        Serializator::DeSerializeLevelsData();

        _startUI->gameObject().SetActive(true);
        _upgradeUI->gameObject().SetActive(true);
        _buyUI->gameObject().SetActive(true);
        // The objects are switched on first and the two later screens then closed through their
        // own SetActive, which for the upgrade screen switches its _rootObj.
        _buyUI->SetActive(false);
        _upgradeUI->SetActive(false);

        // The listener is added first, then the reports gathered during start-up are passed to the
        // same Log. The lambda captures this, so the token is kept for OnDestroy to remove it.
        _logToken = Serializator::ExceptionAction() += [this](const std::exception& e, const std::string& text) { Log(e, text); };
        for (const auto& [message, text] : Serializator::StartUpReports()) Log(std::runtime_error(message), text);

        // Has to be set before UpdateStats below, which returns without drawing anything while the
        // pointer is null.
        _playerData = &PlayerData::GetPlayerData();

        _dataHeroes = Serializator::DeSerializeHeroes();
        // Browsing starts at the selected hero. CurrentHero uses at(), so an index outside the
        // roster throws instead of reading past its end.
        _selectedHeroIndex = _currentHeroIndex = HeroData::SelectedIndex(_dataHeroes);
        Level::SetHeroIndex(_selectedHeroIndex);

        Wire();
        UpdateStats();

        _camera->SetTarget(Model(_selectedHeroIndex), false);

        // The crystal callbacks hold a Ref and resolve it at each call, so a change that arrives
        // when the start screen can no longer be resolved does nothing.
        Ref<StartUI> ui = _startUI.get();
        _usualToken = _playerData->SetChangeCounUCystal([ui](int n) {
            if (StartUI* x = ui.get()) x->UpdateUsualCrystals(n);
        });
        _electroToken = _playerData->SetChangeCounECrystal([ui](int n) {
            if (StartUI* x = ui.get()) x->UpdateElectroCrysals(n);
        });

        _settingsData = Serializator::DeSerializeSettings();
        _sourses->Collect();
        // The base volumes must be noted before ApplyVolumes first changes them. A source at 0.5
        // with a sound value of 0.4 plays at 0.2; noted afterwards, its base would be 0.2 and the
        // next call would bring it down to 0.08.
        for (auto& a : _sourses->AllSources())
            if (AudioSource* x = a.get()) _sceneVolumes.emplace_back(a, x->volume());
        ApplyVolumes();
        // ApplySettings reads the values back from the widgets, so they must show the stored
        // settings before the window can be closed; otherwise closing it would save whatever they
        // happened to hold.
        _startUI->InitializeSettings(_settingsData->LevelSoundValue, _settingsData->Sensitivity, _settingsData->SoundValue,
                              _settingsData->Quality, _settingsData->ShowFPS);

        if (Level::NeedUpgrade()) {
            Level::SetNeedUpgrade(false);  // shown once; later menu starts open the start screen
            StartRoutine(EnterUpgradeAtStart());
        }

        for (int k = 0; k < 3 && std::size_t(k) < _buyUI->_skinButtons.size(); ++k) _buyUI->SetSkinButtonAction(k, [this, k] { Skin(k); });

        // Restores the look of the stored mode. The second argument of SetActiveScorelWindow is
        // false here and true for a live switch in SvichGameMode. A mode other than 0 or 1 leaves
        // these objects as the scene has them.
        if (_gameMode == 0) {
            _startUI_2->SetActiveScorelWindow(false, false);
            _newModeDecoration->SetActive(true);
        } else if (_gameMode == 1) {
            _startUI_2->SetActiveScorelWindow(true, false);
            _fonChanger->PlayNextAnimation(false);
            for (auto& p : _packsParticles) p->Play();
            _newModeDecoration->SetActive(false);
            _modeBackground->color = Color(0.5f, 0.5f, 0.5f, 1);
            _inDevelopmentMode->SetActive(true);
        }

        _startUI_2->SetScore(Serializator::DeSerializeData(DataName::MaxScore));
    } catch (const std::exception& e) {
        Serializator::Report(e, "UI Logic.sc Start 133");
    }

    // Outside the try, so autoplay starts even when the set-up above stopped early.
    if (Engine* e = Engine::Current(); e && e->options().autoplay) StartRoutine(Autoplay());
}

// Meant to run once per scene. The upgrade screen's AddAction methods append handlers, so a second
// call would make one tap on its upgrade button buy two levels.
void UILogic::Wire() {
    BuyUI* shop = _buyUI.get();
    StartUI* start = _startUI.get();
    UpgradeUI* up = _upgradeUI.get();
    auto stats = [this](Stats s) { _startUI_2->PlayStatsWindowAnimation(s); };
    // Takes a pointer to a CameraBuy method and resolves _camera when the tap comes, not when the
    // handler is added.
    auto camera = [this](void (CameraBuy::*move)()) {
        (_camera.get()->*move)();
    };

    if (shop) {
        shop->AddActionNext([this] { NextHero(); });
        shop->AddActionSelect([this] { SelectHero(); });
        shop->AddActionBack([this, stats] {
            BackToUI();
            stats(Stats::First);
        });
        shop->AddActionPrevious([this] { PreviousHero(); });
        shop->AddActionBuy([this] { BuyHero(); });
        // The camera turn and the stats panel start at once, while EnterUpgradeScreen waits half a
        // second before it opens the next screen.
        shop->AddActionUpgrade([this, stats, camera] {
            StartRoutine(EnterUpgradeScreen());
            camera(&CameraBuy::AnimateRotate);
            stats(Stats::Third);
        });
    }
    if (start) {
        // The shop opens on CurrentHero, which is the selected hero here because BackToUI drops
        // any browsing.
        start->AddActionUpgrade([this, stats, camera] {
            _buyUI->SetActive(true);
            _buyUI->UpdateUI(CurrentHero());
            camera(&CameraBuy::AnimatePositionNear);
            stats(Stats::Second);
        });
        start->AddActionResset([this] { Resset(); });
        start->AddActionPlay([this] { UpdateStats(); });
        // The scene's bindings: the mode control switches the mode; closing settings applies them.
        start->_modeButton->onClick += [this] { SvichGameMode(); };
        start->_hideSettings->onClick += [this] { ApplySettings(); };
    }
    if (up) {
        up->AddActionBack([this, stats, camera] {
            stats(Stats::Second);
            BackToBuyMode();
            camera(&CameraBuy::AnimateRotateOut);
        });
        up->AddActionLifesSelect([this] { SelectUpgrade(UpgradeType::Lifes); });
        up->AddActionDamageSelect([this] { SelectUpgrade(UpgradeType::Damage); });
        up->AddActionShieldSelect([this] { SelectUpgrade(UpgradeType::Shield); });
        up->AddActionRateSelect([this] { SelectUpgrade(UpgradeType::Rate); });
        up->AddActionUpgrade([this] { UpgradeHero(); });
    }
}

void UILogic::OnDestroy() {
    // The listener holds this; left subscribed, the next reported exception would call into a
    // destroyed object.
    Serializator::ExceptionAction() -= _logToken;
    _logToken = 0;
    Unsubscribe();
}

// Token 0 stands for "not subscribed", and both are zeroed at the end, so a second call removes
// nothing. That matters after Resset, where OnDestroy runs later with _playerData already pointing
// at the new record.
void UILogic::Unsubscribe() {
    if (_playerData) {
        if (_usualToken) _playerData->RemoveChangeCounUCystal(_usualToken);
        if (_electroToken) _playerData->RemoveChangeCounECrystal(_electroToken);
    }
    _usualToken = _electroToken = 0;
}

// ---- helpers ---------------------------------------------------------------------------------

GameObject* UILogic::Model(int index) const {
    // An index outside the list gives null. The sign is checked first because a negative value
    // cast to size_t would become very large.
    return index >= 0 && std::size_t(index) < _visualHeroes.size() ? _visualHeroes[std::size_t(index)].get() : nullptr;
}

void UILogic::UpdateStats() {
    // CurrentHero would throw on an empty roster and back() on an empty vector is undefined, so
    // both wait for data.
    if (_dataHeroes.empty() || !_playerData) return;
    _startUI_2->UpdateUI(CurrentHero(), _dataHeroes.back(), _playerData->KillsCount());
}

void UILogic::SelectUpgrade(UpgradeType type) {
    // The choice outlasts the screen and a change of hero: UpgradeHero buys the ability stored
    // here, and EnterUpgradeScreen opens on it.
    _upgradeType = type;
    _upgradeUI->UpdateUI(CurrentHero(), _upgradeType);
}

// Called after a refused payment. With a price of 300 and 120 crystals the player is told that 180
// are missing.
void UILogic::ReportShortfall(int price) {
    _startUI->ShowNotification("You need " + std::to_string(price - _playerData->CountUsualCrystals()) + " money", 3);
}

// ---- screens ---------------------------------------------------------------------------------

void UILogic::BackToUI() {
    _startUI->SetActiveUI(true);
    _camera->SetTarget(Model(_selectedHeroIndex), true);
    _camera->AnimatePositionFar();
    // Must come before UpdateStats, which finds its hero through this index.
    _currentHeroIndex = _selectedHeroIndex;
    UpdateStats();  // the stats beside the model are the selected hero's, not the last one browsed
}

Routine UILogic::EnterUpgradeScreen() {
    _buyUI->SetActive(false);
    co_await WaitSeconds{0.5f};
    _upgradeUI->SetActive(true);
    _upgradeUI->UpdateUI(CurrentHero(), _upgradeType);
}

Routine UILogic::EnterUpgradeAtStart() {
    co_await WaitSeconds{0.3f};
    _startUI->SetActiveUI(false);
    _buyUI->gameObject().SetActive(true);
    _buyUI->SetActive(true);
    _camera->AnimatePositionNear();
    _startUI_2->PlayStatsWindowAnimation(Stats::Second);
    _buyUI->UpdateUI(CurrentHero());
    co_await WaitSeconds{0.3f};
    StartRoutine(EnterUpgradeScreen());
    _camera->AnimateRotate();
    _startUI_2->PlayStatsWindowAnimation(Stats::Third);
}

// The shop and the stats are redrawn because levels may have been bought on the screen being
// closed.
void UILogic::BackToBuyMode() {
    _upgradeUI->RootObject()->SetActive(false);
    _buyUI->SetActive(true);
    _buyUI->UpdateUI(CurrentHero());
    UpdateStats();
}

// ---- the roster ------------------------------------------------------------------------------

void UILogic::ShowHero(int index) {
    // Changes what is browsed and leaves _selectedHeroIndex and the save alone. The index goes
    // first since the calls below read the hero through it.
    _currentHeroIndex = index;
    UpdateStats();
    _buyUI->UpdateUI(CurrentHero());
    _camera->SetTarget(Model(_currentHeroIndex), true);
}

void UILogic::NextHero() {
    // A hero can be shown only if it has both a model and data. With five models and four records
    // n is 4, so next from index 3 wraps to 0 and previous from 0 wraps to 3.
    int n = int(std::min(_visualHeroes.size(), _dataHeroes.size()));
    if (n == 0) return;
    ShowHero(_currentHeroIndex + 1 >= n ? 0 : _currentHeroIndex + 1);
}

void UILogic::PreviousHero() {
    int n = int(std::min(_visualHeroes.size(), _dataHeroes.size()));
    if (n == 0) return;
    ShowHero(_currentHeroIndex - 1 < 0 ? n - 1 : _currentHeroIndex - 1);
}

void UILogic::BuyHero() {
    HeroData& hero = CurrentHero();
    // The buy button is hidden for bought heroes; a scripted press must not charge twice.
    if (hero.IsBuy) return;
    int price = hero.Price;
    if (!_playerData->SpendUsualCrystals(price)) {
        ReportShortfall(price);
        return;
    }
    hero.IsBuy = true;
    _buyUI->UpdateUI(hero);
    UpdateStats();
    // The roster and the crystal count are stored together. With just one of them saved, a restart
    // would bring back a paid hero with the crystals unspent, or the reverse.
    Serializator::Serialize(_dataHeroes);
    Serializator::Serialize(DataName::CountCrystals, _playerData->CountUsualCrystals());
}

void UILogic::SelectHero() {
    // Clearing all the flags first leaves exactly one hero marked, the one SelectedIndex is to
    // find at the next start.
    for (auto& h : _dataHeroes) h.IsSelect = false;
    HeroData& hero = CurrentHero();
    hero.IsSelect = true;
    _buyUI->UpdateUI(hero);
    UpdateStats();
    _selectedHeroIndex = _currentHeroIndex;
    Level::SetHeroIndex(_currentHeroIndex);
    Serializator::Serialize(_dataHeroes);
}

void UILogic::UpgradeHero() {
    HeroData& hero = CurrentHero();
    int price = -1;
    // Each case sets this pointer inside the call that looks up the price, so the field raised
    // after payment is the same one the price was taken for. At level 2 the price comes from entry
    // 3 and the level then becomes 3.
    int* level = nullptr;
    switch (_upgradeType) {
        case UpgradeType::Lifes: price = NextPrice(hero.GetLifesLevelsData(), *(level = &hero.LifesLevel)); break;
        case UpgradeType::Damage: price = NextPrice(hero.GetDamageLevelsData(), *(level = &hero.DamageLevel)); break;
        case UpgradeType::Shield: price = NextPrice(hero.GetShieldTimeLevelsData(), *(level = &hero.ShieldTimeLevel)); break;
        case UpgradeType::Rate: price = NextPrice(hero.GetRateLevelsData(), *(level = &hero.RateLevel)); break;
    }
    // An ability at its last level has no next step to buy.
    if (price < 0 || !level) return;
    if (_playerData->SpendUsualCrystals(price)) {
        ++*level;
        Analytics::LogEvent("upgrade");
    } else {
        ReportShortfall(price);
    }
    Log::Message("Price:" + std::to_string(price) + " crystals:" + std::to_string(_playerData->CountUsualCrystals()) + "Type" +
                 std::to_string(int(_upgradeType)));
    // Reached after a refused payment too, in which case the levels are stored and drawn
    // unchanged.
    Serializator::Serialize(_dataHeroes);
    Serializator::Serialize(DataName::CountCrystals, _playerData->CountUsualCrystals());
    _upgradeUI->UpdateUI(hero, _upgradeType);
    UpdateStats();
}

void UILogic::Skin(int index) {
    // The cast lets one comparison cover both ends: a negative index becomes a value larger than
    // any list.
    if (std::size_t(_currentHeroIndex) >= _meshes.size()) return;
    GameObject* entry = _meshes[std::size_t(_currentHeroIndex)].get();
    if (!entry) return;
    Log::Message(index == 0 ? " i = 0" : "i = " + std::to_string(index));
    // Every part of the model, however deep, not only its direct children.
    std::vector<MeshRenderer*> parts;
    // Walks the tree with its own stack, starting at the model's root so that a renderer on the
    // root itself is found too.
    std::vector<Transform*> open{&entry->transform()};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        if (auto* r = t->gameObject().GetComponent<MeshRenderer>()) parts.push_back(r);
        for (Transform* c : t->children()) open.push_back(c);
    }
    // Returns a pointer into _ownMaterials, which the next emplace_back may invalidate. That is
    // why the loop below looks the entry up again instead of keeping the first result.
    auto own = [this](MeshRenderer* r) -> std::string* {
        for (auto& [ref, material] : _ownMaterials)
            if (ref.get() == r) return &material;
        return nullptr;
    };
    for (MeshRenderer* r : parts) {
        // Noted just once per part. If a second press of skin 1 overwrote the entry, the skin's
        // material would pass for the original and skin 0 could not undo it.
        if (!own(r)) _ownMaterials.emplace_back(r, r->material);
        if (index == 0) r->material = *own(r);
        else if (index == 1 && !_materials_2.empty()) r->material = _materials_2.front();
    }
}

// ---- mode, settings, reset -------------------------------------------------------------------

void UILogic::SvichGameMode() {
    // Checked before the lock is taken, so a refused tap leaves _modeIsAnimate false and a later
    // tap can still switch.
    if (Serializator::DeSerializeData(DataName::CurrentGuideIndex) < 9) {
        _startUI->ShowNotification("Available after tutorial", 2);
        return;
    }
    if (_modeIsAnimate) return;
    _modeIsAnimate = true;
    // There is no way back to story mode here: the control stays locked until the scene is left.
    if (_gameMode != 0) return;
    _gameMode = 1;
    // Stored before the animation plays, so leaving the scene halfway through still brings the new
    // mode back in Awake.
    Serializator::Serialize(DataName::GameMode, 1);
    Log::Message("Swich g m: " + std::to_string(_gameMode));
    _startUI_2->SetActiveScorelWindow(true, true);
    for (auto& p : _packsParticles) p->Play();
    _newModeDecoration->SetActive(false);
    _fonChanger->PlayNextAnimation(false);
    StartRoutine(UnlockMode());
}

Routine UILogic::UnlockMode() {
    co_await WaitSeconds{_animationTime};
    _modeIsAnimate = false;
}

// The level source takes its setting as an absolute volume, while the scene's sources are scaled
// from their noted base, so repeated calls do not add up.
void UILogic::ApplyVolumes() {
    if (!_settingsData) return;
    _sourses->SourceLevel->setVolume(_settingsData->LevelSoundValue);
    for (auto& [ref, base] : _sceneVolumes)
        if (AudioSource* a = ref.get()) a->setVolume(base * _settingsData->SoundValue);
}

void UILogic::ApplySettings() {
    // The fallback when the field holds no readable number; "30" gives 30 and an empty field gives
    // 60.
    int fps = 60;
    if (auto v = menu::ParseInt(_fpsValue->text)) fps = *v;
    Time::targetFrameRate = fps;

    // SerializeSettings takes no argument, so the values are written into the shared object that
    // DeSerializeSettings hands out, not into a copy.
    if (!_settingsData) _settingsData = Serializator::DeSerializeSettings();
    _settingsData->LevelSoundValue = _startUI->LevelSound();
    _settingsData->Sensitivity = _startUI->Sencetivity();
    _settingsData->SoundValue = _startUI->SoundValue();
    _settingsData->Quality = _startUI->Quality();
    _settingsData->ShowFPS = _startUI->ShowFps();
    ApplyVolumes();
    Render::SetQuality(_settingsData->Quality);
    Serializator::SerializeSettings();
}

void UILogic::Resset() {
    // The widgets come first because the settings saved further down are read back from them.
    _startUI->InitializeSettings(0.4f, 1, 0.7f, 1, false);
    // The old record stays behind after the reset; leave it without our listeners.
    Unsubscribe();
    // Resetting the player record resets the whole store first.
    _playerData = &PlayerData::ResetValues();
    // The roster is read again after the store was reset, replacing the bought and upgraded heroes
    // still in memory.
    _dataHeroes = Serializator::DeSerializeHeroes();
    // The store's reset zeroes the setting keys, which read back as "not set": keep the values
    // just put on the widgets, now and after a restart.
    auto settings = Serializator::DeSerializeSettings();
    *settings = SettingsData(_startUI->LevelSound(), _startUI->Sencetivity(), _startUI->SoundValue(), _startUI->Quality(), _startUI->ShowFps());
    _settingsData = settings;
    Serializator::SerializeSettings();
    // Loads the menu again, so its Start rebuilds the views and subscribes to the new record;
    // nothing here does that.
    SceneManager::LoadScene(0);
}

void UILogic::Log(const std::exception& exception, const std::string&) {
    std::string dir;
    // This method handles errors, so a failure to find the folder must not escape from it; dir
    // then stays empty and the rest is still shown.
    try {
        dir = DataDir::Get();
    } catch (const std::exception&) {
    }
    // No stack traces in this build: like the log file, name the error's type instead; a note
    // that was never raised has none.
    std::string trace;
    if (!dynamic_cast<const StoreNote*>(&exception)) {
        int status = 0;
        // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. It turns
        // "St13runtime_error" into "std::runtime_error"; on failure the raw name is used.
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(exception).name(), nullptr, nullptr, &status), std::free);
        trace = std::string("   at ") + (status == 0 && name ? name.get() : typeid(exception).name());
    }
    _startUI->Log(dir + " \n " + exception.what() + " \n Stack: " + trace);
}

Routine UILogic::Autoplay() {
    // Like a player: look at the menu for a moment, get through the tutorial steps shown here, come
    // back to the start screen from the shop or the upgrade screen they lead to, then tap Play.
    co_await WaitSeconds{1.0f};
    GuideFinger finger(9);
    constexpr float LOOK = 0.8f;  // between taps on the screens
    float idle = LOOK;            // the first look was the wait above
    auto shown = [](const Ref<Button>& b) { return b && b->gameObject().activeInHierarchy(); };
    while (true) {
        co_await NextFrame{};
        // While the finger is acting, the pause starts over, so a tap on a screen comes at least
        // LOOK seconds after its last action.
        if (finger.Update(gameObject().scene(), Time::unscaledDeltaTime)) {
            idle = 0;
            continue;
        }
        // Counts unscaled time, so a changed time scale does not alter the pace. At 60 frames a
        // second the 0.8 s are about 48 frames.
        if ((idle += Time::unscaledDeltaTime) < LOOK) continue;
        idle = 0;
        UpgradeUI* up = _upgradeUI.get();
        BuyUI* shop = _buyUI.get();
        StartUI* start = _startUI.get();
        // Goes from the deepest screen outwards, one tap per pause: the upgrade screen's back,
        // then the shop's, then Play, which ends the routine. If none is showing, it looks again
        // after the next pause.
        if (up && shown(up->_backButton)) EventSystem::ClickPath(PathOf(up->_backButton->gameObject()));
        else if (shop && shown(shop->_back)) EventSystem::ClickPath(PathOf(shop->_back->gameObject()));
        else if (start && shown(start->_playButton)) {
            EventSystem::ClickPath(PathOf(start->_playButton->gameObject()));
            co_return;
        }
    }
}

}  // namespace rs

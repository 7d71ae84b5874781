/*
 * Runs one level from scene load to the next scene. Awake replaces the placed start hero with the
 * selected one and wires it to the interface, Start counts enemies and scales volumes, and the
 * finish trigger makes the record for the final window. LoadNextScene only asks for an advert;
 * FixedUpdate waits for the closed flag and then loads. Awake and Contiune both build the hero
 * through InitHero, so handlers hung on a hero object must be added again after a continue, while
 * the pickup and kill counters here carry on.
 */
#include "game/level/Level.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderService.h"
#include "engine/services/Analytics.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"
#include "game/GameStatics.h"
#include "game/level/AudioSourses.h"
#include "game/level/Autoplay.h"
#include "game/level/CameraController.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/HeroMover.h"
#include "game/level/LevelEnemy.h"
#include "game/level/LevelUI.h"
#include "game/level/ManagerAnimation.h"
#include "game/level/MoverLogic.h"
#include "game/level/Shield.h"
#include "game/level/SoundList.h"
#include "game/level/Tag.h"
#include "game/level/Target.h"
#include "game/level/ThingsCounter.h"


#include <fmt/format.h>

#include <algorithm>

namespace rs {
RS_REGISTER(Level)

namespace {
constexpr const char* TOP_SCORE_SCENE = "Top Score Scene";
// Both offsets are added to the place of death: after a death at z 100 the hero comes back at z 65
// and the camera at z 55, each 6 units higher.
const glm::vec3 CONTINUE_HERO_OFFSET{0, 6, -35};
const glm::vec3 CONTINUE_CAMERA_OFFSET{0, 6, -45};
constexpr int CONTINUE_SHIELD_SECONDS = 2;
constexpr int RATE_2X_SECONDS = 5;
// The closed notification of a shown advert that never comes must not hold the player forever, but
// an advert that is still on screen and counting down is waited for however long it runs. Only
// an advert service that stops answering (no overlay, or an overlay whose countdown stands
// still) this long is given up on: far longer than any frame hitch or a slow advert's close.
constexpr float ADVERT_STALL_TIMEOUT = 30.0f;

// Needs a roster with at least one hero: a bad index falls back to 0, but with an empty roster
// at() throws even for that.
HeroData PickHero(int index) {
    std::vector<HeroData> roster = Serializator::DeSerializeHeroes();
    if (index < 0 || index >= int(roster.size())) {
        Log::Warn("Level: selected hero {} is not in the roster of {}; using hero 0", index, roster.size());
        index = 0;
    }
    return roster.at(std::size_t(index));
}

// The tutorial and the other named scenes are not story levels: they keep no record and never
// become the level that Play goes on with.
bool IsStoryScene(int buildIndex) {
    const SceneEntry* entry = SceneManager::Find(buildIndex);
    // A build index without an entry counts as a story level here, whereas LoadNextNow takes a
    // missing entry as the end of the story.
    return !entry || entry->story;
}
}  // namespace

void Level::Reflect(TypeBuilder<Level>& t) {
    t.Required(RS_FIELD(_ui))
        .Required(RS_FIELD(_moverLogic))
        .Required(RS_FIELD(_heroes))
        .Required(RS_FIELD(_startHero))
        .Required(RS_FIELD(_camera))
        .Required(RS_FIELD(SoundList))
        .Required(RS_FIELD(AudioSourses))
        .Field(RS_FIELD(_isBonus))
        .Field(RS_FIELD(_levelIsSurvival))
        .Field(RS_FIELD(_blackHoll))
        .Field(RS_FIELD(_blick))
        .Field(RS_FIELD(_addId));
}

// The rs:: is needed because inside Level the name HeroDestroyer means this method, which hides
// the class.
rs::HeroDestroyer* Level::HeroDestroyer() const { return _heroDestroyer.get(); }
rs::Shield* Level::HeroShield() const { return _heroShield.get(); }

// A choice held in _indexHero wins over the selection in the save. The result is not checked
// against the roster, so Awake does that before using it.
int Level::HeroIndex() {
    if (_indexHero) return *_indexHero;
    return rs::HeroData::SelectedIndex(Serializator::DeSerializeHeroes());
}

void Level::ResetStatics() {
    CurrentLevel.reset();
    _indexHero.reset();
    _needUpgrade = false;
    _topScoreToMenu = true;
}

// ---- creation ---------------------------------------------------------------------------

void Level::Awake() {
    // Drops and the drones' shared zone shift belong to one level: left over from the levels played
    // before, a stop would hold every drop and the shift would make each drone remove itself at its start.
    ResetRunStatics();
    Time::targetFrameRate = 60;
    glm::vec3 start(0);
    // The placed start hero serves only as the spawn point, so its position is read before it is
    // destroyed.
    start = _startHero->transform().position();
    Destroy(_startHero.get());
    _heroIndex = HeroIndex();
    std::vector<rs::HeroData> roster = Serializator::DeSerializeHeroes();
    if (_heroIndex < 0 || std::size_t(_heroIndex) >= roster.size() || std::size_t(_heroIndex) >= _heroes.size()) {
        // A save from a larger roster, or a level with fewer templates: the hero's look and its
        // abilities must still come from one and the same hero.
        Log::Warn("Level '{}': hero {} is not in the roster of {} or the {} hero templates; using hero 0",
                  gameObject().scene().name(), _heroIndex, roster.size(), _heroes.size());
        _heroIndex = 0;
    }
    // The hero must exist before its lives can be set, and _heroData must be filled before
    // UIInitialization, which hands the shield time on to the interface.
    InitHero(start);
    _playerData = &PlayerData::GetPlayerData();
    _heroData = roster.at(std::size_t(_heroIndex));
    if (auto* d = _heroDestroyer.get()) d->SetCountLifes(_heroData.LifesCount());
    UIInitialization();
    if (auto* c = _thingsCounter.get()) c->SetListener(*_playerData);
    currentLevelIndex = gameObject().scene().buildIndex();
    // Replaying a finished level leaves the saved current level alone.
    if (!_levelIsSurvival && IsStoryScene(currentLevelIndex) && !Serializator::ContainsLevelIndex(currentLevelIndex))
        Serializator::Serialize(DataName::CurrentLevel, currentLevelIndex);
    _ui->AddActionExit([this] { LeaveLevel(); });
    CurrentLevel = this;
    // Kept as a member because Start scales the volumes by it and Contiune gives the new hero the
    // same sensitivity.
    _settingsData = *Serializator::DeSerializeSettings();
    _ui->ShowFps(_settingsData.ShowFPS);
    if (GameObject* h = Hero())
        if (auto* m = h->GetComponent<HeroMover>()) m->SetVelocityXMultiplier(_settingsData.Sensitivity);
    Render::SetQuality(_settingsData.Quality);
    if (Engine* e = Engine::Current(); e && e->options().autoplay && !gameObject().GetComponent<Autoplay>())
        gameObject().AddComponent<Autoplay>();
}

// Copies the template at _heroIndex, or the first one if that slot is missing or null. With
// neither it returns before any reference to the hero is set, so callers test the hero and its
// components for null.
void Level::InitHero(const glm::vec3& position) {
    std::size_t i = std::size_t(_heroIndex);
    GameObject* tpl = i < _heroes.size() ? _heroes[i].get() : nullptr;
    if (!tpl && !_heroes.empty()) tpl = _heroes.front().get();
    if (!tpl) {
        Log::Error("Level '{}': no hero template for hero {}", gameObject().scene().name(), _heroIndex);
        return;
    }
    GameObject* hero = Instantiate(*tpl, position, glm::quat(1, 0, 0, 0));
    if (!hero->activeSelf()) hero->SetActive(true);
    _hero = hero;
    // The distance is measured from the spawn point, so LateUpdate adds only the ground covered
    // from there.
    _lastHeroZ = position.z;
    if (auto* m = hero->GetComponent<HeroMover>()) m->SetMoverLogic(_moverLogic.get());
    _camera->SetFollowObj(hero);
    _heroDestroyer = hero->GetComponent<rs::HeroDestroyer>();
    if (auto* d = _heroDestroyer.get()) {
        // The handler holds a Ref and tests it, not a bare pointer to the hero. The position it
        // stores is what Contiune places the next hero and the camera by.
        Ref<GameObject> heroRef(hero);
        d->DieAction += [this, heroRef] {
            if (GameObject* h = heroRef.get()) _diePosition = h->transform().position();
        };
    }
    _thingsCounter = hero->GetComponent<ThingsCounter>();
    if (auto* c = _thingsCounter.get()) {
        // Despite its name, _catchedUsualCrystals counts electro crystals: Restart and LeaveLevel
        // take this number out of the electro purse, and the report shows it as electro_crystals.
        c->GetECrystalAction += [this] { ++_catchedUsualCrystals; };
        c->GetCrystalAction += [this] { ++_catchedCrystals; };
        c->CollectAction += [this](const std::string& tag) { OnPickup(tag); };
    }
    _heroShield = hero->GetComponent<Shield>();
}

void Level::UIInitialization() {
    if (auto* d = _heroDestroyer.get()) _ui->SetHeroDestroyer(*d);
    if (_playerData) _ui->SetUpdateDataUsualCrystal(*_playerData);
    _ui->SetShieldModeEvent([this] { return ShieldRequest(); }, float(_heroData.ShieldTimeCount()));
}

// Returns 0 if there is no shield or it is already running, 1 if no electro crystal could be
// spent, and -1 once the shield is on. The running shield is tested before the purse, so a second
// press costs nothing.
int Level::ShieldRequest() {
    Shield* shield = _heroShield.get();
    if (!shield || shield->ShieldIsActive()) return 0;
    if (!PlayerData::GetPlayerData().SpendElectroCrystals(1)) return 1;
    shield->SetActive(true);
    return -1;
}

// Handles only the pickups that act on the hero; other tags pass through without effect, and
// crystals are counted by their own actions in InitHero.
void Level::OnPickup(const std::string& tag) {
    if (tag == Tag::Shield) {
        if (Shield* s = _heroShield.get()) {
            int seconds = s->ShieldTimeActive();
            s->Activate(seconds);
            _ui->ShowShieldTime(float(seconds));
            _ui->ShowShieldEffect(float(seconds));
        }
    } else if (tag == Tag::Rate2X) {
        if (GameObject* h = Hero())
            if (auto* m = h->GetComponent<ManagerAnimation>()) m->ShootingSpeed2XPlay(RATE_2X_SECONDS);
        _ui->Show2XTime(RATE_2X_SECONDS);
    } else if (tag == Tag::Heart) {
        if (auto* d = _heroDestroyer.get()) d->AddLifes(1);
    }
}

// Binds to the present hero only. A hero made by Contiune has a fresh DieAction, so the callback
// must be set again, for which ContiuneAction, fired once the new hero is ready, is the moment.
// The crystal count is read at the death, not at the time of this call.
void Level::SetDieAction(std::function<void(int)> callback) {
    if (auto* d = _heroDestroyer.get()) d->DieAction += [this, callback] { callback(_catchedUsualCrystals); };
}

// ---- scene start ------------------------------------------------------------------------

void Level::Start() {
    _countAllEnemies = 0;
    // Counts what is active at the start of the scene. Each bool adds 0 or 1: of three enabled
    // targets, one with _counted off, the total grows by 2.
    for (auto& go : gameObject().scene().objects()) {
        if (!go->activeInHierarchy() || go->isDestroying()) continue;
        for (Target* t : go->GetComponents<Target>()) _countAllEnemies += t->enabled() && t->_counted;
        for (CountedEnemy* e : go->GetComponents<CountedEnemy>()) _countAllEnemies += e->CountsTowardsLevel();
    }
    AudioSourses->Collect();
    AudioSource& music = *AudioSourses->SourceLevel;
    // The settings multiply the volume a source already has, so a source must be scaled only once:
    // 0.8 at a setting of 0.5 gives 0.4, and a second pass would give 0.2.
    music.setVolume(music.volume() * _settingsData.LevelSoundValue);
    for (auto& r : AudioSourses->AllSources())
        if (AudioSource* s = r.get()) s->setVolume(s->volume() * _settingsData.SoundValue);
    AudioSourses->ScaleLaterSources(_settingsData.SoundValue);
    Log::Message(fmt::format("Level sound:{}Sound value:{}", _settingsData.LevelSoundValue, _settingsData.SoundValue));
    if (GameObject* h = Hero())
        if (auto* m = h->GetComponent<ManagerAnimation>()) m->SetRateValue(_heroData.RateCount());
    // The handler captures this, while the PlayerData it hangs on is not owned by the level. The
    // token lets OnDestroy take it off again; without that a later kill would call into a
    // destroyed level.
    _killToken = PlayerData::GetPlayerData().KillAction += [this] { ++_countKilledEnemies; };
    _killSubscribed = true;
    StartRoutine(CheckUpgrade());
    if (Shield* s = _heroShield.get()) s->ActivateAction += [this] { OnShieldActivated(); };
    Adverts::Initialize();
    // A level's own _addId wins over the common unit. Loading starts here to give the advert the
    // length of the run to arrive, since LoadNextScene shows it only if it is loaded by then.
    std::string unit = _addId.empty() ? Adverts::Settings().levelUnitId : _addId;
    _add = std::make_unique<InterstitialAd>(unit);
    _add->LoadAd();
}

void Level::OnShieldActivated() {
    if (AudioSource* src = AudioSourses->SourceShield.get())
        src->PlayOneShot(rs::SoundList::Clip(SoundList->AppearanceShield));
    PlayerData::GetPlayerData().CountShieldUse();
    // A crystal spent on the shield must not be taken away again when the run is left: with 3
    // caught and one shield used, 2 remain to give back. The test keeps the count from going below
    // zero.
    if (_catchedUsualCrystals > 0) --_catchedUsualCrystals;
}

// One second into the levels with build index 4 to 6, shows at most one offer: the first in the
// list that has a next step and a price within the purse. With 100 crystals and next prices of
// 150, 80 and 60, the second is shown and the third is never looked at.
Routine Level::CheckUpgrade() {
    co_await WaitSeconds{1.0f};
    if (currentLevelIndex < 4 || currentLevelIndex > 6) co_return;
    int purse = PlayerData::GetPlayerData().CountUsualCrystals();
    struct Offer {
        const char* text;
        int level;
        std::size_t steps;
        std::function<int(std::size_t)> price;
    };
    const rs::HeroData& h = _heroData;
    Offer offers[] = {
        {"You can upgrade a level of shoot RATE! for ", h.RateLevel, h.GetRateLevelsData().size(),
         [&h](std::size_t i) { return h.GetRateLevelsData()[i].GetPrice(); }},
        {"You can upgrade a level of DAMAGE! for ", h.DamageLevel, h.GetDamageLevelsData().size(),
         [&h](std::size_t i) { return h.GetDamageLevelsData()[i].GetPrice(); }},
        {"You can upgrade a level of count LIFES! for ", h.LifesLevel, h.GetLifesLevelsData().size(),
         [&h](std::size_t i) { return h.GetLifesLevelsData()[i].GetPrice(); }},
        {"You can upgrade a level of SHIELD time for ", h.ShieldTimeLevel, h.GetShieldTimeLevelsData().size(),
         [&h](std::size_t i) { return h.GetShieldTimeLevelsData()[i].GetPrice(); }},
    };
    for (auto& o : offers) {
        std::size_t next = std::size_t(o.level + 1);
        // Level is an index into the steps, so the last one has nothing after it: with 4 steps,
        // level 2 is offered step 3 and level 3 is skipped.
        if (o.level + 1 >= int(o.steps)) continue;
        int price = o.price(next);
        if (price > purse) continue;
        _ui->ShowNotification(o.text + std::to_string(price), 3.0f);
        _ui->ShowUpgradeAbility();
        co_return;
    }
}

// ---- during the run ---------------------------------------------------------------------

void Level::AddEnemyMoverLogic(AimedEnemy* logic) {
    // The cast crosses from the AimedEnemy interface to the Component side, which the list stores.
    // Contiune casts back and passes over entries that come out null.
    _enemyMoverLogics.emplace_back(dynamic_cast<Component*>(logic));
}

// Needs the _diePosition stored by the old hero's DieAction. It repeats for the new hero the
// wiring that Awake and Start did for the first, and leaves the crystal, kill and distance totals
// as they were.
void Level::Contiune() {
    if (GameObject* old = Hero()) Destroy(old);
    InitHero(_diePosition + CONTINUE_HERO_OFFSET);
    _camera->transform().setPosition(_diePosition + CONTINUE_CAMERA_OFFSET);
    GameObject* hero = Hero();
    if (hero)
        if (auto* m = hero->GetComponent<HeroMover>()) m->SetVelocityXMultiplier(_settingsData.Sensitivity);
    _playerData = &PlayerData::GetPlayerData();
    _heroData = PickHero(_heroIndex);
    if (auto* c = _thingsCounter.get()) c->SetListener(*_playerData);
    currentLevelIndex = gameObject().scene().buildIndex();
    // Sets the maximum to 1 as well, so the share of lives reads as full and one hit after the
    // shield ends is fatal.
    if (auto* d = _heroDestroyer.get()) d->SetCountLifes(1);
    if (hero)
        if (auto* m = hero->GetComponent<ManagerAnimation>()) m->SetRateValue(_heroData.RateCount());
    _ui->AddActionExit([this] { LeaveLevel(); });
    UIInitialization();
    if (Shield* s = _heroShield.get()) {
        s->Activate(CONTINUE_SHIELD_SECONDS);
        // The new hero's own (paid) activations get the same sound, count and refund rule as the
        // first hero's; the free continue shield above is not one of them.
        s->ActivateAction += [this] { OnShieldActivated(); };
    }
    _ui->ShowShieldEffect(float(CONTINUE_SHIELD_SECONDS));
    // The enemies were aimed at the hero that has just been destroyed, so each is pointed at the
    // new one.
    for (auto& r : _enemyMoverLogics)
        if (auto* aimed = dynamic_cast<AimedEnemy*>(r.get())) aimed->SetAim(hero);
    PlayerData::GetPlayerData().CountContiuneUse();
    Log::Message("Continue Next");
    ContiuneAction.Invoke();
}

void Level::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(Tag::Player) || _finishLeft) return;
    // From the moment the finish is touched, LeaveLevel no longer takes the caught electro
    // crystals back.
    _levelIsFinish = true;
    _camera->FnishAnimationPlay();
    if (GameObject* bh = _blackHoll.get())
        if (auto* ps = bh->GetComponentInChildren<ParticleSystem>()) ps->startLifetime = {0.2f, 0.2f};
}

void Level::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag(Tag::Player) || _finishLeft) return;
    // Set before the hero is switched off, so another contact with the finish returns at the top
    // and the record is not saved twice.
    _finishLeft = true;
    GameObject* hero = Hero();
    glm::vec3 heroPos = hero ? hero->transform().position() : transform().position();
    if (hero) hero->SetActive(false);
    if (GameObject* bh = _blackHoll.get())
        if (auto* ps = bh->GetComponentInChildren<ParticleSystem>()) {
            ps->looping = false;
            ps->startLifetime = {0.3f, 0.3f};
        }
    if (ParticleSystem* blick = _blick.get()) {
        blick->transform().setPosition(heroPos);
        blick->Play();
    }
    LevelData record = SaveLevel();
    // The same record feeds the final window and Report, so a kill counted after the finish does
    // not change the stars.
    _finishRecord = record;
    _ui->ShowFinalWindow(record);
}

LevelData Level::GetLevelData() const {
    const rs::HeroDestroyer* d = _heroDestroyer.get();
    return LevelData(_countAllEnemies, 3, _isBonus, _countKilledEnemies, d ? d->GetCountLifes() : 0, currentLevelIndex);
}

// The record is returned for scenes outside the story too, so the final window has its numbers
// although nothing is written to the save.
LevelData Level::SaveLevel() {
    LevelData record = GetLevelData();
    if (IsStoryScene(currentLevelIndex)) Serializator::SaveLevelData(record);
    return record;
}

// ---- leaving ----------------------------------------------------------------------------

void Level::LoadNextScene() {
    if (_nextRequested) return;  // a second press must not show a second advert
    _nextRequested = true;
    _nextWaited = 0;
    // The value -1 stands for no overlay seen yet, so the first visible countdown differs from it
    // and counts as progress.
    _nextOverlayRemaining = -1;
    if (_add && _add->IsLoaded()) {
        // Subscribed before Show, so a close that comes at once is not missed. The handler only
        // raises the flag, which keeps the scene load out of the advert's callback.
        _add->OnAdClosed += [this] {
            Analytics::LogEvent("show_ad");
            _adIsClosed = true;
        };
        if (_add->Show()) return;
    }
    // No advert to show: there is no closing to wait for, so go on at the next physics step.
    Log::Info("Level: no interstitial loaded at the finish; loading the next level directly");
    _adIsClosed = true;
}

void Level::FixedUpdate() {
    if (_nextRequested && !_adIsClosed) {
        Adverts::Overlay o = Adverts::CurrentOverlay();
        bool progressing = o.visible && o.remaining != _nextOverlayRemaining;
        _nextOverlayRemaining = o.visible ? o.remaining : -1;
        // A countdown going from 5 to 4 sets the wait back to zero; one that stays at 4, or a
        // hidden overlay, adds a step each time until the limit is reached.
        _nextWaited = progressing ? 0 : _nextWaited + Time::fixedDeltaTime;
        if (_nextWaited >= ADVERT_STALL_TIMEOUT) {
            Log::Warn("Level: the interstitial stopped answering for {} s; loading the next level", ADVERT_STALL_TIMEOUT);
            _adIsClosed = true;
        }
    }
    // The closed advert, the missing advert and the timeout all raise the same flag and meet here.
    if (_adIsClosed) LoadNextNow();
}

void Level::LoadNextNow() {
    // Cleared first, so a physics step that still runs before the scene changes does not come back
    // here and raise the level index a second time.
    _adIsClosed = false;
    // Keeps LeaveLevel, which OnDestroy calls during the scene change, from taking the electro
    // crystals back.
    _levelIsFinish = true;
    PlayerData::GetPlayerData().SaveData();
    _ui->ShowLoadView();
    currentLevelIndex += 1;
    // Past the last story level the next "level" is the menu with its levels list.
    const SceneEntry* next = SceneManager::Find(currentLevelIndex);
    if (!next || !next->story) {
        SceneManager::LoadScene(0);
        return;
    }
    SceneManager::LoadScene(currentLevelIndex);
}

void Level::Restart() {
    PlayerData& p = PlayerData::GetPlayerData();
    // Gives back the electro crystals of this run, also after a finish, because _levelIsFinish is
    // not looked at here. The _hadRestart flag then stops LeaveLevel from taking them a second
    // time.
    p.SpendElectroCrystals(_catchedUsualCrystals);
    _hadRestart = true;
    Serializator::Serialize(DataName::CountCrystals, p.CountUsualCrystals());
    Serializator::Serialize(DataName::CountECrystals, p.CountElectroCrystals());
    // "Restart" is logged by the interface's replay button that calls this.
    if (_loadTopScoreScene) {
        // False on this path and true in LoadMainMenu, so the two ways into the same scene can be
        // told apart.
        _topScoreToMenu = false;
        SceneManager::LoadScene(TOP_SCORE_SCENE);
    } else {
        SceneManager::LoadScene(currentLevelIndex);
    }
}

void Level::LoadMainMenu() {
    if (_loadTopScoreScene) {
        _loadTopScoreScene = false;
        _topScoreToMenu = true;
        SceneManager::LoadScene(TOP_SCORE_SCENE);
    } else {
        SceneManager::LoadScene(0);
    }
}

void Level::Upgrade() {
    _needUpgrade = true;
    SceneManager::LoadScene(0);
}

// Can run more than once for one level, from the exit action and again from OnDestroy. The flag
// limits the giving back to one time, while the save is written on each call.
void Level::LeaveLevel() {
    PlayerData& p = PlayerData::GetPlayerData();
    // Electro crystals are run-only: an unfinished run gives them back, once.
    if (!_levelIsSurvival && !_hadRestart && !_levelIsFinish) {
        p.SpendElectroCrystals(_catchedUsualCrystals);
        _hadRestart = true;
    }
    p.SaveData();
}

void Level::OnDestroy() {
    // The token is valid only if Start has run, which a level destroyed before its start never
    // reached.
    if (_killSubscribed) PlayerData::GetPlayerData().KillAction -= _killToken;
    LeaveLevel();
}

// ---- the run summary --------------------------------------------------------------------

void Level::LateUpdate() {
    if (GameObject* h = Hero(); h && h->activeInHierarchy()) {
        float z = h->transform().position().z;
        // Only steps forward add up: z going 10, 12, 11, 12 adds 2, 0 and 1. The finish switches
        // the hero off, which ends the count.
        if (z > _lastHeroZ) _distance += z - _lastHeroZ;
        _lastHeroZ = z;
    }
    Report();
}

void Level::Report() {
    Engine* e = Engine::Current();
    // Once another level has become CurrentLevel, this one stops writing, so the two do not
    // overwrite each other's report.
    if (!e || CurrentLevel.get() != this) return;
    Json& r = e->report();
    const rs::HeroDestroyer* d = _heroDestroyer.get();
    std::string window = _ui ? _ui->OpenWindow() : std::string();
    // The finish is tested before the death, so a recorded finish stands whatever happens to the
    // hero's lives afterwards.
    if (_finishRecord) r["result"] = "finished";
    else if (d && d->IsDie()) r["result"] = "died";
    else r["result"] = "running";
    r["window"] = window.empty() ? Json(nullptr) : Json(window);
    r["level"] = gameObject().scene().buildIndex();  // the level played, also once the next one is asked for
    r["stars"] = _finishRecord ? _finishRecord->CountStar() : 0;
    r["crystals"] = _catchedCrystals;
    r["electro_crystals"] = _catchedUsualCrystals;
    r["kills"] = _countKilledEnemies;
    r["enemies"] = _countAllEnemies;
    // Damage after death keeps counting down; a report reads lives, so it stops at zero.
    r["lives"] = d ? std::max(d->GetCountLifes(), 0) : 0;
    // Rounded in double: a float's nearest value prints as 641.2999877929688. In survival the
    // distance is the score, which the survival controller reports.
    if (!_levelIsSurvival) r["distance"] = std::round(double(_distance) * 10.0) / 10.0;
    // + 0.0 turns a rounded -0.0 into 0.
    if (const GameObject* h = Hero()) r["hero_x"] = std::round(double(h->transform().position().x) * 100.0) / 100.0 + 0.0;
    else r["hero_x"] = nullptr;
}

}  // namespace rs

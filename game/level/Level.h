#pragma once
// Level: the controller of a playable scene, on its finish object. When created it places the
// selected hero at the start marker and wires it to the interface; when the scene starts it
// applies the sound settings, counts the enemies and loads its interstitial; during the run it
// counts crystals and kills and answers pickups and shield requests; it brings the hero back
// after a continue, writes the record at the finish, and makes every scene change out of the
// level. Every other level component reaches it through CurrentLevel.
#include "engine/core/Action.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/Adverts.h"
#include "game/data/HeroData.h"
#include "game/data/LevelData.h"
#include "game/data/SettingsData.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rs {

class LevelUI;
class MoverLogic;
class CameraController;
class SoundList;
class AudioSourses;
class HeroDestroyer;
class ThingsCounter;
class Shield;
class PlayerData;
class ParticleSystem;
class AimedEnemy;

class Level : public Component {
    RS_COMPONENT(Level)
public:
    // Scene values.
    Ref<LevelUI> _ui;
    Ref<MoverLogic> _moverLogic;
    std::vector<Ref<GameObject>> _heroes;  // one template per roster hero, in roster order
    Ref<GameObject> _startHero;
    Ref<CameraController> _camera;
    Ref<rs::SoundList> SoundList;
    Ref<rs::AudioSourses> AudioSourses;
    bool _isBonus = false;
    bool _levelIsSurvival = false;
    Ref<GameObject> _blackHoll;
    Ref<ParticleSystem> _blick;
    std::string _addId;  // the interstitial's ad unit; empty: the level unit of the advert settings

    Action<> ContiuneAction;

    static inline Ref<Level> CurrentLevel;

    static void Reflect(TypeBuilder<Level>& t);

    static void SetHeroIndex(int index) { _indexHero = index; }
    // The hero the player plays: the one the menu set, else the one selected in the saved roster
    // (a run started straight at a scene has passed no menu).
    static int HeroIndex();
    static bool NeedUpgrade() { return _needUpgrade; }
    static void SetNeedUpgrade(bool need) { _needUpgrade = need; }
    // Where the top-score scene goes on: the menu, or another survival run (set by the survival
    // level when it leaves for that scene).
    static bool TopScoreToMenu() { return _topScoreToMenu; }
    static void SetTopScoreToMenu(bool toMenu) { _topScoreToMenu = toMenu; }
    // Tests: the statics back to a fresh start.
    static void ResetStatics();

    GameObject* Hero() const { return _hero.get(); }
    void SetHero(GameObject* hero) { _hero = hero; }
    rs::HeroDestroyer* HeroDestroyer() const;
    rs::Shield* HeroShield() const;
    const rs::HeroData& HeroData() const { return _heroData; }
    int CatchedCrystals() const { return _catchedCrystals; }
    int CatchedUsualCrystals() const { return _catchedUsualCrystals; }
    int CountKilledEnemies() const { return _countKilledEnemies; }
    int CountAllEnemies() const { return _countAllEnemies; }
    int CurrentLevelIndex() const { return currentLevelIndex; }
    bool LevelIsFinish() const { return _levelIsFinish; }
    bool IsSurvival() const { return _levelIsSurvival; }
    const SettingsData& Settings() const { return _settingsData; }
    InterstitialAd* Advert() const { return _add.get(); }
    // The record stored at the finish (empty before).
    const LevelData* FinishRecord() const { return _finishRecord ? &*_finishRecord : nullptr; }
    // Units the hero has run in this scene (across continues).
    float Distance() const { return _distance; }

    void SetDieAction(std::function<void(int)> callback);
    void Contiune();
    void AddEnemyMoverLogic(AimedEnemy* logic);
    void LoadTopScoreScene() { _loadTopScoreScene = true; }
    void Restart();
    void LoadMainMenu();
    void LoadNextScene();
    LevelData GetLevelData() const;
    void Upgrade();
    // The shield request the UI calls on a double tap (0 already on, 1 no crystal, -1 raised).
    int ShieldRequest();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void InitHero(const glm::vec3& position);
    void UIInitialization();
    LevelData SaveLevel();
    Routine CheckUpgrade();
    void LeaveLevel();
    void OnPickup(const std::string& tag);
    void OnShieldActivated();
    void LoadNextNow();
    void Report();

    int _heroIndex = 0;  // the hero this run plays, checked against `_heroes` and the roster
    Ref<GameObject> _hero;
    Ref<rs::HeroDestroyer> _heroDestroyer;
    Ref<ThingsCounter> _thingsCounter;
    Ref<Shield> _heroShield;
    std::vector<Ref<Component>> _enemyMoverLogics;
    rs::HeroData _heroData{false, false, 0, 0, 0, 0, 0};
    PlayerData* _playerData = nullptr;
    SettingsData _settingsData{1, 0.8f, 1, 0, false};
    glm::vec3 _diePosition{0};
    int _catchedUsualCrystals = 0;
    int _catchedCrystals = 0;
    int _countKilledEnemies = 0;
    int _countAllEnemies = 0;
    bool _hadRestart = false;
    bool _levelIsFinish = false;
    bool _loadTopScoreScene = false;
    int currentLevelIndex = 0;
    std::unique_ptr<InterstitialAd> _add;
    bool _adIsClosed = false;
    bool _nextRequested = false;
    float _nextWaited = 0;
    float _nextOverlayRemaining = -1;  // the advert's countdown at the last step, -1 while none shows
    bool _finishLeft = false;
    std::optional<LevelData> _finishRecord;
    float _distance = 0;
    float _lastHeroZ = 0;
    ActionToken _killToken = 0;
    bool _killSubscribed = false;

    static inline std::optional<int> _indexHero;  // empty until the menu sets it
    static inline bool _needUpgrade = false;
    static inline bool _topScoreToMenu = true;
};

}  // namespace rs

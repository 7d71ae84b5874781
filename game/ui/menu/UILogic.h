#pragma once
// The menu scene's controller: loads the saved state for the menu, wires the four passive views
// (start screen, standing panel, hero shop with its camera, upgrade screen) and performs every
// change the menu makes to saved data: choosing, buying, upgrading and skinning heroes, the game
// mode, the settings and the full reset.
//
// Screens: start screen (first) -> hero shop (upgrade button, once the tutorial reached step 2)
// -> upgrade screen (bought heroes); back leads the other way.
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/data/HeroData.h"
#include "game/data/PlayerData.h"
#include "game/data/SettingsData.h"
#include "game/level/AudioSourses.h"
#include "game/ui/menu/BuyUI.h"
#include "game/ui/menu/CameraBuy.h"
#include "game/ui/menu/StartUI.h"
#include "game/ui/menu/StartUI_2.h"
#include "game/ui/menu/UpgradeType.h"
#include "game/ui/menu/UpgradeUI.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rs {

class FonChanger;

class UILogic : public Component {
    RS_COMPONENT(UILogic)
public:
    std::vector<Ref<GameObject>> _visualHeroes;
    Ref<CameraBuy> _camera;
    Ref<BuyUI> _buyUI;
    Ref<StartUI> _startUI;
    Ref<StartUI_2> _startUI_2;
    Ref<UpgradeUI> _upgradeUI;
    Ref<AudioSourses> _sourses;
    Ref<InputField> _fpsValue;
    Ref<GameObject> _newModeDecoration;
    Ref<Image> _modeBackground;
    Ref<GameObject> _inDevelopmentMode;
    std::string _defMaterial;
    std::vector<std::string> _materials_2;
    std::vector<std::string> _materials_3;
    std::vector<Ref<GameObject>> _meshes;
    std::vector<Ref<ParticleSystem>> _packsParticles;
    Ref<FonChanger> _fonChanger;
    float _animationTime = 1;

    static void Reflect(TypeBuilder<UILogic>& t);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Bound to the mode control and to the settings window.
    void SvichGameMode();
    void ApplySettings();

    // State, for the views' tests and the scene checks.
    const std::vector<HeroData>& Heroes() const { return _dataHeroes; }
    int SelectedHeroIndex() const { return _selectedHeroIndex; }
    int CurrentHeroIndex() const { return _currentHeroIndex; }
    int GameMode() const { return _gameMode; }
    UpgradeType CurrentUpgradeType() const { return _upgradeType; }
    bool ModeIsAnimate() const { return _modeIsAnimate; }

private:
    void BackToUI();
    void NextHero();
    void PreviousHero();
    void BuyHero();
    void UpgradeHero();
    void SelectHero();
    void BackToBuyMode();
    void Resset();
    void Log(const std::exception& exception, const std::string& text);

    void Wire();
    void UpdateStats();
    void ShowHero(int index);
    void Skin(int index);
    void SelectUpgrade(UpgradeType type);
    void ApplyVolumes();
    void ReportShortfall(int price);
    void Unsubscribe();
    GameObject* Model(int index) const;
    HeroData& CurrentHero() { return _dataHeroes.at(std::size_t(_currentHeroIndex)); }
    Routine EnterUpgradeScreen();
    Routine EnterUpgradeAtStart();
    Routine UnlockMode();
    Routine Autoplay();

    std::vector<HeroData> _dataHeroes;
    PlayerData* _playerData = nullptr;
    int _selectedHeroIndex = 0;
    // Each hero model part's own material, noted before a skin first changes it, so skin 0 can
    // give the hero back its colours.
    std::vector<std::pair<Ref<MeshRenderer>, std::string>> _ownMaterials;
    int _currentHeroIndex = 0;
    std::shared_ptr<SettingsData> _settingsData;
    int _gameMode = 0;
    UpgradeType _upgradeType = UpgradeType::Lifes;
    bool _modeIsAnimate = false;

    ActionToken _logToken = 0;
    ActionToken _usualToken = 0, _electroToken = 0;
    // Each source's volume as the scene set it: the sound setting always scales from there.
    std::vector<std::pair<Ref<AudioSource>, float>> _sceneVolumes;
};

}  // namespace rs

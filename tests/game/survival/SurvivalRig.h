#pragma once
// The survival controller with every part the scene gives it, for tests that build a survival
// level in code: its interface (six labels and the result panel, on the level interface), the
// continue button and the music source.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/Level.h"
#include "game/level/LevelUI.h"
#include "game/survival/SurvivalLogic.h"
#include "game/survival/SurvivalUI.h"

namespace rs::test {

struct SurvivalRig {
    SurvivalLogic* logic;
    SurvivalUI* ui;
    Text *score, *finish, *crystals, *electro, *kills, *continues;
    Image* continueImage;
    Button* continueButton;
    AudioSource* music;
};

// Everything on children of `go` but the controller and the interface, which go on `go` itself.
inline SurvivalRig MakeSurvivalRig(GameObject& go, Level& level, LevelUI& levelUi) {
    SurvivalRig r{};
    auto text = [&](const char* name) { return GameObject::Create(name, &go.transform())->AddComponent<Text>(); };
    r.ui = go.AddComponent<SurvivalUI>();
    r.ui->_scoreValueText = r.score = text("Score");
    r.ui->_scoreFinishValueText = r.finish = text("Finish");
    r.ui->_catchedCrystals = r.crystals = text("Crystals");
    r.ui->_catchedUCrystals = r.electro = text("Electro");
    r.ui->_killsCount = r.kills = text("Kills");
    r.ui->_contiuneCount = r.continues = text("Continues");
    r.ui->_resultPanel = GameObject::Create("Result", &go.transform());
    r.ui->_ui = &levelUi;
    GameObject* button = GameObject::Create("ContinueButton", &go.transform());
    r.continueImage = button->AddComponent<Image>();
    r.continueButton = button->AddComponent<Button>();
    GameObject* music = GameObject::Create("Music", &go.transform());
    music->SetActive(false);  // so the fields are set before Awake
    r.music = music->AddComponent<AudioSource>();
    *static_cast<bool*>(AudioSource::StaticType().FindField("playOnAwake")->address(*r.music)) = false;
    music->SetActive(true);
    r.logic = go.AddComponent<SurvivalLogic>();
    r.logic->_level = &level;
    r.logic->_survivalUI = r.ui;
    r.logic->_continueImage = r.continueImage;
    r.logic->_continueButton = r.continueButton;
    r.logic->_levelAudioSource = r.music;
    return r;
}

}  // namespace rs::test

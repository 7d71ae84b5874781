/*
 * Puts the survival run's figures on their labels and shows or hides the result panel. Values
 * arrive two ways: callers push score, continues and kills through the setters and UpdateUI, while
 * purse callbacks registered in Start refresh the crystal labels from the current level. OnDestroy
 * takes those callbacks off again.
 */
#include "game/survival/SurvivalUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"
#include "game/level/Level.h"
#include "game/level/LevelUI.h"

#include <stdexcept>

namespace rs {
RS_REGISTER(SurvivalUI)

void SurvivalUI::Reflect(TypeBuilder<SurvivalUI>& t) {
    t.Required(RS_FIELD(_ui))
        .Required(RS_FIELD(_scoreValueText))
        .Required(RS_FIELD(_scoreFinishValueText))
        .Required(RS_FIELD(_catchedCrystals))
        .Required(RS_FIELD(_catchedUCrystals))
        .Required(RS_FIELD(_killsCount))
        .Required(RS_FIELD(_contiuneCount))
        .Required(RS_FIELD(_resultPanel));
}

namespace {
void Set(const Ref<Text>& label, const std::string& text) {
    label->text = text;
}
// Throws instead of returning null, so a purse callback without a level ends in its catch block
// and is reported through Fail. UpdateUI tests for the level itself and just leaves the crystal
// labels alone.
Level& CurrentLevel() {
    Level* level = Level::CurrentLevel.get();
    if (!level) throw std::runtime_error("no level controller in the survival scene");
    return *level;
}
}  // namespace

std::string SurvivalUI::ScoreText(int value) {
    std::string digits = std::to_string(value);
    // 45210 has five digits, so two zeros go in front: 0045210. The size test also keeps the
    // unsigned subtraction from wrapping for longer numbers.
    if (digits.size() < std::size_t(SCORE_DIGITS)) digits.insert(0, std::size_t(SCORE_DIGITS) - digits.size(), '0');
    return digits;
}

void SurvivalUI::Start() {
    try {
        _purse = &PlayerData::GetPlayerData();
        // Listeners only: the purse callback is raised at once by adding one, which is skipped.
        _usualToken = _purse->SetChangeCounUCystal([this](int n) {
            if (_armed) UpdateCrystalsCount(n);
        });
        _electroToken = _purse->SetChangeCounECrystal([this](int n) {
            if (_armed) UpdateECrystalsCount(n);
        });
        // Set after both registrations, so the immediate call of either one is dropped.
        _armed = true;
    } catch (const std::exception& e) {
        Fail(e, "Survival UI 25");
    }
}

// The callbacks capture this component, so they must leave the purse before it is gone. A null
// purse means Start never obtained one or the removal is already done.
void SurvivalUI::OnDestroy() {
    if (!_purse) return;
    _purse->RemoveChangeCounUCystal(_usualToken);
    _purse->RemoveChangeCounECrystal(_electroToken);
    _purse = nullptr;
}

// The result labels with the loss window's advert rewards included (100 crystals, 1 electro).
void SurvivalUI::UpdateCrystalsCount(int) {
    try {
        // The purse total passed in is ignored; the label follows the level's own tally, so a
        // tally of 37 shows 137.
        Set(_catchedCrystals, std::to_string(CurrentLevel().CatchedCrystals() + 100));
    } catch (const std::exception& e) {
        Fail(e, "SurvivalUI 29");
    }
}

void SurvivalUI::UpdateECrystalsCount(int) {
    try {
        Set(_catchedUCrystals, std::to_string(CurrentLevel().CatchedUsualCrystals() + 1));
    } catch (const std::exception& e) {
        Fail(e, "SurvivalUI 41");
    }
}

void SurvivalUI::Fail(const std::exception& e, const std::string& where) {
    _ui->ShowNotification(where, FAILURE_NOTICE_SECONDS);
    Serializator::Report(e, where);
}

void SurvivalUI::SetContiuneCount(const std::string& text) { Set(_contiuneCount, text); }
void SurvivalUI::SetScoreValue(int value) { Set(_scoreValueText, ScoreText(value)); }
void SurvivalUI::SetTotalScoreValue(int value) { Set(_scoreFinishValueText, std::to_string(value) + "m"); }

// Overwrites whatever the purse callbacks wrote during the run with tallies that have no advert
// reward added. A later purse change puts the raised figures back.
void SurvivalUI::UpdateUI(int totalScore, int killsCount) {
    if (Level* level = Level::CurrentLevel.get()) {
        Set(_catchedCrystals, std::to_string(level->CatchedCrystals()));
        Set(_catchedUCrystals, std::to_string(level->CatchedUsualCrystals()));
    }
    SetTotalScoreValue(totalScore);
    Set(_killsCount, std::to_string(killsCount));
    _resultPanel->SetActive(true);
}

void SurvivalUI::HideResult() {
    _resultPanel->SetActive(false);
}

}  // namespace rs

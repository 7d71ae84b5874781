#pragma once
// SurvivalUI: the survival labels. The running score (seven digits, zero-padded), the continues
// label, and on the death board the distance, the run's crystals and kills.
#include "engine/core/Action.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace rs {

class LevelUI;
class Text;
class PlayerData;

class SurvivalUI : public Component {
    RS_COMPONENT(SurvivalUI)
public:
    static constexpr int SCORE_DIGITS = 7;
    static constexpr float FAILURE_NOTICE_SECONDS = 3;

    Ref<LevelUI> _ui;
    Ref<Text> _scoreValueText;
    Ref<Text> _scoreFinishValueText;
    Ref<Text> _catchedCrystals;
    Ref<Text> _catchedUCrystals;
    Ref<Text> _killsCount;
    Ref<Text> _contiuneCount;
    Ref<GameObject> _resultPanel;  // holds the result labels; shown with the death board

    static void Reflect(TypeBuilder<SurvivalUI>& t);

    // "0000123" for 123; seven digits or more as they are.
    static std::string ScoreText(int value);

    void SetContiuneCount(const std::string& text);
    void SetScoreValue(int value);
    void SetTotalScoreValue(int value);
    void UpdateUI(int totalScore, int killsCount);
    // After a continue the run goes on: the result labels go away until the next death.
    void HideResult();

    void Start() override;
    void OnDestroy() override;

private:
    void UpdateCrystalsCount(int count);
    void UpdateECrystalsCount(int count);
    void Fail(const std::exception& e, const std::string& where);

    PlayerData* _purse = nullptr;
    ActionToken _usualToken = 0, _electroToken = 0;
    bool _armed = false;
};

}  // namespace rs

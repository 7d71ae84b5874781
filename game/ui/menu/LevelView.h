/*
 * Declares the level row, bound by reflection and filled by SetData. The widgets are Required
 * because SetData uses them unchecked. _mainInfo and _noData are shown in turn, never together.
 */
#pragma once
// A row of the menu's levels list: a level's record, or a placeholder for a level not yet played.
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/LevelData.h"

namespace rs {

class LevelView : public Component {
    RS_COMPONENT(LevelView)
public:
    Ref<Text> _levelHeader;
    Ref<Button> _replay;
    Ref<Text> _kills;
    Ref<Text> _lifes;
    Ref<Slider> _killsSlider;
    Ref<Slider> _lifesSlider;
    // SetData hides this at three stars and does not switch it on again, so its visible state
    // comes from the scene.
    Ref<GameObject> _replayBlinkAniamiton;
    Ref<GameObject> _bonusLVText;
    // Shown from two stars up, and _thirdStar from three; no field exists for a first star, as
    // SetData does not switch one.
    Ref<GameObject> _secondStar;
    Ref<GameObject> _thirdStar;
    Ref<GameObject> _mainInfo;
    Ref<GameObject> _noData;

    static void Reflect(TypeBuilder<LevelView>& t) {
        t.Required(RS_FIELD(_levelHeader))
            .Required(RS_FIELD(_replay))
            .Required(RS_FIELD(_kills))
            .Required(RS_FIELD(_lifes))
            .Required(RS_FIELD(_killsSlider))
            .Required(RS_FIELD(_lifesSlider))
            .Required(RS_FIELD(_replayBlinkAniamiton))
            .Required(RS_FIELD(_bonusLVText))
            .Required(RS_FIELD(_secondStar))
            .Required(RS_FIELD(_thirdStar))
            .Required(RS_FIELD(_mainInfo))
            .Required(RS_FIELD(_noData));
    }

    void SetData(const LevelData& data);
    int levelIndex() const { return _levelIndex; }

private:
    // Stays 0 until SetData runs, so levelIndex() means nothing before that.
    int _levelIndex = 0;
};

}  // namespace rs

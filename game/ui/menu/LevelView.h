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
    Ref<GameObject> _replayBlinkAniamiton;
    Ref<GameObject> _bonusLVText;
    Ref<GameObject> _secondStar;
    Ref<GameObject> _thirdStar;
    Ref<GameObject> _mainInfo;
    Ref<GameObject> _noData;

    static void Reflect(TypeBuilder<LevelView>& t) {
        t.Field("_levelHeader", &LevelView::_levelHeader)
            .Field("_replay", &LevelView::_replay)
            .Field("_kills", &LevelView::_kills)
            .Field("_lifes", &LevelView::_lifes)
            .Field("_killsSlider", &LevelView::_killsSlider)
            .Field("_lifesSlider", &LevelView::_lifesSlider)
            .Field("_replayBlinkAniamiton", &LevelView::_replayBlinkAniamiton)
            .Field("_bonusLVText", &LevelView::_bonusLVText)
            .Field("_secondStar", &LevelView::_secondStar)
            .Field("_thirdStar", &LevelView::_thirdStar)
            .Field("_mainInfo", &LevelView::_mainInfo)
            .Field("_noData", &LevelView::_noData);
    }

    void SetData(const LevelData& data);
    int levelIndex() const { return _levelIndex; }

private:
    int _levelIndex = 0;
};

}  // namespace rs

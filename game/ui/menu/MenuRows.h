/*
 * Declares three list rows that share one pattern: reflection binds the widgets, then SetData
 * fills them from a data object. The widgets are plain Field entries, not Required, so any of them
 * may be unbound and code using them has to test for null. The two reward rows keep a shared
 * pointer to their data, while the level row keeps just the index.
 */
#pragma once
// The rows of the menu's lists: an achievement, a daily quest, a level record.
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/AchieveItemData.h"
#include "game/data/DailyQuestItemData.h"
#include "game/data/LevelData.h"

#include <memory>

namespace rs {

class AchieveItem : public Component {
    RS_COMPONENT(AchieveItem)
public:
    Ref<Text> _header;
    Ref<Text> _description;
    Ref<Text> _target;
    // Visible only while the achievement is done and its gift has not been taken.
    Ref<Button> _get;
    Ref<Text> _giftCrystals;
    // Marks a collected reward; SetData sets it from the data and the click handler turns it on.
    Ref<GameObject> _doneVisual;
    Ref<Slider> _slider;

    static void Reflect(TypeBuilder<AchieveItem>& t) {
        t.Field("_header", &AchieveItem::_header)
            .Field("_description", &AchieveItem::_description)
            .Field("_target", &AchieveItem::_target)
            .Field("_get", &AchieveItem::_get)
            .Field("_giftCrystals", &AchieveItem::_giftCrystals)
            .Field("_doneVisual", &AchieveItem::_doneVisual)
            .Field("_slider", &AchieveItem::_slider);
    }

    void SetData(std::shared_ptr<AchieveItemData> data);

private:
    // Kept alive for the click handler, which runs after SetData has returned. A null pointer
    // leaves the row's widgets as they were.
    std::shared_ptr<AchieveItemData> _data;
};

// A row for a quest with two tasks: the plain _description, _target and _slider show the first
// task, those ending in 2 the second. There is one button and one reward for the pair.
class DailyQuestItem : public Component {
    RS_COMPONENT(DailyQuestItem)
public:
    Ref<Text> _header;
    Ref<Button> _get;
    Ref<Text> _giftCrystals;
    Ref<GameObject> _doneVisual;
    Ref<Text> _description;
    Ref<Text> _target;
    Ref<Slider> _slider;
    Ref<Text> _description2;
    Ref<Text> _target2;
    Ref<Slider> _slider2;

    static void Reflect(TypeBuilder<DailyQuestItem>& t) {
        t.Field("_header", &DailyQuestItem::_header)
            .Field("_get", &DailyQuestItem::_get)
            .Field("_giftCrystals", &DailyQuestItem::_giftCrystals)
            .Field("_doneVisual", &DailyQuestItem::_doneVisual)
            .Field("_description", &DailyQuestItem::_description)
            .Field("_target", &DailyQuestItem::_target)
            .Field("_slider", &DailyQuestItem::_slider)
            .Field("_description2", &DailyQuestItem::_description2)
            .Field("_target2", &DailyQuestItem::_target2)
            .Field("_slider2", &DailyQuestItem::_slider2);
    }

    void SetData(std::shared_ptr<DailyQuestItemData> data);

private:
    // Read again at click time to test both tasks and the gift, so it must live as long as the
    // row.
    std::shared_ptr<DailyQuestItemData> _data;
};

class LevelView : public Component {
    RS_COMPONENT(LevelView)
public:
    Ref<Text> _levelHeader;
    Ref<Button> _replay;
    Ref<Text> _kills;
    Ref<Text> _lifes;
    Ref<Slider> _killsSlider;
    Ref<Slider> _lifesSlider;
    // Only ever hidden by SetData, at three stars; otherwise the scene's state stands.
    Ref<GameObject> _replayBlinkAniamiton;
    Ref<GameObject> _bonusLVText;
    Ref<GameObject> _secondStar;
    Ref<GameObject> _thirdStar;
    // Shown when the level has a record; _noData takes its place when it has none.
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
    // Written by SetData even for a level without a record; 0 before that.
    int _levelIndex = 0;
};

}  // namespace rs

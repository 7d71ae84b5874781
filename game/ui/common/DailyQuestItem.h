#pragma once
// A daily quest row, shown in the menu's quest list and on the level's result window.
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/DailyQuestItemData.h"

#include <memory>

namespace rs {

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
    std::shared_ptr<DailyQuestItemData> _data;
};

}  // namespace rs

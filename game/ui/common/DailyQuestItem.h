/*
 * Holds the widgets of a row for a quest with two goals, together with the quest data it was last
 * given. Reflect registers the widget references as required, and SetData writes through them
 * without null checks, so it must run after they are filled.
 */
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
        t.Required(RS_FIELD(_header))
            .Required(RS_FIELD(_get))
            .Required(RS_FIELD(_giftCrystals))
            .Required(RS_FIELD(_doneVisual))
            .Required(RS_FIELD(_description))
            .Required(RS_FIELD(_target))
            .Required(RS_FIELD(_slider))
            .Required(RS_FIELD(_description2))
            .Required(RS_FIELD(_target2))
            .Required(RS_FIELD(_slider2));
    }

    // Null drops the held data and leaves the widgets as they were.
    void SetData(std::shared_ptr<DailyQuestItemData> data);

private:
    // Shared ownership keeps the quest alive for the button's handler.
    std::shared_ptr<DailyQuestItemData> _data;
};

}  // namespace rs

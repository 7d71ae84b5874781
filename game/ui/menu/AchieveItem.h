/*
 * Declares the achievement row, whose widgets are bound by reflection and filled by SetData. They
 * are Required because SetData dereferences them without null checks, so a new widget used there
 * belongs in Reflect too.
 */
#pragma once
// A row of the menu's achievements list.
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/AchieveItemData.h"

#include <memory>

namespace rs {

class AchieveItem : public Component {
    RS_COMPONENT(AchieveItem)
public:
    Ref<Text> _header;
    Ref<Text> _description;
    Ref<Text> _target;
    Ref<Button> _get;
    Ref<Text> _giftCrystals;
    Ref<GameObject> _doneVisual;
    Ref<Slider> _slider;

    static void Reflect(TypeBuilder<AchieveItem>& t) {
        t.Required(RS_FIELD(_header))
            .Required(RS_FIELD(_description))
            .Required(RS_FIELD(_target))
            .Required(RS_FIELD(_get))
            .Required(RS_FIELD(_giftCrystals))
            .Required(RS_FIELD(_doneVisual))
            .Required(RS_FIELD(_slider));
    }

    void SetData(std::shared_ptr<AchieveItemData> data);

private:
    // Shared with the caller and held past SetData, because the button's handler reads it at click
    // time.
    std::shared_ptr<AchieveItemData> _data;
};

}  // namespace rs

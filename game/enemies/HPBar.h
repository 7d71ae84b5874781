#pragma once
// HPBar: an enemy's health bar. The slider shows whole lives (its range is set to 0..starting
// lives at start-up); the bar hides when the enemy dies.
#include "engine/reflect/Reflect.h"

namespace rs {

class EnemyDestroyer;
class Slider;

class HPBar : public Component {
    RS_COMPONENT(HPBar)
public:
    Ref<EnemyDestroyer> _destroyer;
    Ref<Slider> _hpSlider;

    static void Reflect(TypeBuilder<HPBar>& t) {
        t.Field(RS_FIELD(_destroyer)).Required(RS_FIELD(_hpSlider));
    }

    void Start() override;
};

}  // namespace rs

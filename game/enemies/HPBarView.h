#pragma once
// HPBarView: draws a slider as a small bar in the world (the health bar over an enemy's head):
// the fill object is scaled along x to the slider's fraction, and the bar turns to face the
// camera. The fill's own pivot sits at the bar's left end, so it shrinks towards the left.
#include "engine/reflect/Reflect.h"

namespace rs {

class Slider;

class HPBarView : public Component {
    RS_COMPONENT(HPBarView)
public:
    Ref<Slider> _slider;
    Ref<GameObject> _fill;

    static void Reflect(TypeBuilder<HPBarView>& t) {
        t.Field(RS_FIELD(_slider)).Field(RS_FIELD(_fill));
    }

    void LateUpdate() override;

private:
    float _shown = -1;
    glm::quat _facing{0, 0, 0, 0};
};

}  // namespace rs

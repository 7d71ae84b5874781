#pragma once
// TramplinAnimator: lights a ramp's arrows one after the other, _deltaTime seconds each, round
// and round; the arrow lit before goes back to its normal material.
#include "engine/reflect/Reflect.h"

#include <string>
#include <vector>

namespace rs {

class TramplinAnimator : public Component {
    RS_COMPONENT(TramplinAnimator)
public:
    std::string _defMaterial;
    std::string _animMaterial;
    std::vector<Ref<GameObject>> _arrowObjects;
    float _deltaTime = 0.15f;

    static void Reflect(TypeBuilder<TramplinAnimator>& t) {
        t.Field(RS_FIELD(_defMaterial))
            .Field(RS_FIELD(_animMaterial))
            .Field(RS_FIELD(_arrowObjects))
            .Field(RS_FIELD(_deltaTime));
    }

    int Index() const { return _index; }

    void Start() override;

private:
    Routine Animate();
    static void SetMaterial(GameObject* arrow, const std::string& material);

    Ref<GameObject> _previousObj;
    int _index = 0;
};

}  // namespace rs

#pragma once
// BrightnesChanger: makes a glowing material pulse. Its "_GlowPower" steps down from the maximum
// to the minimum and back, one step every _waitTime seconds; the step that crosses a limit turns
// the direction and writes nothing.
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"

#include <string>

namespace rs {

class BrightnesChanger : public Component {
    RS_COMPONENT(BrightnesChanger)
public:
    static constexpr const char* GLOW_POWER = "_GlowPower";

    std::string _material;  // the glowing material, by name
    float _minValue = 0.3f;
    float _maxValue = 1.5f;
    float _step = 0.1f;
    float _waitTime = 0.1f;

    static void Reflect(TypeBuilder<BrightnesChanger>& t);

    float CurrentValue() const { return _currentValue; }
    Material* GlowMaterial() const { return _materialPtr.get(); }

    void Start() override;

private:
    Routine Pulse();

    MaterialPtr _materialPtr;
    float _currentValue = 0;
};

}  // namespace rs

#pragma once
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RegistrySlot.h"
#include "engine/render/RenderQueue.h"

namespace rs {

// Directional light; it shines along its transform's forward.
class Light : public Component {
    RS_COMPONENT(Light)
public:
    RegistrySlot registrySlot;  // kept by the render registry
    Color color{1.f, 0.88f, 0.66f, 1.f};
    float intensity = 0.72f;
    Color ambientColor{0.36f, 0.41f, 0.54f, 1.f};

    static void Reflect(TypeBuilder<Light>& t);
    LightParams Params() const;
    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

}  // namespace rs

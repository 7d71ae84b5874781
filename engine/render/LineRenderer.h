#pragma once
// A strip of quads through a list of points, widths and colours blended from start to end.
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/RegistrySlot.h"
#include "engine/render/RenderQueue.h"

#include <string>
#include <vector>

namespace rs {

class LineRenderer : public Component {
    RS_COMPONENT(LineRenderer)
public:
    RegistrySlot registrySlot;  // kept by the render registry
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor{1.f}, endColor{1.f};
    std::string material = "Additive:#FFFFFF";

    static void Reflect(TypeBuilder<LineRenderer>& t);
    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPosition(int index, glm::vec3 p);  // grows the list when index is past the end
    Material& sharedMaterial();

    void OnEnable() override;
    void OnDisable() override;
    ~LineRenderer() override;

private:
    LineData _data;
    MaterialPtr _material;
    std::string _materialName;
    friend struct RenderCollector;
};

}  // namespace rs

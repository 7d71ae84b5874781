/*
 * Keeps the line's points and enlists it with the render registry while it is enabled; the
 * destructor delists it too.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace rs {

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Field(RS_FIELD(positions))
        .Field(RS_FIELD(useWorldSpace))
        .Field(RS_FIELD(startWidth))
        .Field(RS_FIELD(endWidth))
        .Field(RS_FIELD(startColor))
        .Field(RS_FIELD(endColor))
        .Field(RS_FIELD(material));
}

// Negative indices are ignored. New slots are filled with p: with 2 points, index 5 gives 6
// points, of which 2 to 5 all equal p.
void LineRenderer::SetPosition(int index, glm::vec3 p) {
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= positions.size()) positions.resize(static_cast<std::size_t>(index) + 1, p);
    positions[static_cast<std::size_t>(index)] = p;
}

Material& LineRenderer::sharedMaterial() { return *ResolveMaterial(_material, _materialName, material, Shading::Additive); }

void LineRenderer::OnEnable() { Enlist(this); }
void LineRenderer::OnDisable() { Delist(this); }
LineRenderer::~LineRenderer() { Delist(this); }

}  // namespace rs

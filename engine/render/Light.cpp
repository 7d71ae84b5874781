/*
 * Enlists the light with the render registry while it is enabled, and packs its colours, intensity
 * and normalised forward direction into a LightParams value; the destructor delists it as well.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace rs {

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field(RS_FIELD(color)).Field(RS_FIELD(intensity)).Field(RS_FIELD(ambientColor));
}

LightParams Light::Params() const {
    LightParams p;
    p.direction = glm::normalize(transform().forward());
    p.color = glm::vec3(color);
    p.intensity = intensity;
    p.ambient = glm::vec3(ambientColor);
    return p;
}

void Light::OnEnable() { Enlist(this); }
void Light::OnDisable() { Delist(this); }
Light::~Light() { Delist(this); }

}  // namespace rs

/*
 * Describes the camera's fields for reflection, packs them with the transform into CameraParams,
 * and projects world points to pixels. Enabling and disabling enlist and delist the camera in the
 * registry that main() reads.
 */
#include "engine/render/Camera.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderService.h"

namespace rs {

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field(RS_FIELD(fieldOfView))
        .Field(RS_FIELD(nearClipPlane))
        .Field(RS_FIELD(farClipPlane))
        .Field(RS_FIELD(backgroundColor))
        .Field(RS_FIELD(fog))
        .Field(RS_FIELD(fogColor))
        .Field(RS_FIELD(fogStart))
        .Field(RS_FIELD(fogEnd));
}

Camera* Camera::main() { return RenderRegistry<Camera>().first(); }

CameraParams Camera::Params() const {
    CameraParams p;
    p.position = transform().position();
    p.rotation = transform().rotation();
    p.fieldOfView = fieldOfView;
    p.nearClip = nearClipPlane;
    p.farClip = farClipPlane;
    p.backgroundColor = backgroundColor;
    p.fog = fog;
    p.fogColor = fogColor;
    p.fogStart = fogStart;
    p.fogEnd = fogEnd;
    return p;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    CameraParams p = Params();
    glm::vec2 size = glm::vec2(Render::ScreenSize());
    glm::vec4 clip = p.Projection(size.x / size.y) * p.View() * glm::vec4(world, 1.f);
    // Depth is measured along the camera's +Z axis, separately from the projection, so its sign
    // still tells front from behind.
    float depth = glm::dot(world - p.position, p.rotation * glm::vec3(0, 0, 1));
    if (std::abs(clip.w) < 1e-6f) return {0, 0, depth};
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // NDC y points up and pixel y down, hence the minus: in a 1920x1080 frame, NDC (0.5, 0.5)
    // becomes pixel (1440, 270).
    return {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y, depth};
}

void Camera::OnEnable() { Enlist(this); }
void Camera::OnDisable() { Delist(this); }
Camera::~Camera() { Delist(this); }

}  // namespace rs

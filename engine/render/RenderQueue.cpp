#include "engine/render/RenderQueue.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace rs {

glm::mat4 CameraParams::View() const {
    // The scene is left-handed (+z forward) and GL eye space looks down -z: mirror z after the
    // inverse camera pose. The mirror flips screen winding, which the renderer's front face accounts for.
    glm::mat4 world = glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(rotation);
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(world);
}

glm::mat4 CameraParams::Projection(float aspect) const {
    float n = std::max(nearClip, 1e-3f);
    float f = std::max(farClip, n + 1e-2f);
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.f, 179.f)), std::max(aspect, 1e-3f), n, f);
}

Frustum::Frustum(const glm::mat4& m) {
    glm::mat4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& p : planes) p /= glm::length(glm::vec3(p));
}

bool Frustum::SphereVisible(glm::vec3 c, float r) const {
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

QualitySettings QualityLevel(int level) {
    switch (std::clamp(level, 0, 2)) {
    case 0: return {0.5f, 0.35f, false, 2.f};
    case 1: return {0.75f, 0.7f, true, 1.5f};
    default: return {1.f, 1.f, true, 1.f};
    }
}

}  // namespace rs

// The shadow pass: casters near the camera flattened onto the ground plane, blended once each.
#include "engine/render/Renderer.h"

#include "engine/render/RenderPass.h"

#include <algorithm>
#include <cmath>

namespace rs {

void Renderer::DrawShadows(const RenderQueue& q, const glm::mat4& viewProj, const std::vector<Batch>& batches) {
    glm::vec3 ld = glm::normalize(q.light.direction);
    if (ld.y > -0.15f) return;  // a grazing or upward light would smear shadows to the horizon
    shadow_.Use();
    glUniformMatrix4fv(shadow_["u_viewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(shadow_["u_lightDir"], 1, glm::value_ptr(ld));
    glUniform1f(shadow_["u_planeY"], shadowPlaneY);
    glUniform4fv(shadow_["u_shadowColor"], 1, glm::value_ptr(shadowColor));
    pass::SetFog(shadow_, q.camera, fogRay_);
    // Stencil keeps overlapping shadows from darkening twice.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -2.f);
    for (const Batch& b : batches) {
        // Squashed flat, a closed mesh's faces towards the light cover its whole shadow and face up,
        // as the ground does; the rest would only be shaded twice. An open one may face either way.
        if (b.mesh->closed)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        DrawBatch(b);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace rs

// The particle pass: camera-facing quads of every live particle, instanced per system.
#include "engine/render/Renderer.h"

#include "engine/render/RenderPass.h"

#include <algorithm>
#include <cmath>

namespace rs {

// Packs the particles of all systems into one instance buffer with a span per system, then draws
// each span with its own material settings.
void Renderer::DrawParticles(const RenderQueue& q, const glm::mat4& viewProj, const glm::mat4& view) {
    struct P { glm::vec4 posSize, color; };
    struct Span { int first, count; const Material* material; };
    std::vector<P> data;
    std::vector<Span> spans;
    for (const ParticleItem& pi : q.particles) {
        if (!pi.sim || pi.sim->particleCount() == 0) continue;
        int first = static_cast<int>(data.size());
        bool local = pi.sim->local();
        // A local system's particles follow their transform, in size as well as position; the
        // others are already in world space.
        float scale = local ? pass::MaxScale(pi.localToWorld) : 1.f;
        for (const Particle& p : pi.sim->particles()) {
            glm::vec3 w = local ? glm::vec3(pi.localToWorld * glm::vec4(p.position, 1.f)) : p.position;
            data.push_back({glm::vec4(w, p.size * scale), p.color});
        }
        spans.push_back({first, static_cast<int>(data.size()) - first, pi.material ? pi.material : &pass::DefaultAdditive()});
    }
    if (spans.empty()) return;
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(P)), data.data(), GL_STREAM_DRAW);
    particle_.Use();
    glUniformMatrix4fv(particle_["u_viewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    // Camera axes in world space from the view rows; y keeps its sign, x is mirrored with z.
    glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    // GLM indexes by column first, so fixing the second index walks along a row. The rows of the
    // view's rotation are the camera's axes.
    glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    glUniform3fv(particle_["u_camRight"], 1, glm::value_ptr(right));
    glUniform3fv(particle_["u_camUp"], 1, glm::value_ptr(up));
    pass::SetFog(particle_, q.camera, fogRay_);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Particles are hidden by solid surfaces but write no depth, so they do not cut holes in one
    // another.
    glDepthMask(GL_FALSE);
    for (const Span& s : spans) {
        // Any shading other than Transparent is drawn as additive, and the shader flag and blend
        // mode must agree on it.
        bool additive = s.material->shading != Shading::Transparent;
        glUniform1i(particle_["u_additive"], additive ? 1 : 0);
        glm::vec4 tint = s.material->GetColor("_TintColor") * s.material->GetColor("_Color");
        glUniform4fv(particle_["u_tint"], 1, glm::value_ptr(tint));
        glUniform1f(particle_["u_glow"], s.material->GetFloat("_GlowPower"));
        pass::BlendFor(additive ? Shading::Additive : Shading::Transparent);
        // Each P is 32 bytes, so a span starting at particle 100 reads positions from byte 3200
        // and colours from 3216.
        auto base = static_cast<std::size_t>(s.first) * sizeof(P);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(P), reinterpret_cast<void*>(base));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(P), reinterpret_cast<void*>(base + 16));
        // Four strip vertices make one quad per instance, hence the two triangles counted for each
        // particle.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, s.count);
        ++stats_.drawCalls;
        stats_.triangles += 2 * s.count;
        stats_.particles += s.count;
    }
    // Later passes and depth clears rely on depth writes being on again.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace rs

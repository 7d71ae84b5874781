// The line pass: each line renderer as a camera-facing strip with widths and colours blended along it.
#include "engine/render/Renderer.h"

#include "engine/render/RenderPass.h"

#include <algorithm>
#include <cmath>

namespace rs {

// Gathers every usable line into one vertex buffer with a span for each, uploads once, then draws
// span by span through the gradient mesh programs.
void Renderer::DrawLines(const RenderQueue& q, const glm::mat4& viewProj) {
    if (q.lines.empty()) return;
    struct Span { int first, count; const Material* material; };
    std::vector<Vertex> verts;
    std::vector<Span> spans;
    for (const LineItem& li : q.lines) {
        // One point has no direction, and n - 1 below would be a division by zero.
        if (!li.line || li.line->positions.size() < 2) continue;
        const LineData& l = *li.line;
        std::vector<glm::vec3> p(l.positions);
        if (!l.useWorldSpace)
            for (auto& v : p) v = glm::vec3(li.localToWorld * glm::vec4(v, 1.f));
        const std::size_t n = p.size();
        std::vector<glm::vec3> side(n);
        std::vector<glm::u8vec4> col(n);
        for (std::size_t i = 0; i < n; ++i) {
            // The direction runs between both neighbours, clamped at the ends. With three points,
            // they use p1 - p0, p2 - p0 and p2 - p1, so joints share one side vector and leave no
            // gap.
            glm::vec3 dir = p[std::min(i + 1, n - 1)] - p[i > 0 ? i - 1 : 0];
            glm::vec3 toCam = q.camera.position - p[i];
            glm::vec3 s = glm::cross(dir, toCam);
            float len = glm::length(s);
            // The cross product vanishes where points coincide or the line runs straight at the
            // camera; a fixed axis avoids dividing by zero.
            s = len > 1e-6f ? s / len : glm::vec3(1, 0, 0);
            float t = static_cast<float>(i) / static_cast<float>(n - 1);
            // Half the width goes to each side: from width 2 to 1 over three points, the middle
            // one is 1.5 wide and offset by 0.75.
            side[i] = s * (glm::mix(l.startWidth, l.endWidth, t) * 0.5f);
            col[i] = pass::ToBytes(glm::mix(l.startColor, l.endColor, t));
        }
        int first = static_cast<int>(verts.size());
        for (std::size_t i = 0; i + 1 < n; ++i) {
            Vertex a{p[i] - side[i], col[i]}, b{p[i] + side[i], col[i]};
            Vertex c{p[i + 1] + side[i + 1], col[i + 1]}, d{p[i + 1] - side[i + 1], col[i + 1]};
            verts.insert(verts.end(), {a, b, c, a, c, d});
        }
        spans.push_back({first, static_cast<int>(verts.size()) - first, li.material ? li.material : &pass::DefaultAdditive()});
    }
    if (spans.empty()) return;
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STREAM_DRAW);
    // Instance attributes are constant for lines: identity matrix, white tint.
    glVertexAttrib4f(2, 1, 0, 0, 0);
    glVertexAttrib4f(3, 0, 1, 0, 0);
    glVertexAttrib4f(4, 0, 0, 1, 0);
    glVertexAttrib4f(5, 0, 0, 0, 1);
    glVertexAttrib4f(6, 1, 1, 1, 1);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    for (const Span& s : spans) {
        // A copy, so the change of shading does not reach the shared material.
        Material m = *s.material;
        if (m.shading == Shading::Lit) m.shading = Shading::Unlit;  // a ribbon has no useful facing
        SetMaterial(UseMesh(m.shading, true, q, viewProj), m);  // colours run along the line
        pass::BlendFor(m.shading);
        DrawTriangles(s.first, s.count);
    }
    // Depth writes must come back on, because clearing the depth buffer obeys this mask too.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace rs

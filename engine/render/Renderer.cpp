#include "engine/render/Renderer.h"

#include "engine/core/Log.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <unordered_map>

namespace rs {
namespace {

float MaxScale(const glm::mat4& m) {
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

void SetFog(Shader& s, const CameraParams& c, const glm::vec4& fogRay) {
    glUniform3f(s["u_fog"], c.fogStart, 1.f / std::max(c.fogEnd - c.fogStart, 1e-3f), c.fog ? 1.f : 0.f);
    glUniform4fv(s["u_fogRay"], 1, glm::value_ptr(fogRay));
    glUniform3fv(s["u_camPos"], 1, glm::value_ptr(c.position));
}

int ModeOf(Shading s) {
    switch (s) {
    case Shading::Lit: return 0;
    case Shading::Unlit: return 1;
    case Shading::Transparent: return 2;
    case Shading::Additive: return 3;
    }
    return 0;
}

void BlendFor(Shading s) {
    if (s == Shading::Additive) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
    } else if (s == Shading::Transparent) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

struct UiVertex {
    glm::vec2 pos, uv;
    glm::u8vec4 color;
};

glm::u8vec4 ToBytes(glm::vec4 c) { return glm::u8vec4(glm::round(glm::clamp(c, 0.f, 1.f) * 255.f)); }

const Material& DefaultAdditive() {
    static const Material m(Shading::Additive);
    return m;
}

}  // namespace

Renderer::~Renderer() {
    for (auto& [k, m] : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.tex);
    GLuint bufs[] = {instanceVbo_, lineVbo_, cornerVbo_, particleVbo_, uiVbo_};
    glDeleteBuffers(5, bufs);
    GLuint vaos[] = {lineVao_, particleVao_, uiVao_};
    glDeleteVertexArrays(3, vaos);
    if (white_) glDeleteTextures(1, &white_);
    FreeTarget(target_);
    FreeTarget(scene_);
}

bool Renderer::Init(int width, int height, std::string& error) {
    for (int m = 0; m < 8; ++m) {
        const bool gradient = m >= 4;
        std::string name = std::string("mesh ") + ShadingName(static_cast<Shading>(m % 4)) + (gradient ? " gradient" : "");
        std::string defines = "#define MODE " + std::to_string(m % 4) + "\n#define GRADIENT " + (gradient ? "1" : "0") + "\n";
        if (!meshPrograms_[static_cast<std::size_t>(m)].Build(name.c_str(), Shaders::kMeshVS, Shaders::kMeshFS, error, defines))
            return false;
    }
    if (!shadow_.Build("shadow", Shaders::kShadowVS, Shaders::kShadowFS, error) ||
        !particle_.Build("particle", Shaders::kParticleVS, Shaders::kParticleFS, error) ||
        !ui_.Build("ui", Shaders::kUiVS, Shaders::kUiFS, error))
        return false;

    glGenBuffers(1, &instanceVbo_);

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));

    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &cornerVbo_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribDivisor(1, 1);
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    Resize(width, height);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "render target framebuffer is incomplete";
        return false;
    }
    return true;
}

void Renderer::MakeTarget(Target& t, int w, int h) {
    if (t.fbo && t.w == w && t.h == h) return;
    FreeTarget(t);
    t.w = w;
    t.h = h;
    glGenFramebuffers(1, &t.fbo);
    glGenRenderbuffers(1, &t.color);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
}

void Renderer::FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

void Renderer::Resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    MakeTarget(target_, width_, height_);
}

void Renderer::SetQuality(int level) { quality_ = std::clamp(level, 0, 2); }

Renderer::GpuMesh* Renderer::Upload(const MeshPtr& mesh) {
    GpuMesh& g = meshes_[mesh.get()];
    g.lastUsed = frame_;
    if (g.vao && g.source.lock() == mesh && g.version == mesh->version) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, color)));
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
        for (GLuint a = 2; a <= 6; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    FlatGeometry geo = BuildFlatGeometry(*mesh);
    const std::vector<GpuVertex>& unique = geo.vertices;
    const std::vector<std::uint32_t>& indices = geo.indices;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unique.size() * sizeof(GpuVertex)), unique.data(), GL_STATIC_DRAW);
    if (unique.size() <= 0xFFFF) {
        std::vector<std::uint16_t> small(indices.begin(), indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(small.size() * 2), small.data(), GL_STATIC_DRAW);
        g.indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
        g.indexType = GL_UNSIGNED_INT;
    }
    g.count = static_cast<int>(indices.size());
    g.gradient = geo.gradient;
    g.closed = geo.closed;
    g.source = mesh;
    g.version = mesh->version;
    return &g;
}

void Renderer::BindInstances(int first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    auto base = static_cast<std::size_t>(first) * sizeof(Instance);
    for (GLuint k = 0; k < 4; ++k)
        glVertexAttribPointer(2 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + k * 16));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + 64));
}

Shader& Renderer::UseMesh(Shading s, bool gradient, const RenderQueue& q, const glm::mat4& viewProj) {
    auto i = static_cast<std::size_t>(ModeOf(s) + (gradient ? 4 : 0));
    Shader& p = meshPrograms_[i];
    p.Use();
    if (meshProgramFrame_[i] == frame_) return p;
    meshProgramFrame_[i] = frame_;
    glUniformMatrix4fv(p["u_viewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    glm::vec3 ld = glm::normalize(q.light.direction);
    glUniform3fv(p["u_lightDir"], 1, glm::value_ptr(ld));
    glUniform3fv(p["u_lightColor"], 1, glm::value_ptr(q.light.color * q.light.intensity));
    glUniform3fv(p["u_ambient"], 1, glm::value_ptr(q.light.ambient));
    glUniform3fv(p["u_fogColor"], 1, glm::value_ptr(glm::vec3(q.camera.fogColor)));
    SetFog(p, q.camera, fogRay_);
    return p;
}

void Renderer::SetMaterial(Shader& p, const Material& m) {
    glUniform4fv(p["u_color"], 1, glm::value_ptr(m.GetColor("_Color")));
    glUniform4fv(p["u_tint"], 1, glm::value_ptr(m.GetColor("_TintColor")));
    glUniform3fv(p["u_emission"], 1, glm::value_ptr(glm::vec3(m.GetColor("_EmissionColor"))));
    glUniform1f(p["u_glow"], m.GetFloat("_GlowPower"));
}

void Renderer::Draw(const RenderQueue& q) {
    auto t0 = std::chrono::steady_clock::now();
    ++frame_;
    float frameMs = stats_.frameMs;
    stats_ = {};
    stats_.frameMs = frameMs;

    QualitySettings qs = qualitySettings();
    int sw = std::max(1, static_cast<int>(static_cast<float>(width_) * qs.resolutionScale + 0.5f));
    int sh = std::max(1, static_cast<int>(static_cast<float>(height_) * qs.resolutionScale + 0.5f));
    bool scaled = sw != width_ || sh != height_;
    if (scaled) MakeTarget(scene_, sw, sh);
    Target& st = scaled ? scene_ : target_;

    glBindFramebuffer(GL_FRAMEBUFFER, st.fbo);
    glViewport(0, 0, st.w, st.h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const glm::vec4& bg = q.camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glClearDepthf(1.f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    glm::mat4 view = q.camera.View();
    glm::mat4 viewProj = q.camera.Projection(aspect) * view;
    // Window position to the view ray's slope (x/depth, y/depth), for the fog's eye distance.
    const float ty = std::tan(glm::radians(std::clamp(q.camera.fieldOfView, 1.f, 179.f)) * 0.5f);
    const float tx = ty * std::max(aspect, 1e-3f);
    fogRay_ = {2.f * tx / static_cast<float>(st.w), 2.f * ty / static_cast<float>(st.h), -tx, -ty};

    DrawMeshes(q, viewProj);
    DrawLines(q, viewProj);
    DrawParticles(q, viewProj, view);

    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.fbo);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
    glViewport(0, 0, width_, height_);
    DrawUI(q.ui);
    glBindVertexArray(0);
    Evict();
    stats_.drawMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void Renderer::DrawMeshes(const RenderQueue& q, const glm::mat4& viewProj) {
    Frustum frustum(viewProj);
    const glm::vec3 camPos = q.camera.position;
    // Screen share of one metre at unit distance: a mesh's extent times this over its distance.
    const float perMetre = 1.f / (2.f * std::tan(glm::radians(std::clamp(q.camera.fieldOfView, 1.f, 179.f)) * 0.5f));
    const float lodBias = qualitySettings().lodBias;
    visible_.clear();
    for (std::uint32_t i = 0; i < q.meshes.size(); ++i) {
        const MeshItem& it = q.meshes[i];
        if (!it.mesh || !it.material || it.mesh->vertices.empty()) continue;
        const Bounds& b = it.mesh->bounds();
        glm::vec3 c = glm::vec3(it.model * glm::vec4(b.center(), 1.f));
        const float scale = MaxScale(it.model);
        if (!frustum.SphereVisible(c, b.radius() * scale)) {
            ++stats_.culled;
            continue;
        }
        glm::vec3 ext = b.max - b.min;
        float d2 = glm::dot(c - camPos, c - camPos);
        float size = std::max({ext.x, ext.y, ext.z}) * scale * perMetre / std::max(std::sqrt(d2), 1e-4f);
        const MeshPtr* mesh = &LodMesh(it.mesh, SelectLod(*it.mesh, size, lodBias));
        visible_.push_back({i, mesh, d2, size});
    }
    // Opaque first, grouped by material+mesh(+shadow flag) so each group is one instanced draw,
    // near to far inside a group; blended ones after, far to near.
    auto split = std::stable_partition(visible_.begin(), visible_.end(),
                                       [&](const Visible& v) { return !q.meshes[v.item].material->transparent(); });
    std::sort(visible_.begin(), split, [&](const Visible& a, const Visible& b) {
        const MeshItem &x = q.meshes[a.item], &y = q.meshes[b.item];
        return std::make_tuple(x.material, a.mesh->get(), x.castShadow, a.dist2, a.item) <
               std::make_tuple(y.material, b.mesh->get(), y.castShadow, b.dist2, b.item);
    });
    std::stable_sort(split, visible_.end(), [](const Visible& a, const Visible& b) { return a.dist2 > b.dist2; });

    instances_.clear();
    std::vector<Batch> opaque, blended;
    auto build = [&](std::vector<Batch>& out, const Visible& v) {
        const MeshItem& it = q.meshes[v.item];
        if (!out.empty()) {
            Batch& last = out.back();
            if (last.material == it.material && last.source == v.mesh->get() && last.shadow == it.castShadow) {
                ++last.count;
                instances_.push_back({it.model, it.color});
                return;
            }
        }
        out.push_back({Upload(*v.mesh), v.mesh->get(), it.material, static_cast<int>(instances_.size()), 1,
                       it.castShadow, v.dist2});
        instances_.push_back({it.model, it.color});
    };
    for (auto v = visible_.begin(); v != split; ++v) build(opaque, *v);
    for (auto v = split; v != visible_.end(); ++v) build(blended, *v);
    // Nearest groups first, so the depth test rejects what they hide before it is shaded (a
    // large ground behind everything comes last).
    std::stable_sort(opaque.begin(), opaque.end(), [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });

    // Shadows fade into the fog anyway; far casters would only cost vertex work, and a flat dark
    // shape shows its outline only, so it takes a coarser level than its caster.
    std::vector<Batch> shadows;
    if (qualitySettings().shadows) {
        const float maxD2 = shadowDistance * shadowDistance;
        shadowCasters_.clear();
        for (auto v = visible_.begin(); v != split; ++v) {
            const MeshItem& it = q.meshes[v->item];
            if (!it.castShadow || it.material->shading != Shading::Lit) continue;
            glm::vec3 d = glm::vec3(it.model[3]) - camPos;
            if (glm::dot(d, d) > maxD2) continue;
            shadowCasters_.push_back({v->item, &LodMesh(it.mesh, SelectLod(*it.mesh, v->screenSize, lodBias * kShadowLodBias)),
                                      v->dist2, v->screenSize});
        }
        std::sort(shadowCasters_.begin(), shadowCasters_.end(), [](const Visible& a, const Visible& b) {
            return std::make_tuple(a.mesh->get(), a.item) < std::make_tuple(b.mesh->get(), b.item);
        });
        for (const Visible& v : shadowCasters_) {
            const MeshItem& it = q.meshes[v.item];
            if (shadows.empty() || shadows.back().source != v.mesh->get())
                shadows.push_back({Upload(*v.mesh), v.mesh->get(), it.material, static_cast<int>(instances_.size()), 0,
                                   true, v.dist2});
            ++shadows.back().count;
            instances_.push_back({it.model, it.color});
        }
    }
    if (instances_.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view mirrors z (left-handed scene), which flips screen winding
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);


    auto draw = [&](const Batch& b) {
        glBindVertexArray(b.mesh->vao);
        BindInstances(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->count, b.mesh->indexType, nullptr, b.count);
        ++stats_.drawCalls;
        stats_.triangles += b.mesh->count / 3 * b.count;
        stats_.instances += b.count;
    };
    const Material* current = nullptr;
    bool gradient = false;
    for (const Batch& b : opaque) {
        if (b.material != current || b.mesh->gradient != gradient) {
            current = b.material;
            gradient = b.mesh->gradient;
            SetMaterial(UseMesh(current->shading, gradient, q, viewProj), *current);
        }
        draw(b);
    }
    if (!shadows.empty()) DrawShadows(q, viewProj, shadows);

    if (!blended.empty()) {
        glDepthMask(GL_FALSE);
        current = nullptr;
        for (const Batch& b : blended) {
            if (b.material != current || b.mesh->gradient != gradient) {
                current = b.material;
                gradient = b.mesh->gradient;
                SetMaterial(UseMesh(current->shading, gradient, q, viewProj), *current);
                BlendFor(current->shading);
            }
            draw(b);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

void Renderer::DrawShadows(const RenderQueue& q, const glm::mat4& viewProj, const std::vector<Batch>& batches) {
    glm::vec3 ld = glm::normalize(q.light.direction);
    if (ld.y > -0.15f) return;  // a grazing or upward light would smear shadows to the horizon
    shadow_.Use();
    glUniformMatrix4fv(shadow_["u_viewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(shadow_["u_lightDir"], 1, glm::value_ptr(ld));
    glUniform1f(shadow_["u_planeY"], shadowPlaneY);
    glUniform4fv(shadow_["u_shadowColor"], 1, glm::value_ptr(shadowColor));
    SetFog(shadow_, q.camera, fogRay_);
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
        glBindVertexArray(b.mesh->vao);
        BindInstances(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->count, b.mesh->indexType, nullptr, b.count);
        ++stats_.drawCalls;
        stats_.triangles += b.mesh->count / 3 * b.count;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void Renderer::DrawLines(const RenderQueue& q, const glm::mat4& viewProj) {
    if (q.lines.empty()) return;
    struct Span { int first, count; const Material* material; };
    std::vector<Vertex> verts;
    std::vector<Span> spans;
    for (const LineItem& li : q.lines) {
        if (!li.line || li.line->positions.size() < 2) continue;
        const LineData& l = *li.line;
        std::vector<glm::vec3> p(l.positions);
        if (!l.useWorldSpace)
            for (auto& v : p) v = glm::vec3(li.localToWorld * glm::vec4(v, 1.f));
        const std::size_t n = p.size();
        std::vector<glm::vec3> side(n);
        std::vector<glm::u8vec4> col(n);
        for (std::size_t i = 0; i < n; ++i) {
            glm::vec3 dir = p[std::min(i + 1, n - 1)] - p[i > 0 ? i - 1 : 0];
            glm::vec3 toCam = q.camera.position - p[i];
            glm::vec3 s = glm::cross(dir, toCam);
            float len = glm::length(s);
            s = len > 1e-6f ? s / len : glm::vec3(1, 0, 0);
            float t = static_cast<float>(i) / static_cast<float>(n - 1);
            side[i] = s * (glm::mix(l.startWidth, l.endWidth, t) * 0.5f);
            col[i] = ToBytes(glm::mix(l.startColor, l.endColor, t));
        }
        int first = static_cast<int>(verts.size());
        for (std::size_t i = 0; i + 1 < n; ++i) {
            Vertex a{p[i] - side[i], col[i]}, b{p[i] + side[i], col[i]};
            Vertex c{p[i + 1] + side[i + 1], col[i + 1]}, d{p[i + 1] - side[i + 1], col[i + 1]};
            verts.insert(verts.end(), {a, b, c, a, c, d});
        }
        spans.push_back({first, static_cast<int>(verts.size()) - first, li.material ? li.material : &DefaultAdditive()});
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
        Material m = *s.material;
        if (m.shading == Shading::Lit) m.shading = Shading::Unlit;  // a ribbon has no useful facing
        SetMaterial(UseMesh(m.shading, true, q, viewProj), m);  // colours run along the line
        BlendFor(m.shading);
        glDrawArrays(GL_TRIANGLES, s.first, s.count);
        ++stats_.drawCalls;
        stats_.triangles += s.count / 3;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::DrawParticles(const RenderQueue& q, const glm::mat4& viewProj, const glm::mat4& view) {
    struct P { glm::vec4 posSize, color; };
    struct Span { int first, count; const Material* material; };
    std::vector<P> data;
    std::vector<Span> spans;
    for (const ParticleItem& pi : q.particles) {
        if (!pi.sim || pi.sim->particleCount() == 0) continue;
        int first = static_cast<int>(data.size());
        bool local = pi.sim->local();
        float scale = local ? MaxScale(pi.localToWorld) : 1.f;
        for (const Particle& p : pi.sim->particles()) {
            glm::vec3 w = local ? glm::vec3(pi.localToWorld * glm::vec4(p.position, 1.f)) : p.position;
            data.push_back({glm::vec4(w, p.size * scale), p.color});
        }
        spans.push_back({first, static_cast<int>(data.size()) - first, pi.material ? pi.material : &DefaultAdditive()});
    }
    if (spans.empty()) return;
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(P)), data.data(), GL_STREAM_DRAW);
    particle_.Use();
    glUniformMatrix4fv(particle_["u_viewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    // Camera axes in world space from the view rows; y keeps its sign, x is mirrored with z.
    glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    glUniform3fv(particle_["u_camRight"], 1, glm::value_ptr(right));
    glUniform3fv(particle_["u_camUp"], 1, glm::value_ptr(up));
    SetFog(particle_, q.camera, fogRay_);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    for (const Span& s : spans) {
        bool additive = s.material->shading != Shading::Transparent;
        glUniform1i(particle_["u_additive"], additive ? 1 : 0);
        glm::vec4 tint = s.material->GetColor("_TintColor") * s.material->GetColor("_Color");
        glUniform4fv(particle_["u_tint"], 1, glm::value_ptr(tint));
        glUniform1f(particle_["u_glow"], s.material->GetFloat("_GlowPower"));
        BlendFor(additive ? Shading::Additive : Shading::Transparent);
        auto base = static_cast<std::size_t>(s.first) * sizeof(P);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(P), reinterpret_cast<void*>(base));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(P), reinterpret_cast<void*>(base + 16));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, s.count);
        ++stats_.drawCalls;
        stats_.triangles += 2 * s.count;
        stats_.particles += s.count;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

GLuint Renderer::Texture(const std::shared_ptr<const Image2D>& img) {
    if (!img) return white_;
    if (img->width <= 0 || img->height <= 0 ||
        img->rgba.size() != static_cast<std::size_t>(img->width) * static_cast<std::size_t>(img->height) * 4u)
        return white_;  // a malformed image draws as its flat colour rather than reading past the pixels
    GpuTexture& t = textures_[img.get()];
    t.lastUsed = frame_;
    if (t.tex && t.source.lock() == img && t.version == img->version) return t.tex;
    if (!t.tex) glGenTextures(1, &t.tex);
    glBindTexture(GL_TEXTURE_2D, t.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img->rgba.data());
    GLint filter = img->linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.source = img;
    t.version = img->version;
    return t.tex;
}

void Renderer::DrawUI(const DrawList2D& list) {
    if (list.cmds.empty()) return;
    struct UiBatch { GLuint tex; glm::ivec4 scissor; int first, count; };
    std::vector<UiVertex> verts;
    std::vector<UiBatch> batches;
    const glm::ivec4 full(0, 0, width_, height_);
    auto add = [&](GLuint tex, glm::ivec4 sc, std::initializer_list<UiVertex> v) {
        if (batches.empty() || batches.back().tex != tex || batches.back().scissor != sc)
            batches.push_back({tex, sc, static_cast<int>(verts.size()), 0});
        verts.insert(verts.end(), v);
        batches.back().count += static_cast<int>(v.size());
    };
    for (const auto& cmd : list.cmds) {
        if (cmd.isTri) {
            const Tri2D& t = cmd.tri;
            glm::u8vec4 c = ToBytes(t.color);
            add(Texture(t.texture), full, {{t.pos[0], t.uv[0], c}, {t.pos[1], t.uv[1], c}, {t.pos[2], t.uv[2], c}});
            continue;
        }
        const Quad2D& qd = cmd.quad;
        if (qd.max.x <= qd.min.x || qd.max.y <= qd.min.y) continue;
        // Clip in screen pixels (y down) to a GL scissor box (y up), clamped to the screen.
        int x0 = static_cast<int>(std::floor(std::clamp(qd.clip.x, 0.f, static_cast<float>(width_))));
        int y0 = static_cast<int>(std::floor(std::clamp(qd.clip.y, 0.f, static_cast<float>(height_))));
        int x1 = static_cast<int>(std::ceil(std::clamp(qd.clip.z, 0.f, static_cast<float>(width_))));
        int y1 = static_cast<int>(std::ceil(std::clamp(qd.clip.w, 0.f, static_cast<float>(height_))));
        if (x1 <= x0 || y1 <= y0) continue;
        glm::ivec4 sc(x0, height_ - y1, x1 - x0, y1 - y0);
        glm::u8vec4 c = ToBytes(qd.color);
        UiVertex a{qd.min, qd.uvMin, c}, b{{qd.max.x, qd.min.y}, {qd.uvMax.x, qd.uvMin.y}, c};
        UiVertex d{qd.max, qd.uvMax, c}, e{{qd.min.x, qd.max.y}, {qd.uvMin.x, qd.uvMax.y}, c};
        add(Texture(qd.texture), sc, {a, b, d, a, d, e});
    }
    if (batches.empty()) return;
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(UiVertex)), verts.data(), GL_STREAM_DRAW);
    ui_.Use();
    glUniform2f(ui_["u_screen"], static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(ui_["u_tex"], 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    for (const UiBatch& b : batches) {
        glBindTexture(GL_TEXTURE_2D, b.tex);
        glScissor(b.scissor.x, b.scissor.y, b.scissor.z, b.scissor.w);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats_.drawCalls;
        stats_.triangles += b.count / 3;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

void Renderer::Evict() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            glDeleteVertexArrays(1, &it->second.vao);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    // Interface images come and go with text; drop ones gone or unused for a few seconds.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired() || frame_ - it->second.lastUsed > 300) {
            glDeleteTextures(1, &it->second.tex);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::ReadPixels(std::vector<std::uint8_t>& rgba) const {
    rgba.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const std::size_t row = static_cast<std::size_t>(width_) * 4u;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height_ / 2; ++y) {
        auto* a = rgba.data() + static_cast<std::size_t>(y) * row;
        auto* b = rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

void Renderer::BlitToScreen(int w, int h) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
}

}  // namespace rs

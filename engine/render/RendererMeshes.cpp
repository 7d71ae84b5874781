// The mesh pass: uploads meshes on first use, culls and picks each level of detail, batches
// instances by mesh and material, draws opaque groups nearest first and transparent ones back to front.
#include "engine/render/Renderer.h"

#include "engine/render/RenderPass.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace rs {

// Returns the mesh's GPU copy, building or refreshing it as needed. Batches hold this pointer into
// meshes_, so the entry must not be erased before they are drawn.
Renderer::GpuMesh* Renderer::Upload(const MeshPtr& mesh) {
    GpuMesh& g = meshes_[mesh.get()];
    g.lastUsed = frame_;
    // The address key alone could match a new mesh at a freed one's place, so source and version
    // must agree as well.
    if (g.vao && g.source.lock() == mesh && g.version == mesh->version) return &g;
    // GL objects and attribute layout are set up once. A changed mesh just refills the same
    // buffers, which the vertex array still refers to.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // The index buffer binding is stored in the vertex array, so binding that array is enough
        // before an index upload. The GL_ARRAY_BUFFER binding is not stored, which is why it is
        // bound again below.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, color)));
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
        // Attributes 2 to 6 advance once per instance. Their pointers are left to DrawBatch, as
        // the offset differs for each batch.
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
    // With at most 65535 vertices the highest index is 65534, which fits 16 bits and stays clear
    // of 0xFFFF, the value WebGL 2 treats as primitive restart.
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

// Draws one run of instances with whatever program is in use. The instances must already be in
// instanceVbo_.
void Renderer::DrawBatch(const Batch& b) {
    glBindVertexArray(b.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // The draw call takes no first instance, so the attribute pointers are moved to the batch's
    // start instead. Matrix column k sits 16k bytes into an instance and the tint at 64.
    auto base = static_cast<std::size_t>(b.first) * sizeof(Instance);
    for (GLuint k = 0; k < 4; ++k)
        glVertexAttribPointer(2 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + k * 16));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + 64));
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->count, b.mesh->indexType, nullptr, b.count);
    ++stats_.drawCalls;
    // A mesh of 36 indices drawn 10 times adds 12 * 10 = 120 triangles.
    stats_.triangles += b.mesh->count / 3 * b.count;
}

void Renderer::DrawTriangles(GLint first, GLsizei count) {
    glDrawArrays(GL_TRIANGLES, first, count);
    ++stats_.drawCalls;
    stats_.triangles += count / 3;
}

// Chooses among the programs by shading mode, with the gradient builds four places on: mode 2 with
// gradient is program 6. Leaves the chosen program in use for SetMaterial.
Shader& Renderer::UseMesh(Shading s, bool gradient, const RenderQueue& q, const glm::mat4& viewProj) {
    auto i = static_cast<std::size_t>(pass::ModeOf(s) + (gradient ? 4 : 0));
    Shader& p = meshPrograms_[i];
    p.Use();
    // Uniforms stay with their program, so the camera, light and fog values are sent once per
    // frame. Calls within a frame must therefore pass the same queue and matrix; later ones are
    // not read.
    if (meshProgramFrame_[i] == frame_) return p;
    meshProgramFrame_[i] = frame_;
    glUniformMatrix4fv(p["u_viewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    glm::vec3 ld = glm::normalize(q.light.direction);
    glUniform3fv(p["u_lightDir"], 1, glm::value_ptr(ld));
    glUniform3fv(p["u_lightColor"], 1, glm::value_ptr(q.light.color * q.light.intensity));
    glUniform3fv(p["u_ambient"], 1, glm::value_ptr(q.light.ambient));
    glUniform3fv(p["u_fogColor"], 1, glm::value_ptr(glm::vec3(q.camera.fogColor)));
    pass::SetFog(p, q.camera, fogRay_);
    return p;
}

// Uniform calls act on the program in use, so p must be current, as UseMesh leaves it.
void Renderer::SetMaterial(Shader& p, const Material& m) {
    glUniform4fv(p["u_color"], 1, glm::value_ptr(m.GetColor("_Color")));
    glUniform4fv(p["u_tint"], 1, glm::value_ptr(m.GetColor("_TintColor")));
    glUniform3fv(p["u_emission"], 1, glm::value_ptr(glm::vec3(m.GetColor("_EmissionColor"))));
    glUniform1f(p["u_glow"], m.GetFloat("_GlowPower"));
}

// Culls into visible_, sorts it, and turns runs of like items into batches over the shared
// instances_ array. That array is uploaded once, then opaque, shadow and blended batches are drawn
// from it in that order.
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
        const float scale = pass::MaxScale(it.model);
        // Tests the bounding sphere before any upload, so a mesh out of view costs no GPU work and
        // does not refresh its lastUsed frame.
        if (!frustum.SphereVisible(c, b.radius() * scale)) {
            ++stats_.culled;
            continue;
        }
        glm::vec3 ext = b.max - b.min;
        float d2 = glm::dot(c - camPos, c - camPos);
        // At a 60 degree field of view perMetre is about 0.866, so a 2 m mesh 10 m away has size
        // 0.173. The lower limit on distance avoids dividing by zero with the camera at the
        // centre.
        float size = std::max({ext.x, ext.y, ext.z}) * scale * perMetre / std::max(std::sqrt(d2), 1e-4f);
        // Keeps the address of the handle LodMesh returns, so the queue's meshes must stay put
        // until the pass ends.
        const MeshPtr* mesh = &LodMesh(it.mesh, SelectLod(*it.mesh, size, lodBias));
        visible_.push_back({i, mesh, d2, size});
    }
    // Opaque first, grouped by material+mesh(+shadow flag) so each group is one instanced draw,
    // near to far inside a group; blended ones after, far to near.
    auto split = std::stable_partition(visible_.begin(), visible_.end(),
                                       [&](const Visible& v) { return !q.meshes[v.item].material->transparent(); });
    // Pointers are compared just to bring equal ones together. The item index comes last so that
    // no two entries tie, which makes the unstable sort repeatable.
    std::sort(visible_.begin(), split, [&](const Visible& a, const Visible& b) {
        const MeshItem &x = q.meshes[a.item], &y = q.meshes[b.item];
        return std::make_tuple(x.material, a.mesh->get(), x.castShadow, a.dist2, a.item) <
               std::make_tuple(y.material, b.mesh->get(), y.castShadow, b.dist2, b.item);
    });
    // Blended items must go by distance even where that splits a material into several batches.
    // Equal distances keep the queue's order.
    std::stable_sort(split, visible_.end(), [](const Visible& a, const Visible& b) { return a.dist2 > b.dist2; });

    instances_.clear();
    std::vector<Batch> opaque, blended;
    // Extends the last batch or opens a new one. Looking at the last one alone is enough because
    // sorting has put like items side by side, and it keeps each batch's instances contiguous.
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
        // The first index is read before the instance is added. For opaque items the opening entry
        // is also the group's nearest, so its distance stands for the group when groups are
        // sorted.
        out.push_back({Upload(*v.mesh), v.mesh->get(), it.material, static_cast<int>(instances_.size()), 1,
                       it.castShadow, v.dist2, v.item});
        instances_.push_back({it.model, it.color});
    };
    for (auto v = visible_.begin(); v != split; ++v) build(opaque, *v);
    for (auto v = split; v != visible_.end(); ++v) build(blended, *v);
    // Nearest groups first, so the depth test rejects what they hide before it is shaded (a
    // large ground behind everything comes last). Groups as near as each other keep the queue's
    // order: by material address, two coplanar faces would swap with the memory layout.
    std::sort(opaque.begin(), opaque.end(), [](const Batch& a, const Batch& b) {
        return std::tie(a.nearest, a.order) < std::tie(b.nearest, b.order);
    });

    // Shadows fade into the fog anyway; far casters would only cost vertex work, and a flat dark
    // shape shows its outline only, so it takes a coarser level than its caster.
    std::vector<Batch> shadows;
    if (qualitySettings().shadows) {
        const float maxD2 = shadowDistance * shadowDistance;
        shadowCasters_.clear();
        // Casters are taken from the visible opaque items, so a mesh culled from view casts no
        // shadow.
        for (auto v = visible_.begin(); v != split; ++v) {
            const MeshItem& it = q.meshes[v->item];
            if (!it.castShadow || it.material->shading != Shading::Lit) continue;
            // Measures to the model's origin, not the centre of its bounds as culling does, and
            // compares squares to save a root.
            glm::vec3 d = glm::vec3(it.model[3]) - camPos;
            if (glm::dot(d, d) > maxD2) continue;
            shadowCasters_.push_back({v->item, &LodMesh(it.mesh, SelectLod(*it.mesh, v->screenSize, lodBias * kShadowLodBias)),
                                      v->dist2, v->screenSize});
        }
        // The loop below merges neighbours, so casters of one mesh need to be adjacent. Material
        // does not split a shadow batch, as DrawShadows reads nothing from it.
        pass::OrderByFirstOfMesh(shadowCasters_, shadowRank_);
        for (const Visible& v : shadowCasters_) {
            const MeshItem& it = q.meshes[v.item];
            // A new batch starts at count 0 because the line after the branch counts its first
            // caster too.
            if (shadows.empty() || shadows.back().source != v.mesh->get())
                shadows.push_back({Upload(*v.mesh), v.mesh->get(), it.material, static_cast<int>(instances_.size()), 0,
                                   true, v.dist2, v.item});
            ++shadows.back().count;
            instances_.push_back({it.model, it.color});
        }
    }
    if (instances_.empty()) return;

    // Uploaded after the shadow batches are built, since their instances follow the others in the
    // same array.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so of two coplanar faces the one drawn later shows; the group order
    // above settles which that is.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view mirrors z (left-handed scene), which flips screen winding
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);


    auto draw = [&](const Batch& b) {
        // Instances are counted here rather than in DrawBatch, so shadows add to draw calls and
        // triangles but not to instances.
        DrawBatch(b);
        stats_.instances += b.count;
    };
    const Material* current = nullptr;
    bool gradient = false;
    for (const Batch& b : opaque) {
        // Programs and materials change just where needed. The null start makes the first batch
        // set both.
        if (b.material != current || b.mesh->gradient != gradient) {
            current = b.material;
            gradient = b.mesh->gradient;
            SetMaterial(UseMesh(current->shading, gradient, q, viewProj), *current);
        }
        draw(b);
    }
    // Shadows need the ground's depth already written, and must be down before blended surfaces
    // are laid over them.
    if (!shadows.empty()) DrawShadows(q, viewProj, shadows);

    if (!blended.empty()) {
        glDepthMask(GL_FALSE);
        // Forces a fresh setup: the shadow pass may have switched programs, and the blend mode has
        // yet to be set.
        current = nullptr;
        for (const Batch& b : blended) {
            if (b.material != current || b.mesh->gradient != gradient) {
                current = b.material;
                gradient = b.mesh->gradient;
                SetMaterial(UseMesh(current->shading, gradient, q, viewProj), *current);
                pass::BlendFor(current->shading);
            }
            draw(b);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

}  // namespace rs

#pragma once
// What the renderer's passes share: fog and blend state, and small conversions. Only the
// renderer's own files include this.
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Shader.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rs::pass {

inline float MaxScale(const glm::mat4& m) {
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// Puts the entries of each mesh together (one draw each), meshes in the order of their first entry
// in the queue, entries in queue order. Overlapping shadows are drawn once a pixel, so the first
// drawn keeps it: ordered by address, the same frame came out a shade apart from run to run.
// `T` has `item` (a queue index) and `mesh` (a MeshPtr*); `first` is scratch.
template <class T>
void OrderByFirstOfMesh(std::vector<T>& v, std::unordered_map<const Mesh*, std::uint32_t>& first) {
    first.clear();
    for (const T& e : v) {
        auto [at, added] = first.try_emplace(e.mesh->get(), e.item);
        if (!added) at->second = std::min(at->second, e.item);
    }
    std::sort(v.begin(), v.end(), [&](const T& a, const T& b) {
        return std::make_pair(first.at(a.mesh->get()), a.item) < std::make_pair(first.at(b.mesh->get()), b.item);
    });
}

inline void SetFog(Shader& s, const CameraParams& c, const glm::vec4& fogRay) {
    glUniform3f(s["u_fog"], c.fogStart, 1.f / std::max(c.fogEnd - c.fogStart, 1e-3f), c.fog ? 1.f : 0.f);
    glUniform4fv(s["u_fogRay"], 1, glm::value_ptr(fogRay));
    glUniform3fv(s["u_camPos"], 1, glm::value_ptr(c.position));
}

inline int ModeOf(Shading s) {
    switch (s) {
    case Shading::Lit: return 0;
    case Shading::Unlit: return 1;
    case Shading::Transparent: return 2;
    case Shading::Additive: return 3;
    }
    return 0;
}

inline void BlendFor(Shading s) {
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

inline glm::u8vec4 ToBytes(glm::vec4 c) { return glm::u8vec4(glm::round(glm::clamp(c, 0.f, 1.f) * 255.f)); }

inline const Material& DefaultAdditive() {
    static const Material m(Shading::Additive);
    return m;
}

}  // namespace rs::pass

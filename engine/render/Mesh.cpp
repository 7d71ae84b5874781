/*
 * Grows CPU triangle lists, chooses a level of detail by size on screen, and turns a list into
 * indexed vertices for flat shading. AddTri and AddQuad only add vertices, so bounds stay as they
 * were until RecalculateBounds runs; Append runs it itself. SelectLod gives a level number that
 * LodMesh turns into a mesh. BuildFlatGeometry reads nothing but the vertices and leaves the mesh
 * unchanged.
 */
#include "engine/render/Mesh.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <array>
#include <map>
#include <tuple>
#include <utility>

namespace rs {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Seeded from the first vertex rather than zero, so a mesh lying away from the origin does not
    // get a box stretched to reach it.
    bounds_.min = bounds_.max = vertices[0].pos;
    for (const Vertex& v : vertices) {
        bounds_.min = glm::min(bounds_.min, v.pos);
        bounds_.max = glm::max(bounds_.max, v.pos);
    }
}

void Mesh::AddTri(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::u8vec4 color) {
    vertices.push_back({a, color});
    vertices.push_back({b, color});
    vertices.push_back({c, color});
}

// The corners must follow each other round the rim, since the split runs along a-c. If the four
// are not in one plane, the two halves get different normals.
void Mesh::AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::u8vec4 color) {
    AddTri(a, b, c, color);
    AddTri(a, c, d, color);
}

// `other` must be a different mesh: the loop reads its size and vertices while this mesh's list
// grows.
void Mesh::Append(const Mesh& other, const glm::mat4& m, glm::u8vec4 tint) {
    // A mirroring transform flips winding; swap two corners so faces still point outwards.
    const bool flip = glm::determinant(glm::mat3(m)) < 0.f;
    for (std::size_t i = 0; i + 2 < other.vertices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            // When flipped, k = 0, 1, 2 reads corners 0, 2, 1.
            const Vertex& src = other.vertices[i + static_cast<std::size_t>(flip && k > 0 ? 3 - k : k)];
            // Scaled so that 255 leaves a channel unchanged; the result is truncated, so 200
            // tinted by 128 gives 100.
            glm::vec4 c = glm::vec4(src.color) * glm::vec4(tint) / 255.f;
            vertices.push_back({glm::vec3(m * glm::vec4(src.pos, 1.f)), glm::u8vec4(c)});
        }
    }
    RecalculateBounds();
}

// With thresholds 0.02 and 0.008, a size of 0.01 gives level 1; a bias of 2 halves it to 0.005 and
// gives level 2. The walk stops at the first threshold not passed, so thresholds must fall, and a
// level without a mesh hides those after it.
int SelectLod(const Mesh& mesh, float screenSize, float bias) {
    int level = 0;
    const float size = screenSize / std::max(bias, 1e-3f);
    for (std::size_t i = 0; i < mesh.lods.size(); ++i) {
        if (!mesh.lods[i].mesh || size >= mesh.lods[i].screenSize) break;
        level = static_cast<int>(i) + 1;
    }
    return level;
}

// The result refers to the caller's pointer or to an entry in its lods, so it is good only while
// that one lives and stays put.
const MeshPtr& LodMesh(const MeshPtr& mesh, int level) {
    if (!mesh || level <= 0 || static_cast<std::size_t>(level) > mesh->lods.size()) return mesh;
    const MeshPtr& lod = mesh->lods[static_cast<std::size_t>(level) - 1].mesh;
    return lod ? lod : mesh;
}

FlatGeometry BuildFlatGeometry(const Mesh& mesh) {
    FlatGeometry g;
    struct Key {
        glm::vec3 pos;
        glm::u8vec4 color;
        bool operator<(const Key& o) const {
            // Exact comparison: corners share a vertex only when position and colour match to the
            // last bit, unlike the rounded edge test below.
            return std::tie(pos.x, pos.y, pos.z, color.r, color.g, color.b, color.a) <
                   std::tie(o.pos.x, o.pos.y, o.pos.z, o.color.r, o.color.g, o.color.b, o.color.a);
        }
    };
    std::map<Key, std::vector<std::uint32_t>> byCorner;  // every GPU vertex at a corner, one per normal
    std::vector<bool> hasNormal;
    // Keeps hasNormal in step with g.vertices, one flag per vertex id.
    auto add = [&](const Vertex& v, std::vector<std::uint32_t>& list, glm::vec3 n, bool assigned) {
        auto id = static_cast<std::uint32_t>(g.vertices.size());
        g.vertices.push_back({v.pos, v.color, n});
        hasNormal.push_back(assigned);
        list.push_back(id);
        return id;
    };
    g.indices.reserve(mesh.vertices.size());
    for (std::size_t t = 0; t + 2 < mesh.vertices.size(); t += 3) {
        const Vertex* c[3] = {&mesh.vertices[t], &mesh.vertices[t + 1], &mesh.vertices[t + 2]};
        if (c[0]->color != c[1]->color || c[0]->color != c[2]->color) g.gradient = true;
        glm::vec3 n = glm::cross(c[1]->pos - c[0]->pos, c[2]->pos - c[0]->pos);
        float len = glm::length(n);
        // A zero normal never passes the dot test below, so a degenerate face takes a free vertex
        // or a copy.
        n = len > 0.f ? n / len : glm::vec3(0.f);
        // Pointers into the map stay good while later corners are inserted, because std::map does
        // not move its elements.
        std::vector<std::uint32_t>* lists[3];
        for (int k = 0; k < 3; ++k) {
            auto& list = byCorner[Key{c[k]->pos, c[k]->color}];
            if (list.empty()) add(*c[k], list, glm::vec3(0.f), false);
            lists[k] = &list;
        }
        // The last corner: one already carrying this normal (a coplanar neighbour's), else one still
        // free to take it, else a copy of the third corner with it.
        int pick = -1;
        std::uint32_t id = 0;
        for (int k = 0; k < 3 && pick < 0; ++k)
            for (std::uint32_t v : *lists[k])
                if (hasNormal[v] && glm::dot(g.vertices[v].normal, n) > 0.99999f) {
                    pick = k;
                    id = v;
                    break;
                }
        for (int k = 0; k < 3 && pick < 0; ++k)
            for (std::uint32_t v : *lists[k])
                if (!hasNormal[v]) {
                    pick = k;
                    id = v;
                    g.vertices[v].normal = n;
                    // Once claimed, the normal belongs to a finished face and must not be
                    // overwritten.
                    hasNormal[v] = true;
                    break;
                }
        if (pick < 0) {
            pick = 2;
            id = add(*c[2], *lists[2], n, true);
        }
        // The other two corners supply only position and colour, so the first vertex in each list
        // will do. With pick = 0 the order is 1, 2, 0, a rotation that keeps the winding.
        g.indices.push_back(lists[(pick + 1) % 3]->front());
        g.indices.push_back(lists[(pick + 2) % 3]->front());
        g.indices.push_back(id);
    }
    // Closed: each edge, by position, runs once each way (its two faces wound consistently).
    // Corners match to 1e-5, as a seam computed at 0 and at a full turn lands a rounding apart.
    using P = std::tuple<long, long, long>;
    std::map<std::pair<P, P>, int> edges;
    auto key = [](glm::vec3 p) {
        // For example 0.5 and 0.500001 both become 50000.
        glm::vec3 q = glm::round(p * 1e5f);
        return P{std::lround(q.x), std::lround(q.y), std::lround(q.z)};
    };
    for (std::size_t t = 0; t + 2 < mesh.vertices.size(); t += 3)
        for (std::size_t k = 0; k < 3; ++k)
            ++edges[{key(mesh.vertices[t + k].pos), key(mesh.vertices[t + (k + 1) % 3].pos)}];
    g.closed = !edges.empty();
    for (const auto& [e, count] : edges) {
        auto back = edges.find({e.second, e.first});
        // A count above 1 means two faces run along the edge in the same direction; a missing
        // reverse means an open border.
        if (count != 1 || back == edges.end() || back->second != 1) {
            g.closed = false;
            break;
        }
    }
    return g;
}

}  // namespace rs

#pragma once
// A flat-shaded triangle mesh on the CPU: every triangle has its own three vertices, so faces stay
// faceted (the GPU form carries each face's normal, see BuildFlatGeometry) and vertex colours can
// differ per face.
#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rs {

struct Vertex {
    glm::vec3 pos{0};
    glm::u8vec4 color{255};
};

struct Bounds {
    glm::vec3 min{0}, max{0};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    float radius() const { return glm::length(max - min) * 0.5f; }
};

class Mesh;

// A coarser stand-in drawn once the mesh covers less than `screenSize` of the frame's height.
struct MeshLod {
    float screenSize = 0.f;
    std::shared_ptr<const Mesh> mesh;
};

class Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;  // triangle list, 3 per face
    std::uint32_t version = 1;     // bump after editing vertices so the GPU copy is refreshed
    std::vector<MeshLod> lods;     // most detailed first, screenSize falling

    int triangleCount() const { return static_cast<int>(vertices.size() / 3); }
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();

    // Appends one triangle / quad (counter-clockwise seen from the front).
    void AddTri(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::u8vec4 color = glm::u8vec4(255));
    void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::u8vec4 color = glm::u8vec4(255));
    // Appends another mesh moved by `m` (models combined from primitives).
    void Append(const Mesh& other, const glm::mat4& m, glm::u8vec4 tint = glm::u8vec4(255));

private:
    Bounds bounds_;
};

using MeshPtr = std::shared_ptr<const Mesh>;

// Which level of detail to draw: 0 for the mesh itself, k for mesh.lods[k-1]. `screenSize` is the
// mesh's largest extent over the frame's height at its distance; a `bias` above 1 switches sooner.
int SelectLod(const Mesh& mesh, float screenSize, float bias = 1.f);
// The mesh for `level` (the mesh itself past the last level or when a level has no mesh).
const MeshPtr& LodMesh(const MeshPtr& mesh, int level);

// What the GPU draws for a mesh. Faces share corners, and each triangle is turned (winding kept) so
// that its last corner — GL's provoking vertex, whose value a flat varying takes — carries that
// face's normal: the vertex shader lights whole faces at far fewer vertices than three per face,
// and the rasterizer only interpolates the fog distance.
struct GpuVertex {
    glm::vec3 pos{0};
    glm::u8vec4 color{255};
    glm::vec3 normal{0};  // of the face this vertex is the last corner of; zero for a degenerate face
};
struct FlatGeometry {
    std::vector<GpuVertex> vertices;
    std::vector<std::uint32_t> indices;  // 3 per face, in the mesh's face order
    bool gradient = false;               // some face has corners of different colours
    bool closed = false;                 // every edge joins exactly two faces, wound the same way
};
FlatGeometry BuildFlatGeometry(const Mesh& mesh);

}  // namespace rs

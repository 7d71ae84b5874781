#pragma once
// What one frame draws, gathered by the engine's render hook (or by hand in tests and benchmarks):
// camera, light, mesh instances, particle systems, lines, and the interface's draw list on top.
// Plain data with no GL, valid for the frame it was filled in.
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Particles.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <vector>

namespace rs {

struct CameraParams {
    glm::vec3 position{0.f, 5.f, -8.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};  // identity looks along +z, the scene's forward
    float fieldOfView = 60.f;                  // vertical, degrees
    float nearClip = 0.3f, farClip = 300.f;
    glm::vec4 backgroundColor{0.557f, 0.839f, 1.f, 1.f};  // meadow sky
    bool fog = true;
    glm::vec4 fogColor{0.914f, 0.969f, 1.f, 1.f};        // meadow horizon
    float fogStart = 40.f, fogEnd = 160.f;

    glm::mat4 View() const;
    glm::mat4 Projection(float aspect) const;
};

struct LightParams {
    glm::vec3 direction = glm::normalize(glm::vec3(0.35f, -0.8f, 0.5f));  // the way light travels
    glm::vec3 color{1.f, 0.88f, 0.66f};  // warm key
    float intensity = 0.72f;
    glm::vec3 ambient{0.36f, 0.41f, 0.54f};  // cool fill
};

struct MeshItem {
    MeshPtr mesh;
    const Material* material = nullptr;
    glm::mat4 model{1.f};
    glm::vec4 color{1.f};  // per-renderer tint on top of the material, keeps instancing intact
    bool castShadow = true;
};

struct ParticleItem {
    const ParticleSim* sim = nullptr;
    glm::mat4 localToWorld{1.f};
    const Material* material = nullptr;  // Additive (default) or Transparent
};

struct LineData {
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f, endWidth = 0.1f;
    glm::vec4 startColor{1.f}, endColor{1.f};
};

struct LineItem {
    const LineData* line = nullptr;
    glm::mat4 localToWorld{1.f};
    const Material* material = nullptr;  // Additive when null
};

struct RenderQueue {
    CameraParams camera;
    LightParams light;
    std::vector<MeshItem> meshes;
    std::vector<ParticleItem> particles;
    std::vector<LineItem> lines;
    DrawList2D ui;

    void Clear() {
        meshes.clear();
        particles.clear();
        lines.clear();
        ui.Clear();
    }
};

// Six planes (inward normals) of a view-projection; a sphere outside any plane is culled.
struct Frustum {
    std::array<glm::vec4, 6> planes;
    explicit Frustum(const glm::mat4& viewProj);
    bool SphereVisible(glm::vec3 center, float radius) const;
};

// What each quality level trades: 0 for weak phones, 2 the full look.
struct QualitySettings {
    float resolutionScale = 1.f;
    float particleBudget = 1.f;  // share of each system's maxParticles
    bool shadows = true;
    float lodBias = 1.f;         // above 1 switches meshes to coarser levels of detail sooner
};
QualitySettings QualityLevel(int level);  // clamped to 0..2

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int instances = 0;  // mesh instances drawn after culling
    int culled = 0;
    int particles = 0;
    float drawMs = 0.f;   // CPU time spent issuing the frame
    float frameMs = 0.f;  // time between the last two presented frames
    float fps() const { return frameMs > 0.f ? 1000.f / frameMs : 0.f; }
};

}  // namespace rs

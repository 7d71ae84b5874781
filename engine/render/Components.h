#pragma once
// Scene components of the renderer: Camera, Light, MeshRenderer, ParticleSystem, LineRenderer.
// Each enabled one is listed in a registry the render hook reads every frame, so drawing never
// walks the scene. Fields are reflected, so scene and prefab files set them by name.
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderQueue.h"

#include <vector>

namespace rs {

class Engine;

class Camera : public Component {
    RS_COMPONENT(Camera)
public:
    float fieldOfView = 60.f;  // vertical degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 300.f;
    Color backgroundColor{0.557f, 0.839f, 1.f, 1.f};
    bool fog = true;
    Color fogColor{0.914f, 0.969f, 1.f, 1.f};
    float fogStart = 40.f, fogEnd = 160.f;

    static void Reflect(TypeBuilder<Camera>& t);
    static Camera* main();  // the first enabled camera, or null

    CameraParams Params() const;
    // Pixels from the top-left of the frame, z = distance in front of the camera (negative: behind).
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};

// Directional light; it shines along its transform's forward.
class Light : public Component {
    RS_COMPONENT(Light)
public:
    Color color{1.f, 0.88f, 0.66f, 1.f};
    float intensity = 0.72f;
    Color ambientColor{0.36f, 0.41f, 0.54f, 1.f};

    static void Reflect(TypeBuilder<Light>& t);
    LightParams Params() const;
    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

class MeshRenderer : public Component {
    RS_COMPONENT(MeshRenderer)
public:
    std::string mesh = "Box";     // primitive name or a .gltf/.glb under assets/meshes
    std::string material;         // assets/materials name, or "#RRGGBB" / "Unlit:#RRGGBB" / "Additive:#…"
    Color color{1.f};             // this renderer's tint; renderers differing only here still batch
    bool castShadows = true;

    static void Reflect(TypeBuilder<MeshRenderer>& t);

    // The shared material: changing it changes every renderer using it.
    Material& sharedMaterial();
    // This renderer's own copy, made on first call (later edits touch only this renderer).
    Material& materialInstance();
    void SetMesh(MeshPtr m);      // a mesh built in code
    const MeshPtr& meshPtr();

    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

private:
    MeshPtr _mesh;
    std::string _meshName;
    bool _meshResolved = false;
    MaterialPtr _material;
    std::string _materialName;
    bool _ownMaterial = false;
    friend struct RenderCollector;
};

class ParticleSystem : public Component {
    RS_COMPONENT(ParticleSystem)
public:
    float duration = 1.f;
    bool looping = true;
    float startDelay = 0.f;
    glm::vec2 startLifetime{1.f, 1.f};
    glm::vec2 startSpeed{5.f, 5.f};
    glm::vec2 startSize{0.5f, 0.5f};
    Color startColor{1.f};
    Color startColor2{1.f};
    float gravityModifier = 0.f;
    float drag = 0.f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float rateOverTime = 10.f;
    std::vector<glm::vec4> bursts;  // (time, count, cycles, interval)
    int maxParticles = 1000;
    EmitShape shape = EmitShape::Cone;
    float shapeRadius = 0.f;
    float shapeAngle = 25.f;
    glm::vec3 shapeBox{1.f};
    std::vector<float> sizeOverLifetime;  // keys spread evenly over life
    std::vector<Color> colorOverLifetime; // keys spread evenly over life
    bool playOnAwake = true;
    StopAction stopAction = StopAction::None;
    std::string material = "Additive:#FFFFFF";

    static void Reflect(TypeBuilder<ParticleSystem>& t);

    void Play();
    void Stop(bool clear = false);
    void Clear() { _sim.Clear(); }
    void Emit(int count);
    bool isPlaying() const { return _sim.isPlaying(); }
    bool isEmitting() const { return _sim.isEmitting(); }
    int particleCount() const { return _sim.particleCount(); }
    const ParticleSim& sim() const { return _sim; }
    Material& sharedMaterial();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    ~ParticleSystem() override;

private:
    void Apply();
    ParticleSim _sim;
    MaterialPtr _material;
    std::string _materialName;
};

class LineRenderer : public Component {
    RS_COMPONENT(LineRenderer)
public:
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor{1.f}, endColor{1.f};
    std::string material = "Additive:#FFFFFF";

    static void Reflect(TypeBuilder<LineRenderer>& t);
    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPosition(int index, glm::vec3 p);  // grows the list when index is past the end
    Material& sharedMaterial();

    void OnEnable() override;
    void OnDisable() override;
    ~LineRenderer() override;

private:
    LineData _data;
    MaterialPtr _material;
    std::string _materialName;
    friend struct RenderCollector;
};

namespace Render {
// Fills Queue() from the enabled render components of the active scene.
void CollectScene();
// Adds the engine's Render hook: collect, then draw (drawing is skipped without a GL context).
int Install(Engine& engine);
}  // namespace Render

}  // namespace rs

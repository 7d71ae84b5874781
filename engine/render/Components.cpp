/*
 * Connects the scene's rendering components to the frame's RenderQueue. Components enlist in a
 * per-type list when enabled and leave it when disabled or destroyed. On the render hook,
 * CollectScene walks those lists, resolves mesh and material names through per-component caches,
 * and fills the queue that DrawFrame then draws. Particle systems also copy their fields into
 * their simulation and step it in LateUpdate. The queue holds pointers into the components, so
 * they must stay alive until the frame is drawn.
 */
#include "engine/render/Components.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Render.h"

#include <algorithm>

namespace rs {
namespace {

// One list for each component type, holding plain pointers it does not own. Order matters: the
// front Camera and the front Light are the ones used.
template <typename T>
std::vector<T*>& Registry() {
    static std::vector<T*> list;
    return list;
}
template <typename T>
void Enlist(T* c) {
    auto& r = Registry<T>();
    // Guards against a double entry, which would draw the component twice. New entries go to the
    // back, so with cameras A and B enabled in that order, switching A off and on makes B the main
    // camera.
    if (std::find(r.begin(), r.end(), c) == r.end()) r.push_back(c);
}
template <typename T>
void Delist(T* c) {
    auto& r = Registry<T>();
    // Keeps the order of the rest and does nothing if c is absent, so the destructors can call it
    // again after OnDisable.
    r.erase(std::remove(r.begin(), r.end(), c), r.end());
}

// Looks the material up again only when the name differs from the cached one, which makes it cheap
// to call every frame. An empty name creates a default material with the fallback shading, held by
// this component's cache alone.
MaterialPtr Resolve(MaterialPtr& cached, std::string& cachedName, const std::string& name, Shading fallback) {
    if (!cached || cachedName != name) {
        cachedName = name;
        cached = name.empty() ? std::make_shared<Material>(fallback) : Materials::Get(name);
    }
    return cached;
}

}  // namespace

// --- Camera ---------------------------------------------------------------------------------

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("fog", &Camera::fog)
        .Field("fogColor", &Camera::fogColor)
        .Field("fogStart", &Camera::fogStart)
        .Field("fogEnd", &Camera::fogEnd);
}

Camera* Camera::main() {
    auto& r = Registry<Camera>();
    return r.empty() ? nullptr : r.front();
}

CameraParams Camera::Params() const {
    CameraParams p;
    p.position = transform().position();
    p.rotation = transform().rotation();
    p.fieldOfView = fieldOfView;
    p.nearClip = nearClipPlane;
    p.farClip = farClipPlane;
    p.backgroundColor = backgroundColor;
    p.fog = fog;
    p.fogColor = fogColor;
    p.fogStart = fogStart;
    p.fogEnd = fogEnd;
    return p;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    CameraParams p = Params();
    glm::vec2 size = glm::vec2(Render::ScreenSize());
    glm::vec4 clip = p.Projection(size.x / size.y) * p.View() * glm::vec4(world, 1.f);
    float depth = glm::dot(world - p.position, p.rotation * glm::vec3(0, 0, 1));
    // Avoids dividing by a w close to zero. Only the depth is meaningful in this result; x and y
    // are placeholders.
    if (std::abs(clip.w) < 1e-6f) return {0, 0, depth};
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps NDC -1..1 to pixels and flips y, so NDC (-1, 1) is the top-left pixel (0, 0). A point
    // behind the camera also gets an x and y, so callers need to check that z is positive.
    return {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y, depth};
}

void Camera::OnEnable() { Enlist(this); }
void Camera::OnDisable() { Delist(this); }
Camera::~Camera() { Delist(this); }

// --- Light ----------------------------------------------------------------------------------

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color).Field("intensity", &Light::intensity).Field("ambientColor", &Light::ambientColor);
}

LightParams Light::Params() const {
    LightParams p;
    // The light shines along its transform's forward axis. The vec3 conversions below drop the
    // alpha of both colours.
    p.direction = glm::normalize(transform().forward());
    p.color = glm::vec3(color);
    p.intensity = intensity;
    p.ambient = glm::vec3(ambientColor);
    return p;
}

void Light::OnEnable() { Enlist(this); }
void Light::OnDisable() { Delist(this); }
Light::~Light() { Delist(this); }

// --- MeshRenderer ---------------------------------------------------------------------------

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("color", &MeshRenderer::color)
        .Field("castShadows", &MeshRenderer::castShadows);
}

// Once materialInstance has made a private copy, this returns that copy until the material name
// changes. A new name discards the copy, along with its edits, and goes back to the named
// material.
Material& MeshRenderer::sharedMaterial() {
    if (_ownMaterial && _materialName == material) return *_material;
    _ownMaterial = false;
    return *Resolve(_material, _materialName, material, Shading::Lit);
}

Material& MeshRenderer::materialInstance() {
    if (!_ownMaterial || _materialName != material) {
        // Copies the material so that edits stay with this renderer. The sharedMaterial call also
        // brings _materialName up to date, and without that the test above would make a new copy
        // on every call.
        _material = std::make_shared<Material>(sharedMaterial());
        _ownMaterial = true;
    }
    return *_material;
}

// Marks the mesh as resolved, so meshPtr returns m as it is, even when m is null. Assigning a
// different name to the mesh field later replaces it.
void MeshRenderer::SetMesh(MeshPtr m) {
    _mesh = std::move(m);
    _meshName = mesh;  // keep the code-built mesh until the name field changes
    _meshResolved = true;
}

const MeshPtr& MeshRenderer::meshPtr() {
    if (!_meshResolved || _meshName != mesh) {
        _meshResolved = true;  // a missing mesh is reported once, not every frame
        _meshName = mesh;
        _mesh = mesh.empty() ? nullptr : Meshes::Get(mesh);
    }
    return _mesh;
}

void MeshRenderer::OnEnable() { Enlist(this); }
void MeshRenderer::OnDisable() { Delist(this); }
MeshRenderer::~MeshRenderer() { Delist(this); }

// --- ParticleSystem -------------------------------------------------------------------------

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    // In the Enum calls, a name's position in the list is the stored value, so each list must
    // follow its enum's values: "Destroy" in stopAction reads as 2.
    t.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColor2", &ParticleSystem::startColor2)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Enum("simulationSpace", &ParticleSystem::simulationSpace, {"Local", "World"})
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Enum("shape", &ParticleSystem::shape, {"Sphere", "Hemisphere", "Cone", "Box"})
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeBox", &ParticleSystem::shapeBox)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Enum("stopAction", &ParticleSystem::stopAction, {"None", "Disable", "Destroy"})
        .Field("material", &ParticleSystem::material);
}

// Copies the public fields into the simulation's settings. It runs before Play and Emit and in
// each LateUpdate, so a field changed by code or animation takes effect without a restart.
void ParticleSystem::Apply() {
    ParticleSettings& s = _sim.settings;
    s.duration = duration;
    s.looping = looping;
    s.startDelay = startDelay;
    s.startLifetime = startLifetime;
    s.startSpeed = startSpeed;
    s.startSize = startSize;
    s.startColor = startColor;
    s.startColor2 = startColor2;
    s.gravityModifier = gravityModifier;
    s.drag = drag;
    s.simulationSpace = simulationSpace;
    s.rateOverTime = rateOverTime;
    // Cleared before refilling, as are the two key lists below; otherwise they would grow with
    // every call.
    s.bursts.clear();
    // y and z are cut to whole numbers and z is raised to at least 1: (0.5, 20, 0, 1) is passed on
    // as 0.5, 20, 1, 1.
    for (const glm::vec4& b : bursts)
        s.bursts.push_back({b.x, static_cast<int>(b.y), std::max(1, static_cast<int>(b.z)), b.w});
    s.maxParticles = maxParticles;
    s.shape = shape;
    s.shapeRadius = shapeRadius;
    s.shapeAngle = shapeAngle;
    s.shapeBox = shapeBox;
    // Spaces the keys evenly over 0..1: three values land at 0, 0.5 and 1. A single value sits at
    // 0, which avoids dividing by zero.
    auto spread = [](std::size_t i, std::size_t n) { return n > 1 ? float(i) / float(n - 1) : 0.f; };
    s.sizeOverLifetime.keys.clear();
    for (std::size_t i = 0; i < sizeOverLifetime.size(); ++i)
        s.sizeOverLifetime.keys.push_back({spread(i, sizeOverLifetime.size()), sizeOverLifetime[i]});
    s.colorOverLifetime.keys.clear();
    for (std::size_t i = 0; i < colorOverLifetime.size(); ++i)
        s.colorOverLifetime.keys.push_back({spread(i, colorOverLifetime.size()), colorOverLifetime[i]});
    s.stopAction = stopAction;
    _sim.budgetScale = Render::CurrentQuality().particleBudget;
}

void ParticleSystem::Play() {
    Apply();
    _sim.Play();
}

void ParticleSystem::Stop(bool clear) { _sim.Stop(clear); }

void ParticleSystem::Emit(int count) {
    Apply();
    _sim.Emit(count, transform().localToWorld());
}

Material& ParticleSystem::sharedMaterial() { return *Resolve(_material, _materialName, material, Shading::Additive); }

void ParticleSystem::OnEnable() {
    Enlist(this);
    // Runs on every enable, not just the first, so switching the object off and on calls Play
    // again.
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Delist(this); }

void ParticleSystem::LateUpdate() {
    // After Update, so an emitter moved this frame emits from where it now is.
    Apply();
    // A true result from Simulate leads to the stop action; StopAction::None matches neither
    // branch and leaves the object alone.
    if (!_sim.Simulate(Time::deltaTime, transform().localToWorld())) return;
    // Acts on the whole game object, so its other components go with it.
    if (stopAction == StopAction::Destroy) Destroy(&gameObject());
    else if (stopAction == StopAction::Disable) gameObject().SetActive(false);
}

ParticleSystem::~ParticleSystem() { Delist(this); }

// --- LineRenderer ---------------------------------------------------------------------------

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("material", &LineRenderer::material);
}

// Ignores a negative index and grows the list for one past the end. The gap is filled with p:
// setting index 4 on a two-point line makes points 2, 3 and 4 all equal p, so no stray segment
// runs to the origin.
void LineRenderer::SetPosition(int index, glm::vec3 p) {
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= positions.size()) positions.resize(static_cast<std::size_t>(index) + 1, p);
    positions[static_cast<std::size_t>(index)] = p;
}

Material& LineRenderer::sharedMaterial() { return *Resolve(_material, _materialName, material, Shading::Additive); }

void LineRenderer::OnEnable() { Enlist(this); }
void LineRenderer::OnDisable() { Delist(this); }
LineRenderer::~LineRenderer() { Delist(this); }

// --- Collection -----------------------------------------------------------------------------

struct RenderCollector {
    // Rebuilds the three draw lists from the enabled components. Camera and light are not reset,
    // so with none enabled the queue keeps the values it already had.
    static void Collect() {
        RenderQueue& q = Render::Queue();
        q.meshes.clear();
        q.particles.clear();
        q.lines.clear();
        if (Camera* cam = Camera::main()) q.camera = cam->Params();
        if (!Registry<Light>().empty()) q.light = Registry<Light>().front()->Params();
        for (MeshRenderer* r : Registry<MeshRenderer>()) {
            const MeshPtr& m = r->meshPtr();
            // Skipped before sharedMaterial is called, so a renderer without a mesh does not look
            // up a material.
            if (!m) continue;
            q.meshes.push_back({m, &r->sharedMaterial(), r->transform().localToWorld(), r->color, r->castShadows});
        }
        for (ParticleSystem* p : Registry<ParticleSystem>())
            if (p->particleCount() > 0)
                q.particles.push_back({&p->sim(), p->transform().localToWorld(), &p->sharedMaterial()});
        for (LineRenderer* l : Registry<LineRenderer>()) {
            // The queue entry points to _data, so the copy has to live in the component; a local
            // would be gone before DrawFrame reads it.
            l->_data.positions = l->positions;
            l->_data.useWorldSpace = l->useWorldSpace;
            l->_data.startWidth = l->startWidth;
            l->_data.endWidth = l->endWidth;
            l->_data.startColor = l->startColor;
            l->_data.endColor = l->endColor;
            q.lines.push_back({&l->_data, l->transform().localToWorld(), &l->sharedMaterial()});
        }
    }
};

namespace Render {

void CollectScene() { RenderCollector::Collect(); }

// Registers the per-frame render step and returns what AddHook gives back. Collecting comes
// directly before drawing, so the pointers in the queue are fresh when DrawFrame uses them.
int Install(Engine& engine) {
    return engine.AddHook(Hook::Render, [] {
        if (!IsOpen()) return;  // a plain headless run draws nothing and touches no GL
        CollectScene();
        DrawFrame();
    });
}

}  // namespace Render

// Makes these types available to reflect::Find and AddByName under their class names.
RS_REGISTER(Camera)
RS_REGISTER(Light)
RS_REGISTER(MeshRenderer)
RS_REGISTER(ParticleSystem)
RS_REGISTER(LineRenderer)

}  // namespace rs

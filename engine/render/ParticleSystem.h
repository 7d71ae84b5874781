/*
 * Holds an emitter's editable settings together with the simulation they feed and the material it
 * is drawn with. Changing a field does not touch the simulation at once: the private Apply copies
 * it over at the next Play, Emit or LateUpdate.
 */
#pragma once
// A particle emitter; its reflected settings feed a ParticleSim each frame.
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Particles.h"
#include "engine/render/RegistrySlot.h"

#include <string>
#include <vector>

namespace rs {

class ParticleSystem : public Component {
    RS_COMPONENT(ParticleSystem)
public:
    RegistrySlot registrySlot;  // kept by the render registry
    // Length of one emission cycle; bursts repeat with each cycle when looping.
    float duration = 1.f;
    bool looping = true;
    float startDelay = 0.f;
    // x and y are the two ends of a range, picked from separately for each particle.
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
    // Scaled by the quality level's particle budget, though at least one particle is always
    // allowed.
    int maxParticles = 1000;
    EmitShape shape = EmitShape::Cone;
    float shapeRadius = 0.f;
    // Degrees from the cone's axis to its side, held to 0..89 when spawning.
    float shapeAngle = 25.f;
    glm::vec3 shapeBox{1.f};
    // An empty list leaves the start size as it is.
    std::vector<float> sizeOverLifetime;  // keys spread evenly over life
    std::vector<Color> colorOverLifetime; // keys spread evenly over life
    bool playOnAwake = true;
    StopAction stopAction = StopAction::None;
    std::string material = "Additive:#FFFFFF";

    static void Reflect(TypeBuilder<ParticleSystem>& t);

    void Play();
    // Without `clear`, live particles play out their remaining life.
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

}  // namespace rs

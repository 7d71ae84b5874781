#pragma once
// Particle simulation without GL: emission (rate and bursts), lifetime, start speed/size/colour,
// size and colour over life, gravity, local or world space, play/stop/clear, looping. Random
// choices come from rs::Random, so a run with the same seed gives the same particles.
#include <glm/glm.hpp>

#include <vector>

namespace rs {

// Piecewise-linear curve over normalised life 0..1; no keys reads as 1.
struct Curve {
    std::vector<glm::vec2> keys;  // (t, value), t ascending
    float Evaluate(float t) const;
};

// Piecewise-linear colour over normalised life; no keys reads as white.
struct Gradient {
    struct Key { float t; glm::vec4 color; };
    std::vector<Key> keys;
    glm::vec4 Evaluate(float t) const;
};

struct Burst {
    float time = 0.f;     // seconds into the cycle
    int count = 10;
    int cycles = 1;       // how many times it repeats…
    float interval = 0.1f;  // …this far apart
};

enum class SimulationSpace { Local, World };
enum class StopAction { None, Disable, Destroy };
enum class EmitShape { Sphere, Hemisphere, Cone, Box };

struct ParticleSettings {
    float duration = 1.f;
    bool looping = true;
    float startDelay = 0.f;
    glm::vec2 startLifetime{1.f, 1.f};  // random between x and y
    glm::vec2 startSpeed{5.f, 5.f};
    glm::vec2 startSize{0.5f, 0.5f};
    glm::vec4 startColor{1.f};
    glm::vec4 startColor2{1.f};         // start colour is a random blend of the two
    float gravityModifier = 0.f;        // times 9.81 m/s² downwards in world space
    float drag = 0.f;                   // fraction of speed lost per second
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float rateOverTime = 10.f;
    std::vector<Burst> bursts;
    int maxParticles = 1000;
    EmitShape shape = EmitShape::Cone;
    float shapeRadius = 0.f;            // emission from a point when 0
    float shapeAngle = 25.f;            // cone half-angle, degrees, around local +y
    glm::vec3 shapeBox{1.f};
    Curve sizeOverLifetime;
    Gradient colorOverLifetime;
    bool playOnAwake = true;
    StopAction stopAction = StopAction::None;
};

struct Particle {
    glm::vec3 position{0}, velocity{0};  // in the simulation space
    float age = 0.f, lifetime = 1.f;
    float startSize = 1.f;
    glm::vec4 startColor{1.f};
    float size = 1.f;                    // current, after size over life
    glm::vec4 color{1.f};                // current, after colour over life
};

class ParticleSim {
public:
    ParticleSettings settings;
    float budgetScale = 1.f;  // quality level's share of maxParticles

    void Play();                     // restart the cycle and emit
    void Stop(bool clear = false);   // stop emitting; live particles finish unless cleared
    void Clear() { particles_.clear(); }
    void Emit(int count, const glm::mat4& localToWorld);
    // Advances by dt with the emitter at `localToWorld`. Returns true once, on the step where a
    // stopped system has no particles left (the moment to run its stop action).
    bool Simulate(float dt, const glm::mat4& localToWorld);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    int maxCount() const;
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // Particle positions are in this space (local: multiply by the emitter's matrix to draw).
    bool local() const { return settings.simulationSpace == SimulationSpace::Local; }

private:
    void Spawn(const glm::mat4& localToWorld);
    void EmitDue(float from, float to, const glm::mat4& localToWorld);

    std::vector<Particle> particles_;
    float time_ = 0.f;       // since Play, delay included
    float rateCarry_ = 0.f;  // fractional particles owed by rateOverTime
    bool playing_ = false, emitting_ = false, finishedReported_ = true;
};

}  // namespace rs

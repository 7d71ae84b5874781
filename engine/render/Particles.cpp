/*
 * Simulates one emitter's particles: spawning from a shape, moving, ageing, and fading by curves
 * over life. Play starts the clock, and each Simulate moves and removes old particles, emits what
 * is due through EmitDue and Spawn, then refreshes size and colour. Stop ends emission only; the
 * end is reported by Simulate once no particles remain. Emit spawns directly, whether or not the
 * clock is running.
 */
#include "engine/render/Particles.h"

#include "engine/core/Random.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace rs {

namespace {
// Piecewise-linear between keys in ascending time; before the first key and after the last the
// end values hold, and a key list with no keys reads as `none`.
template <typename Key, typename Value, typename TimeOf, typename ValueOf>
Value Interpolate(const std::vector<Key>& keys, float t, Value none, TimeOf time, ValueOf value) {
    if (keys.empty()) return none;
    if (t <= time(keys.front())) return value(keys.front());
    // Two keys at the same time make a step: exactly there the earlier key's value is read, just
    // past it the later one's.
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= time(keys[i])) {
            float span = time(keys[i]) - time(keys[i - 1]);
            float f = span > 0.f ? (t - time(keys[i - 1])) / span : 1.f;
            return glm::mix(value(keys[i - 1]), value(keys[i]), f);
        }
    return value(keys.back());
}
}  // namespace

float Curve::Evaluate(float t) const {
    return Interpolate(keys, t, 1.f, [](const glm::vec2& k) { return k.x; }, [](const glm::vec2& k) { return k.y; });
}

glm::vec4 Gradient::Evaluate(float t) const {
    return Interpolate(keys, t, glm::vec4(1.f), [](const Key& k) { return k.t; }, [](const Key& k) { return k.color; });
}

int ParticleSim::maxCount() const {
    // A limit of 1000 at a scale of 0.25 allows 250. The outer max keeps room for one particle
    // even at a limit or scale of 0.
    return std::max(1, static_cast<int>(std::ceil(static_cast<float>(std::max(settings.maxParticles, 0)) *
                                                  std::clamp(budgetScale, 0.f, 1.f))));
}

// Live particles are left alone; only the clock, the fractional carry and the end report are
// reset.
void ParticleSim::Play() {
    time_ = 0.f;
    rateCarry_ = 0.f;
    playing_ = emitting_ = true;
    finishedReported_ = false;
}

// playing_ stays set until Simulate finds no particles left, which is what lets the end be
// reported.
void ParticleSim::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSim::Emit(int count, const glm::mat4& localToWorld) {
    for (int i = 0; i < count; ++i) Spawn(localToWorld);
    // Rearms the end report, so particles emitted on an idle system also announce when they are
    // gone.
    if (count > 0) finishedReported_ = false;
}

void ParticleSim::Spawn(const glm::mat4& localToWorld) {
    // Spawns over the limit are dropped, not held back for later.
    if (particleCount() >= maxCount()) return;
    const ParticleSettings& s = settings;
    glm::vec3 dir(0, 1, 0), pos(0);
    switch (s.shape) {
    case EmitShape::Sphere:
    case EmitShape::Hemisphere: {
        // An even spread of height gives an even spread over the sphere's surface. The height goes
        // into y, so the hemisphere opens along +Y.
        float z = Random::Range(s.shape == EmitShape::Sphere ? -1.f : 0.f, 1.f);
        float a = Random::Range(0.f, glm::two_pi<float>());
        float r = std::sqrt(std::max(0.f, 1.f - z * z));
        dir = glm::vec3(r * std::cos(a), z, r * std::sin(a));
        pos = dir * s.shapeRadius * Random::Value();
        break;
    }
    case EmitShape::Cone: {
        float half = glm::radians(std::clamp(s.shapeAngle, 0.f, 89.f));
        float a = Random::Range(0.f, glm::two_pi<float>());
        float u = Random::Value();
        // The square root offsets the smaller area near the axis, where directions would otherwise
        // crowd.
        float tilt = half * std::sqrt(u);
        dir = glm::vec3(std::sin(tilt) * std::cos(a), std::cos(tilt), std::sin(tilt) * std::sin(a));
        float rr = s.shapeRadius * std::sqrt(Random::Value());
        // The same angle is used for place and direction, so particles lean outwards from the
        // axis.
        pos = glm::vec3(rr * std::cos(a), 0.f, rr * std::sin(a));
        break;
    }
    case EmitShape::Box:
        pos = glm::vec3(Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f)) * s.shapeBox;
        break;
    }
    Particle p;
    // The ends may come in either order, and the tiny addition keeps the range from being empty
    // when they are equal. The floor keeps age / lifetime from dividing by zero.
    p.lifetime = std::max(1e-3f, Random::Range(std::min(s.startLifetime.x, s.startLifetime.y),
                                               std::max(s.startLifetime.x, s.startLifetime.y) + 1e-6f));
    float speed = glm::mix(s.startSpeed.x, s.startSpeed.y, Random::Value());
    p.startSize = glm::mix(s.startSize.x, s.startSize.y, Random::Value());
    p.startColor = glm::mix(s.startColor, s.startColor2, Random::Value());
    p.position = pos;
    p.velocity = dir * speed;
    // In world space the matrix is applied once, at birth, so later movement of the emitter does
    // not drag the particle along. The mat3 drops translation, which must not affect a velocity.
    if (!local()) {
        p.position = glm::vec3(localToWorld * glm::vec4(pos, 1.f));
        p.velocity = glm::mat3(localToWorld) * p.velocity;
    }
    // Set here as well, so a particle from Emit has its size and colour before the next Simulate.
    p.size = p.startSize * s.sizeOverLifetime.Evaluate(0.f);
    p.color = p.startColor * s.colorOverLifetime.Evaluate(0.f);
    particles_.push_back(p);
}

// Emits what rate and bursts owe for emission time [from, to), measured from the end of the start
// delay. Half-open, so a burst at 0 fires on the first step and a zero step fires nothing twice.
void ParticleSim::EmitDue(float from, float to, const glm::mat4& localToWorld) {
    if (to <= from) return;
    // The fraction is carried over: at rate 10 and steps of 0.016, each step owes 0.16, so the
    // seventh reaches 1.12, spawns one and keeps 0.12.
    rateCarry_ += std::max(settings.rateOverTime, 0.f) * (to - from);
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    const float dur = std::max(settings.duration, 1e-3f);
    // A step can straddle a loop: with a duration of 1, going from 0.9 to 1.1 checks cycles 0 and
    // 1, and a burst at 0 fires at 1.0.
    int firstCycle = settings.looping ? static_cast<int>(std::floor(from / dur)) : 0;
    int lastCycle = settings.looping ? static_cast<int>(std::floor(to / dur)) : 0;
    for (int k = firstCycle; k <= lastCycle; ++k)
        for (const Burst& b : settings.bursts)
            for (int c = 0; c < std::max(b.cycles, 1); ++c) {
                float t = b.time + static_cast<float>(c) * std::max(b.interval, 0.f);
                // Repeats that would fall past the end of the cycle are dropped, not moved into
                // the next.
                if (t >= dur) break;
                float at = static_cast<float>(k) * dur + t;
                if (at >= from && at < to) n += std::max(b.count, 0);
            }
    for (int i = 0; i < n; ++i) Spawn(localToWorld);
}

bool ParticleSim::Simulate(float dt, const glm::mat4& localToWorld) {
    dt = std::max(dt, 0.f);
    const ParticleSettings& s = settings;
    // Age and move existing particles first so new ones start at age 0 this step.
    glm::vec3 g(0.f, -9.81f * s.gravityModifier, 0.f);
    // Local particles live in the emitter's axes, so world gravity is turned into them; a tilted
    // emitter's particles still fall straight down.
    if (local()) g = glm::inverse(glm::mat3(localToWorld)) * g;
    // Held at zero so that strong drag stops a particle rather than reversing it: drag 5 over 0.3
    // would give -0.5.
    float keep = std::max(0.f, 1.f - s.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * keep + g * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (playing_ && emitting_) {
        // With a delay of 0.5, a step from 0.4 to 0.6 gives -0.1 and 0.1, so only the last 0.1
        // emits.
        float before = time_ - s.startDelay;
        time_ += dt;
        float after = time_ - s.startDelay;
        float dur = std::max(s.duration, 1e-3f);
        if (after > 0.f) {
            float from = std::max(before, 0.f);
            if (s.looping) {
                EmitDue(from, after, localToWorld);
            } else {
                // Cut at the duration, so a long last step emits no more than is owed.
                EmitDue(from, std::min(after, dur), localToWorld);
                if (after >= dur) emitting_ = false;
            }
        }
    }
    // Runs after emission and removal, so each survivor and newcomer gets values for its present
    // age.
    for (Particle& p : particles_) {
        float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        p.size = p.startSize * s.sizeOverLifetime.Evaluate(t);
        p.color = p.startColor * s.colorOverLifetime.Evaluate(t);
    }
    // Cleared before the test below, so the end is reported in the same step that the last
    // particle dies.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    if (!playing_ && particles_.empty() && !finishedReported_) {
        finishedReported_ = true;
        return true;
    }
    return false;
}

}  // namespace rs

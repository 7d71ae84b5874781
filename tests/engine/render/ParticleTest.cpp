/*
 * Drives the particle simulation on the CPU with a fixed 60 Hz step and checks what it emits,
 * moves and retires, with no drawing involved. Most cases start from one burst setup, adjust its
 * settings, call Play and then advance time through Simulate, passing the emitter's matrix on each
 * call. Simulate also returns whether the effect ended on that step, which the ending tests add
 * up. The last test checks the keyed curves by themselves.
 */
#include "engine/core/Random.h"
#include "engine/render/Particles.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace rs {
namespace {

constexpr float kDt = 1.f / 60.f;
const glm::mat4 kAtOrigin(1.f);

// One burst at time 0 with a single cycle and no steady rate, so the live count is either the full
// burst or zero. Lifetime (0.5 s) is shorter than duration (1 s), which lets tests tell a
// particle's death from the effect's end.
ParticleSim BurstOnly(int count, bool looping = false) {
    ParticleSim s;
    s.settings.rateOverTime = 0.f;
    s.settings.bursts = {{0.f, count, 1, 0.f}};
    s.settings.looping = looping;
    s.settings.duration = 1.f;
    s.settings.startLifetime = {0.5f, 0.5f};
    return s;
}

// Time is rounded to whole steps: 0.45 s runs 27 of them and 0.1 s runs 6.
void Step(ParticleSim& s, float seconds, const glm::mat4& m = kAtOrigin) {
    for (int i = 0; i < static_cast<int>(std::round(seconds / kDt)); ++i) s.Simulate(kDt, m);
}

TEST(Particles, NothingBeforePlay) {
    ParticleSim s = BurstOnly(10);
    Step(s, 0.5f);
    EXPECT_EQ(s.particleCount(), 0);
    EXPECT_FALSE(s.isPlaying());
}

TEST(Particles, BurstFiresOnFirstStepAndParticlesDieAtLifetime) {
    ParticleSim s = BurstOnly(25);
    s.Play();
    s.Simulate(kDt, kAtOrigin);
    EXPECT_EQ(s.particleCount(), 25);
    // With the step above this makes 28 steps, about 0.467 s, just short of the 0.5 s lifetime;
    // the next 6 reach about 0.567 s and pass it.
    Step(s, 0.45f);
    EXPECT_EQ(s.particleCount(), 25);
    Step(s, 0.1f);
    EXPECT_EQ(s.particleCount(), 0);
}

TEST(Particles, EmissionCountsByRateBurstCyclesAndLooping) {
    struct Case { const char* what; float rate; std::vector<Burst> bursts; bool looping; float seconds; int expect; };
    // The rows rely on the default duration, which is not set here. Cycles from 0.8 s at 0.1 s
    // apart fit twice before 1 s, giving 2 × 4 = 8; a looping burst fires at 0, 1 and 2 s within
    // 2.5 s, giving 15.
    const Case cases[] = {
        {"rate 30/s for 1 s", 30.f, {}, false, 1.0f, 30},
        {"rate stops at duration", 30.f, {}, false, 2.0f, 30},
        {"burst with 3 cycles", 0.f, {{0.2f, 4, 3, 0.1f}}, false, 1.0f, 12},
        {"cycles past duration are dropped", 0.f, {{0.8f, 4, 5, 0.1f}}, false, 1.0f, 8},
        {"looping burst each cycle", 0.f, {{0.f, 5, 1, 0.f}}, true, 2.5f, 15},
        {"startDelay holds emission", 30.f, {}, false, 0.5f, 0},
    };
    for (const auto& c : cases) {
        ParticleSim s;
        s.settings.rateOverTime = c.rate;
        s.settings.bursts = c.bursts;
        s.settings.looping = c.looping;
        s.settings.startLifetime = {100.f, 100.f};  // count what was emitted
        // The row's text selects the delay, so the two strings must change together. A 0.6 s delay
        // outlasts the 0.5 s run, hence zero particles.
        if (std::string(c.what) == "startDelay holds emission") s.settings.startDelay = 0.6f;
        s.Play();
        Step(s, c.seconds);
        // A slack of one absorbs rounding at a step boundary, yet is too small to hide a missing
        // burst of 4 or 5.
        EXPECT_NEAR(s.particleCount(), c.expect, 1) << c.what;
    }
}

TEST(Particles, StopFinishesLiveParticlesAndReportsTheEndOnce) {
    ParticleSim s = BurstOnly(5, true);
    s.Play();
    s.Simulate(kDt, kAtOrigin);
    s.Stop();
    EXPECT_FALSE(s.isEmitting());
    EXPECT_EQ(s.particleCount(), 5);
    int ends = 0;
    // 120 steps are 2 s, well past the last death, so a repeated end report would push the sum
    // above 1.
    for (int i = 0; i < 120; ++i) ends += s.Simulate(kDt, kAtOrigin) ? 1 : 0;
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(s.IsAlive());
}

TEST(Particles, NonLoopingEndsByItselfAndStopClearEmptiesAtOnce) {
    ParticleSim s = BurstOnly(5);
    s.Play();
    int ends = 0;
    for (int i = 0; i < 120; ++i) ends += s.Simulate(kDt, kAtOrigin) ? 1 : 0;
    EXPECT_EQ(ends, 1);  // after duration (1 s) and the last particle (0.5 s)

    ParticleSim t = BurstOnly(5, true);
    t.Play();
    t.Simulate(kDt, kAtOrigin);
    t.Stop(true);
    EXPECT_EQ(t.particleCount(), 0);
    EXPECT_TRUE(t.Simulate(kDt, kAtOrigin));
}

TEST(Particles, SameSeedSameParticles) {
    auto run = [] {
        // Reseeding inside the lambda gives both runs the same random sequence.
        Random::Seed(42);
        ParticleSim s = BurstOnly(20);
        s.settings.shape = EmitShape::Sphere;
        s.settings.startSpeed = {1.f, 5.f};
        s.settings.startSize = {0.1f, 0.9f};
        s.Play();
        Step(s, 0.2f);
        return s.particles();
    };
    auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
    }
    // Guards against a hollow match in which every particle is identical.
    EXPECT_NE(a[0].position, a[1].position);
}

TEST(Particles, GravityPullsDownInWorldSpaceEvenWhenTheEmitterIsTurned) {
    ParticleSim s = BurstOnly(1);
    s.settings.startSpeed = {0.f, 0.f};
    s.settings.gravityModifier = 1.f;
    s.settings.simulationSpace = SimulationSpace::Local;
    glm::mat4 upsideDown = glm::rotate(glm::mat4(1.f), glm::pi<float>(), glm::vec3(1, 0, 0));
    s.Play();
    Step(s, 0.3f, upsideDown);
    // Local-space positions are relative to the emitter, so they need its matrix before world y
    // means anything.
    glm::vec3 world = glm::vec3(upsideDown * glm::vec4(s.particles()[0].position, 1.f));
    EXPECT_LT(world.y, -0.3f);  // ≈ ½·g·t² = 0.44 m
    EXPECT_NEAR(world.x, 0.f, 1e-4f);
}

TEST(Particles, LocalSpaceFollowsTheEmitterWorldSpaceStaysBehind) {
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        ParticleSim s = BurstOnly(1);
        s.settings.startSpeed = {0.f, 0.f};
        s.settings.simulationSpace = space;
        s.Play();
        s.Simulate(kDt, kAtOrigin);
        // The emitter moves only after the birth step, which is what separates the two spaces.
        glm::mat4 moved = glm::translate(glm::mat4(1.f), glm::vec3(10, 0, 0));
        s.Simulate(kDt, moved);
        glm::vec3 p = s.particles()[0].position;
        glm::vec3 drawnAt = s.local() ? glm::vec3(moved * glm::vec4(p, 1.f)) : p;
        EXPECT_FLOAT_EQ(drawnAt.x, space == SimulationSpace::Local ? 10.f : 0.f);
    }
}

TEST(Particles, WorldSpaceBirthAtTheEmitter) {
    ParticleSim s = BurstOnly(3);
    s.settings.simulationSpace = SimulationSpace::World;
    s.settings.startSpeed = {0.f, 0.f};
    s.Play();
    // The first step already has the emitter at z = 50, so birth must use the matrix of that same
    // call.
    s.Simulate(kDt, glm::translate(glm::mat4(1.f), glm::vec3(0, 0, 50)));
    for (const auto& p : s.particles()) EXPECT_FLOAT_EQ(p.position.z, 50.f);
}

TEST(Particles, SizeAndColourFollowLife) {
    ParticleSim s = BurstOnly(1);
    s.settings.startLifetime = {1.f, 1.f};
    s.settings.startSize = {2.f, 2.f};
    // Halfway through life the curve gives 0.5, so size is 2 × 0.5 = 1. One step shifts size by
    // about 0.033, which the tolerance covers.
    s.settings.sizeOverLifetime.keys = {{0.f, 1.f}, {1.f, 0.f}};
    s.settings.colorOverLifetime.keys = {{0.f, glm::vec4(1, 1, 1, 1)}, {1.f, glm::vec4(1, 0, 0, 0)}};
    s.Play();
    Step(s, 0.5f);
    ASSERT_EQ(s.particleCount(), 1);
    EXPECT_NEAR(s.particles()[0].size, 1.f, 0.05f);
    EXPECT_NEAR(s.particles()[0].color.g, 0.5f, 0.03f);
    EXPECT_NEAR(s.particles()[0].color.a, 0.5f, 0.03f);
}

TEST(Particles, BudgetCapsLiveParticles) {
    ParticleSim s = BurstOnly(500);
    s.settings.maxParticles = 100;
    // The cap is 100 × 0.35 = 35, and a larger burst is cut to fit, not dropped whole.
    s.budgetScale = 0.35f;
    s.Play();
    s.Simulate(kDt, kAtOrigin);
    EXPECT_EQ(s.particleCount(), 35);
}

TEST(Curves, EvaluateBetweenAndBeyondKeys) {
    Curve c;
    // A curve without keys yields 1, so it leaves a multiplied value unchanged.
    EXPECT_EQ(c.Evaluate(0.3f), 1.f);
    c.keys = {{0.2f, 2.f}, {0.6f, 4.f}};
    EXPECT_EQ(c.Evaluate(0.f), 2.f);
    // 0.4 lies midway between the keys at 0.2 and 0.6, giving 3; outside them the nearest key's
    // value holds.
    EXPECT_FLOAT_EQ(c.Evaluate(0.4f), 3.f);
    EXPECT_EQ(c.Evaluate(1.f), 4.f);
}

}  // namespace
}  // namespace rs

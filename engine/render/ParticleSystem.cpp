/*
 * Drives a ParticleSim from the component's reflected fields. Apply copies the fields into the
 * simulation before each Play, Emit and LateUpdate step, so run-time edits take hold at the next
 * of these. LateUpdate advances the simulation with the current transform and carries out the stop
 * action once it reports the end.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderService.h"

#include <algorithm>

namespace rs {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field(RS_FIELD(duration))
        .Field(RS_FIELD(looping))
        .Field(RS_FIELD(startDelay))
        .Field(RS_FIELD(startLifetime))
        .Field(RS_FIELD(startSpeed))
        .Field(RS_FIELD(startSize))
        .Field(RS_FIELD(startColor))
        .Field(RS_FIELD(startColor2))
        .Field(RS_FIELD(gravityModifier))
        .Field(RS_FIELD(drag))
        .Enum(RS_FIELD(simulationSpace), {"Local", "World"})
        .Field(RS_FIELD(rateOverTime))
        .Field(RS_FIELD(bursts))
        .Field(RS_FIELD(maxParticles))
        .Enum(RS_FIELD(shape), {"Sphere", "Hemisphere", "Cone", "Box"})
        .Field(RS_FIELD(shapeRadius))
        .Field(RS_FIELD(shapeAngle))
        .Field(RS_FIELD(shapeBox))
        .Field(RS_FIELD(sizeOverLifetime))
        .Field(RS_FIELD(colorOverLifetime))
        .Field(RS_FIELD(playOnAwake))
        .Enum(RS_FIELD(stopAction), {"None", "Disable", "Destroy"})
        .Field(RS_FIELD(material));
}

// Lists are cleared before being refilled, since this runs every frame and keys would otherwise
// pile up.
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
    s.bursts.clear();
    // Count and cycles are truncated to whole numbers, and cycles is at least 1: (0.5, 10, 0, 0.2)
    // is one burst of 10 at 0.5.
    for (const glm::vec4& b : bursts)
        s.bursts.push_back({b.x, static_cast<int>(b.y), std::max(1, static_cast<int>(b.z)), b.w});
    s.maxParticles = maxParticles;
    s.shape = shape;
    s.shapeRadius = shapeRadius;
    s.shapeAngle = shapeAngle;
    s.shapeBox = shapeBox;
    // Three keys land at 0, 0.5 and 1; a single key sits at 0, which avoids dividing by zero.
    auto spread = [](std::size_t i, std::size_t n) { return n > 1 ? float(i) / float(n - 1) : 0.f; };
    s.sizeOverLifetime.keys.clear();
    for (std::size_t i = 0; i < sizeOverLifetime.size(); ++i)
        s.sizeOverLifetime.keys.push_back({spread(i, sizeOverLifetime.size()), sizeOverLifetime[i]});
    s.colorOverLifetime.keys.clear();
    for (std::size_t i = 0; i < colorOverLifetime.size(); ++i)
        s.colorOverLifetime.keys.push_back({spread(i, colorOverLifetime.size()), colorOverLifetime[i]});
    s.stopAction = stopAction;
    // Read on each call, so a change of quality level reaches emitters that are already running.
    _sim.budgetScale = Render::CurrentQuality().particleBudget;
}

void ParticleSystem::Play() {
    Apply();
    _sim.Play();
}

void ParticleSystem::Stop(bool clear) { _sim.Stop(clear); }

// Settings are applied first because this may be called before any Play or LateUpdate has done so.
void ParticleSystem::Emit(int count) {
    Apply();
    _sim.Emit(count, transform().localToWorld());
}

Material& ParticleSystem::sharedMaterial() { return *ResolveMaterial(_material, _materialName, material, Shading::Additive); }

// Runs on each enable, so with playOnAwake set, re-enabling restarts the emission clock.
void ParticleSystem::OnEnable() {
    Enlist(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Delist(this); }

void ParticleSystem::LateUpdate() {
    // After Update, so an emitter moved this frame emits from where it now is.
    Apply();
    // Simulate returns true once per finish, so the action below is not repeated every frame. It
    // acts on the whole game object, not just this component.
    if (!_sim.Simulate(Time::deltaTime, transform().localToWorld())) return;
    if (stopAction == StopAction::Destroy) Destroy(&gameObject());
    else if (stopAction == StopAction::Disable) gameObject().SetActive(false);
}

ParticleSystem::~ParticleSystem() { Delist(this); }

}  // namespace rs

/*
 * Turns the enabled render components into one frame's queue and draws it from the engine's Render
 * hook. Particle, line and material entries are pointers to what the components hold, not copies,
 * so those must stay alive and unchanged between CollectScene and DrawFrame.
 */
#include "engine/render/RenderHook.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderService.h"

namespace rs {

struct RenderCollector {
    static void Collect() {
        RenderQueue& q = Render::Queue();
        // The lists are cleared one by one because RenderQueue::Clear would also drop the
        // interface's draw list, which is submitted separately.
        q.meshes.clear();
        q.particles.clear();
        q.lines.clear();
        // With no main camera or no enabled light, the queue keeps the values it already had.
        if (Camera* cam = Camera::main()) q.camera = cam->Params();
        if (Light* light = RenderRegistry<Light>().first()) q.light = light->Params();
        for (MeshRenderer* r : RenderRegistry<MeshRenderer>().items()) {
            // Registry lists keep a null where a component was removed.
            if (!r) continue;
            const MeshPtr& m = r->meshPtr();
            if (!m) continue;
            q.meshes.push_back({m, &r->sharedMaterial(), r->transform().localToWorld(), r->color, r->castShadows});
        }
        for (ParticleSystem* p : RenderRegistry<ParticleSystem>().items())
            if (p && p->particleCount() > 0)
                q.particles.push_back({&p->sim(), p->transform().localToWorld(), &p->sharedMaterial()});
        for (LineRenderer* l : RenderRegistry<LineRenderer>().items()) {
            if (!l) continue;
            // Refreshed on each collect, so changes to the component's fields show in the next
            // frame drawn.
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

int Install(Engine& engine) {
    // Releases a warm-up waiting to learn the first frame's quality; once that is done, later
    // calls return at once.
    engine.AddHook(Hook::Input, [] { QualitySettled(); });
    return engine.AddHook(Hook::Render, [] {
        if (!IsOpen()) return;  // a plain headless run draws nothing and touches no GL
        CollectScene();
        DrawFrame();
    });
}

}  // namespace Render

}  // namespace rs

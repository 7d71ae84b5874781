/*
 * Links a keg's explosion to the fall of a structure. Start subscribes to the mine's CrashAction,
 * the event runs Collapse, and OnDestroy unsubscribes with the token kept from Start.
 */
#include "game/track/Crash.h"

#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyDestroyer.h"
#include "game/track/Mine.h"

namespace rs {
RS_REGISTER(Crash)

void Crash::Reflect(TypeBuilder<Crash>& t) {
    t.Field(RS_FIELD(_crashParts))
        .Field(RS_FIELD(_enemyDestroyers))
        .Required(RS_FIELD(_mine))
        .Field(RS_FIELD(_force));
}

void Crash::Start() {
    // Captured as a Ref, so an event raised after this component is gone finds null and does
    // nothing.
    Ref<Crash> self(this);
    _token = _mine->CrashAction += [self] {
        if (Crash* c = self.get()) c->Collapse();
    };
}

void Crash::OnDestroy() {
    if (Mine* m = _mine.get()) m->CrashAction -= _token;  // the mine may go first at unload
}

void Crash::Collapse() {
    _crashed = true;
    glm::vec3 centre = transform().position();
    for (auto& r : _crashParts) {
        Rigidbody* rb = r.get();
        if (!rb) continue;
        rb->setIsKinematic(false);
        glm::vec3 n = rb->transform().position() - centre;
        // A piece at the centre has no direction, so it is only thrown upwards.
        n = glm::length(n) > 1e-5f ? glm::normalize(n) : glm::vec3(0);
        rb->AddForce({n.x * _force, UP_IMPULSE, n.z * _force}, ForceMode::Impulse);
    }
    for (auto& r : _enemyDestroyers)
        if (EnemyDestroyer* e = r.get()) e->Destroy();
}

}  // namespace rs

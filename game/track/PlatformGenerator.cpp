/*
 * Grows a chain of sections, one per player entry, with each section keeping a link to the
 * generator in the copy it laid. The _isDestroy flag, set by the guard's death or by StopSpawn,
 * blocks further laying.
 */
#include "game/track/PlatformGenerator.h"

#include "engine/physics/Collider.h"
#include "game/enemies/EnemyDestroyer.h"
#include "game/level/Tag.h"

namespace rs {
RS_REGISTER(PlatformGenerator)

void PlatformGenerator::Reflect(TypeBuilder<PlatformGenerator>& t) {
    t.Field(RS_FIELD(_destroyer))
        .Required(RS_FIELD(_generationObject))
        .Field(RS_FIELD(_deltaZPosition))
        .Field(RS_FIELD(_changePositionObj));
}

void PlatformGenerator::Start() {
    if (EnemyDestroyer* d = _destroyer.get()) {
        // The callback may outlive this section, so it holds a Ref and checks it instead of
        // capturing this.
        Ref<PlatformGenerator> self(this);
        d->ActionDie += [self] {
            if (PlatformGenerator* g = self.get()) g->_isDestroy = true;
        };
    }
}

void PlatformGenerator::OnTriggerEnter(Collider& other) {
    if (_isDestroy || !other.gameObject().CompareTag(Tag::Player)) return;
    glm::vec3 at = transform().position() + glm::vec3(0, 0, _deltaZPosition);
    GameObject* next = Instantiate(*_generationObject, at, glm::quat(1, 0, 0, 0));
    if (!next->activeSelf()) next->SetActive(true);
    // Null when the copy carries no generator, which ends StopSpawn's walk here.
    _nextGenerator = next->GetComponentInChildren<PlatformGenerator>();
    for (auto& r : _changePositionObj)
        if (GameObject* o = r.get()) o->transform().Translate({0, 0, _deltaZPosition}, true);
}

// Follows the links forward only, so sections laid before this one keep their flag.
void PlatformGenerator::StopSpawn() {
    // A section removed behind the hero ends the walk; the ones before it are already stopped.
    for (PlatformGenerator* g = this; g; g = g->_nextGenerator.get()) g->_isDestroy = true;
}

}  // namespace rs

/*
 * Handles a collider entering one of the practice volumes, ignoring whatever is not tagged Player
 * and doing nothing for an index other than 0 or 1.
 */
#include "game/ui/level/WallTutorial.h"

#include "engine/physics/Collider.h"
#include "game/level/INotifible.h"
#include "game/level/Tag.h"

namespace rs {
RS_REGISTER(WallTutorial)

void WallTutorial::Reflect(TypeBuilder<WallTutorial>& t) {
    // Required because OnTrigger dereferences both without a null check; the two texts may stay
    // empty.
    t.Required(RS_FIELD(_spawnPoint))
        .Required(RS_FIELD(_ui))
        .Field(RS_FIELD(_tutorialText))
        .Field(RS_FIELD(_tutorialMissText));
}

void WallTutorial::OnTrigger(Collider& inputCollider, int triggerIndex) {
    GameObject& hero = inputCollider.gameObject();
    if (!hero.CompareTag(Tag::Player)) return;
    if (triggerIndex == 1) {
        gameObject().SetActive(false);
        _ui->ShowNotification(_tutorialText, TEXT_SECONDS);
    } else if (triggerIndex == 0) {
        glm::vec3 p = hero.transform().position();
        glm::vec3 s = _spawnPoint->transform().position();
        // A hero at (4, 1, 9) with the spawn point at (0, 0, 2) lands at (0, 1, 2).
        hero.transform().setPosition({s.x, p.y, s.z});
        _ui->ShowNotification(_tutorialMissText, TEXT_SECONDS);
    }
}

}  // namespace rs

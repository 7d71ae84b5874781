#pragma once
// WallTutorial: a practice wall with a gap. Its trigger volumes forward with an index: 1 is the gap
// (passed: the practice object goes away and the praise shows), 0 lies in front of the wall (missed:
// the hero goes back to the spawn point to try again, keeping his height, and is told how).
#include "engine/reflect/Reflect.h"
#include "game/level/Triggerable.h"

#include <string>

namespace rs {

class INotifible;

class WallTutorial : public Triggerable {
    RS_COMPONENT(WallTutorial)
public:
    static constexpr float TEXT_SECONDS = 5;

    static void Reflect(TypeBuilder<WallTutorial>& t);

    void OnTrigger(Collider& inputCollider, int triggerIndex) override;

private:
    Ref<GameObject> _spawnPoint;
    Ref<INotifible> _ui;
    std::string _tutorialText;
    std::string _tutorialMissText;
};

}  // namespace rs

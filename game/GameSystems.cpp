#include "game/GameSystems.h"

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Ui.h"

namespace rs {

// Interface, animation and sound are handed the engine; physics is not, and the result of its
// Get() is dropped.
void InstallGameSystems(Engine& engine) {
    ui::Install(engine);
    PhysicsSystem::Get();
    AnimationSystem::Install(engine);
    Audio::Install(engine);
}

}  // namespace rs

#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsSystem.h"

namespace rs {

// Made on the next physics step, once both bodies are in the world.
void Joint::OnEnable() { PhysicsSystem::Get().Add(*this); }
void Joint::OnDisable() { PhysicsSystem::Get().Remove(*this); }

}  // namespace rs

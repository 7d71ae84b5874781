#pragma once
// Animation states shared by the hero, enemies, drones, bosses and cut-scenes. The values are
// what the animators' integer layer parameters hold.
namespace rs {

enum class AnimationType : int {
    Stay = 0,
    Run = 1,
    Jump = 2,
    Shoot = 3,
    GetDamage = 4,
    Die = 5,
    GetDamageMine = 6,
    MoveLeft = 7,
    MoveRight = 8,
    Throw = 9,
    Queue = 10,
};

}  // namespace rs

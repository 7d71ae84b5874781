#pragma once
// What the level asks of an enemy without knowing its kind, so the level needs no enemy's header.
namespace rs {

class GameObject;

// Counted in the level's kills target when the level starts.
class CountedEnemy {
public:
    virtual bool CountsTowardsLevel() const = 0;

protected:
    ~CountedEnemy() = default;
};

// Follows the hero; after a continue the level points it at the new hero.
class AimedEnemy {
public:
    virtual void SetAim(GameObject* aim) = 0;

protected:
    ~AimedEnemy() = default;
};

}  // namespace rs

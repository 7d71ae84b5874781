#pragma once
// The projectile weapon family used by the hero and every enemy.
#include "engine/reflect/Reflect.h"

namespace rs {

class Weapon : public Component {
public:
    virtual void ShootWait(bool shoot) = 0;  // automatic fire on or off
    virtual void ShootOnce() = 0;
};

}  // namespace rs

#pragma once
// Crash: a breakable structure. When its keg explodes the pieces are let go and thrown outwards,
// and the enemies standing on it die.
#include "engine/core/Action.h"
#include "engine/reflect/Reflect.h"

#include <vector>

namespace rs {

class EnemyDestroyer;
class Mine;
class Rigidbody;

class Crash : public Component {
    RS_COMPONENT(Crash)
public:
    static constexpr float UP_IMPULSE = 2.0f;

    std::vector<Ref<Rigidbody>> _crashParts;
    std::vector<Ref<EnemyDestroyer>> _enemyDestroyers;
    Ref<Mine> _mine;
    float _force = 1;

    static void Reflect(TypeBuilder<Crash>& t);

    bool Crashed() const { return _crashed; }
    void Collapse();

    void Start() override;
    void OnDestroy() override;

private:
    bool _crashed = false;
    ActionToken _token = 0;
};

}  // namespace rs

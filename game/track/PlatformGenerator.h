#pragma once
// PlatformGenerator: one section of a platform chain. When the hero runs into its trigger it
// lays the next section _deltaZPosition further on (a copy of _generationObject, which normally
// carries a generator of its own) and carries the listed objects (walls, a boss's markers) along.
// The chain ends when its guard (_destroyer) dies, or when StopSpawn is called on any section:
// that section and every one laid after it stop.
#include "engine/reflect/Reflect.h"

#include <vector>

namespace rs {

class EnemyDestroyer;

class PlatformGenerator : public Component {
    RS_COMPONENT(PlatformGenerator)
public:
    Ref<EnemyDestroyer> _destroyer;
    Ref<GameObject> _generationObject;
    float _deltaZPosition = 30;
    std::vector<Ref<GameObject>> _changePositionObj;

    static void Reflect(TypeBuilder<PlatformGenerator>& t);

    void StopSpawn();
    bool IsDestroy() const { return _isDestroy; }
    PlatformGenerator* NextGenerator() const { return _nextGenerator.get(); }

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    bool _isDestroy = false;
    Ref<PlatformGenerator> _nextGenerator;
};

}  // namespace rs

#pragma once
// HeroDestroyer: the hero's lives. Takes lives on contact with projectiles, mines, kegs, kill
// volumes and laser beams (not while the shield makes it immune, except kill volumes), adds
// lives from hearts, reports every change and announces the death once.
#include "engine/core/Action.h"
#include "engine/reflect/Reflect.h"
#include "game/level/AnimationType.h"

#include <functional>

namespace rs {

class ManagerAnimation;

class HeroDestroyer : public Component {
    RS_COMPONENT(HeroDestroyer)
public:
    Action<int> GetDamageAction;
    Action<float> GetDamageActionProcent;
    Action<int, float> AddHealthAction;
    Action<> DieAction;

    Ref<ManagerAnimation> _managerAnimation;

    static void Reflect(TypeBuilder<HeroDestroyer>& t);

    void SetCountLifes(int count);
    void AddLifes(int countLifes);
    void SetGetDamageAction(std::function<void(int)> action, bool invoke);
    void SetGetDamageActionProcent(std::function<void(float)> action, bool invoke);
    void IgnoreDamage(bool input) { _isIgnoreDamage = input; }
    void LaserDamage(bool hit);

    int GetStartCountLifes() const { return _startCountLifes; }
    int GetCountLifes() const { return _countLifes; }
    bool IsIgnoreDamage() const { return _isIgnoreDamage; }
    bool IsDie() const { return _isDie; }

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void TakeLifes(int count, AnimationType animation);

    int _countLifes = 0;
    float _maxCounLifes = 0;
    bool _isIgnoreDamage = false;
    bool _isDie = false;
    int _startCountLifes = 0;
    bool _isGeted = false;
    int _count = 0;
};

}  // namespace rs

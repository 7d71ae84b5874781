/*
 * Keeps the hero's count of lives against a maximum and turns trigger contacts and laser steps
 * into losses. Both end in TakeLifes, which subtracts, reports the count and its share of the
 * maximum, and fires DieAction on the first fall to zero or below. SetCountLifes has to run before
 * a share is asked for, because the shares divide by the maximum it sets.
 */
#include "game/level/HeroDestroyer.h"

#include "engine/core/Engine.h"

#include "engine/physics/Collider.h"
#include "game/level/ManagerAnimation.h"
#include "game/level/Tag.h"

#include <glm/geometric.hpp>

namespace rs {
RS_REGISTER(HeroDestroyer)

void HeroDestroyer::Reflect(TypeBuilder<HeroDestroyer>& t) {
    t.Field(RS_FIELD(_managerAnimation));
}


namespace {
constexpr int LASER_STEPS_PER_LIFE = 40;
}

void HeroDestroyer::SetCountLifes(int count) {
    _countLifes = count;
    _startCountLifes = count;
    _maxCounLifes = float(count);
}

void HeroDestroyer::AddLifes(int countLifes) {
    // A heart touched in the step of the death must not bring the hero back to one life.
    if (_isDie) return;
    int lifes = _countLifes + countLifes;
    // A heart above the top raises the top with it; filling a gap does not.
    if (_maxCounLifes != float(lifes)) _maxCounLifes += float(countLifes);
    _countLifes = lifes;
    AddHealthAction.Invoke(_countLifes, float(_countLifes) / _maxCounLifes);
}

void HeroDestroyer::SetGetDamageAction(std::function<void(int)> action, bool invoke) {
    GetDamageAction += std::move(action);
    // The present count goes out through the Action itself, not to the new handler alone.
    if (invoke) GetDamageAction.Invoke(_countLifes);
}

void HeroDestroyer::SetGetDamageActionProcent(std::function<void(float)> action, bool invoke) {
    GetDamageActionProcent += std::move(action);
    if (invoke) GetDamageActionProcent.Invoke(float(_countLifes) / _maxCounLifes);
}

void HeroDestroyer::Start() {
    DieAction += [this] {
        _isDie = true;
        // A dead hero should not slide or bounce on its material.
        if (auto* c = gameObject().GetComponent<Collider>()) c->setMaterial("");
    };
}

void HeroDestroyer::OnTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    // Tested ahead of the immunity flag. From 3 lives the count falls to -47, which TakeLifes
    // treats like any count at or below zero.
    if (o.CompareTag(Tag::Dead)) TakeLifes(50, AnimationType::Die);
    if (_isIgnoreDamage) return;
    if (o.CompareTag(Tag::EnemyBullet)) {
        TakeLifes(1, AnimationType::GetDamage);
    } else if (o.CompareTag(Tag::Mine)) {
        TakeLifes(1, AnimationType::GetDamageMine);
    } else if (o.CompareTag(Tag::Barrel)) {
        if (glm::distance(o.transform().position(), transform().position()) < 1.0f) TakeLifes(5, AnimationType::GetDamage);
    } else if (o.CompareTag(Tag::BossBullet)) {
        TakeLifes(2, AnimationType::GetDamage);
    }
}

void HeroDestroyer::TakeLifes(int count, AnimationType animation) {
    // Leaves before the subtraction, so no handler hears of the hit and kill volumes cost nothing
    // either.
    if (Engine* e = Engine::Current(); e && e->options().invulnerable) return;
    _countLifes -= count;
    if (!_isDie) {
        GetDamageAction.Invoke(_countLifes);
        GetDamageActionProcent.Invoke(float(_countLifes) / _maxCounLifes);
    }
    ManagerAnimation* anim = _managerAnimation.get();
    if (_countLifes > 0) {
        if (anim) anim->PlayAnimation(animation, ManagerAnimation::LayerType::MainLayer);
    } else if (!_isDie) {
        if (anim) anim->PlayAnimation(AnimationType::Die, ManagerAnimation::LayerType::MainLayer);
        _isDie = true;  // before the handlers: one of them may deal damage again
        DieAction.Invoke();
    }
}

void HeroDestroyer::LaserDamage(bool hit) {
    // _isGeted keeps its value here: a beam that had already hit before the immunity must count 40
    // new steps, while one that first touched during it costs a life on the first step after.
    if (_isIgnoreDamage) {
        _count = 0;
        return;
    }
    // Under a steady beam call 1 takes a life and leaves the count at 1, call 40 brings it to 40,
    // and call 41 takes the next life and starts again at 1.
    if (_count >= LASER_STEPS_PER_LIFE) {
        TakeLifes(1, AnimationType::GetDamage);
        _count = 0;
    }
    if (hit) {
        if (!_isGeted) {
            _isGeted = true;
            TakeLifes(1, AnimationType::GetDamage);
        }
        ++_count;
    } else {
        _isGeted = false;
        _count = 0;
    }
}

}  // namespace rs

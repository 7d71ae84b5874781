#pragma once
// A small live world for enemy and explosive tests: an engine with physics, animators and tweens,
// a fresh data dir and player record, and helpers that build the pieces a level would hold.
#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/services/Adverts.h"
#include "engine/services/DataDir.h"
#include "engine/services/Prefs.h"
#include "game/GameStatics.h"
#include "../FreshGameFixture.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyDestroyer.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/AudioSourses.h"
#include "game/level/Bullet.h"
#include "game/level/CameraController.h"
#include "game/level/Gun.h"
#include "game/level/MoverLogic.h"
#include "game/level/SoundList.h"
#include "game/level/QuietLevelUI.h"
#include "game/enemies/DroneMover.h"
#include "game/level/Level.h"
#include "game/level/Tag.h"
#include "game/track/Droper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace rs::test {

class EnemyWorld : public FreshGameFixture {
protected:
    EnemyWorld() : FreshGameFixture(11) {}
    void SetUp() override {
        FreshGameFixture::SetUp();
        PhysicsSystem::Get();
        AnimationSystem::Install(*engine);
        Tween::Install(*engine);
        Physics::setGravity({0, -9.81f, 0});
    }

    // Frames of 1/60 s (the headless frame), so timers land where a run's would.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
    }
    void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }

    // A level controller without a hero, so CurrentLevel answers the hero's damage and kill count.
    Level* MakeLevel(int damageLevel = 0) {
        std::vector<HeroData> heroes = Serializator::DeSerializeHeroes();
        heroes.at(0).DamageLevel = damageLevel;
        Serializator::Serialize(heroes);
        // Every part a level needs, none of them doing anything: no interface, an empty hero the
        // level makes at its start and the test replaces (SetHero) or goes without.
        GameObject* go = GameObject::Create("Level");
        go->SetActive(false);
        Level* level = go->AddComponent<Level>();
        level->_startHero = GameObject::Create("StartHero");
        level->_ui = GameObject::Create("LevelUI")->AddComponent<QuietLevelUI>();
        level->_moverLogic = GameObject::Create("DragSurface")->AddComponent<MoverLogic>();
        level->_camera = GameObject::Create("CameraRig")->AddComponent<CameraController>();
        GameObject* heroTemplate = GameObject::Create("HeroTemplate");
        heroTemplate->SetActive(false);
        level->_heroes = {heroTemplate};
        GameObject* audio = GameObject::Create("Audio");
        level->SoundList = audio->AddComponent<SoundList>();
        level->AudioSourses = audio->AddComponent<AudioSourses>();
        level->AudioSourses->SourceLevel = GameObject::Create("Music", &audio->transform())->AddComponent<AudioSource>();
        go->SetActive(true);
        if (GameObject* made = level->Hero()) DestroyImmediate(made);
        level->SetHero(nullptr);
        return level;
    }

    // What every enemy's animator goes out with: a fireball and a sound under `root`, and `root`
    // as the body that goes after the blast.
    static void Explosion(EnemyAnimator& anim, GameObject& root) {
        auto* boom = GameObject::Create("Boom", &root.transform())->AddComponent<ParticleSystem>();
        boom->looping = false;
        boom->Stop(true);
        anim._boomParticles = boom;
        anim._sourseExplouseion = GameObject::Create("BoomSound", &root.transform())->AddComponent<AudioSource>();
        anim._destroyObj = &root;
    }

    // An enemy standing at `pos`: trigger box tagged "Enemy" on a body frozen in place, with a
    // destroyer and an animator on the object.
    struct Enemy {
        GameObject* go;
        EnemyDestroyer* destroyer;
        EnemyAnimator* animator;
        Rigidbody* body;
        BoxCollider* box;
    };
    Enemy MakeEnemy(glm::vec3 pos, int lives = 3) {
        GameObject* go = GameObject::Create("Enemy");
        go->setTag(Tag::Enemy);
        go->transform().setPosition(pos);
        auto* box = go->AddComponent<BoxCollider>();
        box->setSize({1, 2, 1});
        box->setIsTrigger(true);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setConstraints(RigidbodyConstraints::FreezeAll);
        EnemyAnimator* anim = go->AddComponent<EnemyAnimator>();
        Explosion(*anim, *go);
        auto* d = go->AddComponent<EnemyDestroyer>();
        d->_countLifes = lives;
        d->_animator = anim;
        return {go, d, anim, rb, box};
    }

    // A projectile tagged "Bullet" (or whatever `tag` says) that flies along `velocity`.
    GameObject* MakeBullet(glm::vec3 pos, glm::vec3 velocity, bool isEnemy = false, const char* tag = Tag::Bullet) {
        GameObject* go = GameObject::Create("Shot");
        go->setTag(tag);
        go->transform().setPosition(pos);
        auto* s = go->AddComponent<SphereCollider>();
        s->setRadius(0.1f);
        s->setIsTrigger(true);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setVelocity(velocity);
        auto* b = go->AddComponent<Bullet>();
        b->_isEnemy = isEnemy;
        b->_mainParticles = Trail(*go);
        return go;
    }
    // The particles a shot stops when it hits (every shot prefab has them).
    static ParticleSystem* Trail(GameObject& shot) {
        return GameObject::Create("Trail", &shot.transform())->AddComponent<ParticleSystem>();
    }

    // The enemy rig the clips animate (Body with arms, legs and a gun), filled in where missing,
    // and an animator on `go` running the enemy controller.
    Animator* AddAnimator(GameObject* go, const char* controller = "Enemy") {
        auto child = [](GameObject* parent, const char* name) {
            if (Transform* t = parent->transform().Find(name)) return &t->gameObject();
            return GameObject::Create(name, &parent->transform());
        };
        GameObject* body = child(go, "Body");
        for (const char* limb : {"ArmL", "ArmR", "LegL", "LegR"}) child(body, limb);
        child(&body->transform().Find("ArmR")->gameObject(), "Gun");
        auto* a = go->AddComponent<Animator>();
        a->SetController(AnimAssets::Controller(controller));
        return a;
    }

    // A plain collider carrying `tag`, for contact rules called directly.
    Collider& Toucher(const char* tag, bool trigger = false) {
        GameObject* go = GameObject::Create(std::string("Toucher ") + tag);
        go->setTag(tag);
        go->transform().setPosition({100, 100, 100});
        auto* box = go->AddComponent<BoxCollider>();
        box->setIsTrigger(trigger);
        return *box;
    }

};

// A gun on `gunGo` firing copies of `bullet`: a muzzle child at `muzzleAt`, and the back point the
// shot's direction is taken from, a child of its own or the gun itself.
inline Gun* ArmGun(GameObject* gunGo, GameObject* bullet, glm::vec3 muzzleAt, bool ownBackPoint = true) {
    GameObject* back = ownBackPoint ? GameObject::Create("Back", &gunGo->transform()) : gunGo;
    GameObject* muzzle = GameObject::Create("Muzzle", &gunGo->transform());
    muzzle->transform().setLocalPosition(muzzleAt);
    auto* gun = gunGo->AddComponent<Gun>();
    gun->_bullet = bullet;
    gun->_backPoint = back;
    gun->_muzzlePoint = muzzle;
    return gun;
}

// The enemy world without gravity, for what flies: drones and the drone boss.
class FlyerWorld : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        rs::ResetStatics();
        Physics::setGravity({0, 0, 0});
    }
    void TearDown() override {
        rs::ResetStatics();
        EnemyWorld::TearDown();
    }
};

}  // namespace rs::test

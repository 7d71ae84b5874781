#pragma once
// A level scene running real frames headless: a fresh install, the engine with its systems, and
// either a story level from the build list or a small scene built by the test.
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/Adverts.h"
#include "engine/services/Analytics.h"
#include "engine/services/DataDir.h"
#include "../FreshGameFixture.h"
#include "engine/services/Prefs.h"
#include "engine/ui/Ui.h"
#include "game/GameStatics.h"
#include "game/GameSystems.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/level/AudioSourses.h"
#include "game/level/CameraController.h"
#include "game/enemies/DroneMover.h"
#include "game/level/Level.h"
#include "game/level/MoverLogic.h"
#include "game/level/SoundList.h"
#include "engine/ui/Text.h"
#include "game/level/HeroDestroyer.h"
#include "game/ui/level/UI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace rs::test {

class LevelFixture : public FreshGameFixture {
protected:
    LevelFixture() : FreshGameFixture(1) {}
    void SetUp() override {
        FreshGameFixture::SetUp();
        InstallGameSystems(*engine);
        Adverts::Initialize();  // no settings file here: the defaults, then the test's changes
        Adverts::Settings().latency = 0.1f;
        SceneManager::LoadBuildList();
    }

    void LoadLevel(int index) { SceneManager::LoadNow(*SceneManager::Find(index)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
    }
    // Runs until `done` holds or `maxSeconds` of game time pass; returns whether it held.
    template <typename F>
    bool RunUntil(F done, float maxSeconds) {
        for (int i = 0; i < int(maxSeconds * 60); ++i) {
            if (done()) return true;
            engine->Frame(1.0f / 60.0f);
        }
        return done();
    }

    // A small level built in code: a straight road, the finish at `finishZ`, the hero template of
    // the roster, the level interface prefab, sound sources. Objects the test adds before calling
    // StartMiniLevel (targets, pickups) are in the scene when it starts.
    struct Mini {
        GameObject* finish = nullptr;
        GameObject* ui = nullptr;
        GameObject* camera = nullptr;
        GameObject* audio = nullptr;
    };
    Mini BuildMiniLevel(int buildIndex, float finishZ = 60, bool survival = false) {
        Mini m;
        Scene& s = engine->scene();
        s.setBuildIndex(buildIndex);
        s.setName("Mini");
        GameObject* road = GameObject::Create("Road");
        road->setTag("Road");
        road->transform().setPosition({0, -0.5f, finishZ / 2});
        road->AddComponent<BoxCollider>()->setSize({6, 1, finishZ + 200});
        m.ui = Instantiate(Assets::Prefab("prefabs/ui/LevelUI.json"));
        m.ui->setName("UI");
        GameObject* drag = GameObject::Create("DragSurface");
        drag->AddComponent<MoverLogic>();
        m.camera = GameObject::Create("CameraRig");
        m.camera->transform().setPosition({0, 5.9f, -8.5f});
        m.camera->transform().setEulerAngles({20, 0, 0});
        m.camera->AddComponent<Camera>();
        auto* cc = m.camera->AddComponent<CameraController>();
        cc->_camera = m.camera->GetComponent<Camera>();
        cc->_deltaPosition = {0, 5.9f, -8.5f};
        m.audio = GameObject::Create("Audio");
        m.audio->AddComponent<SoundList>();
        auto* sources = m.audio->AddComponent<AudioSourses>();
        auto source = [&](const char* name, float volume, const char* clip = nullptr) {
            GameObject* go = GameObject::Create(name, &m.audio->transform());
            go->SetActive(false);  // so the fields are set before Awake
            auto* a = go->AddComponent<AudioSource>();
            *static_cast<float*>(AudioSource::StaticType().FindField("volume")->address(*a)) = volume;
            if (clip) {
                *static_cast<std::string*>(AudioSource::StaticType().FindField("clip")->address(*a)) = clip;
                *static_cast<bool*>(AudioSource::StaticType().FindField("loop")->address(*a)) = true;
            } else {
                *static_cast<bool*>(AudioSource::StaticType().FindField("playOnAwake")->address(*a)) = false;
            }
            go->SetActive(true);
            return a;
        };
        sources->SourceCrystal = source("Crystal", 0.7f);
        sources->SourseMine = source("Mine", 0.8f);
        sources->SourseBullet = source("Bullet", 0.5f);
        sources->SourceShield = source("Shield", 0.6f);
        sources->SourceLevel = source("Music", 0.4f, "MusicMeadow");
        GameObject* start = GameObject::Create("StartHero");
        start->transform().setPosition({0, 0.95f, 0});
        m.finish = GameObject::Create("Finish");
        m.finish->transform().setPosition({0, 0, finishZ});
        m.finish->SetActive(false);
        auto* box = m.finish->AddComponent<BoxCollider>();
        box->setIsTrigger(true);
        box->setSize({7, 3, 1.5f});
        box->setCenter({0, 1.5f, 0});
        auto* l = m.finish->AddComponent<Level>();
        l->_ui = m.ui->GetComponent<UI>();
        l->_moverLogic = drag->GetComponent<MoverLogic>();
        for (int i = 0; i < 4; ++i) l->_heroes.emplace_back(&Assets::Prefab("prefabs/heroes/Hero" + std::to_string(i) + ".json"));
        l->_startHero = start;
        l->_camera = cc;
        l->SoundList = m.audio->GetComponent<rs::SoundList>();
        l->AudioSourses = sources;
        l->_levelIsSurvival = survival;
        return m;
    }
    void StartMiniLevel(Mini& m) { m.finish->SetActive(true); }
    // Places a copy of a level prefab.
    GameObject* Put(const std::string& prefab, glm::vec3 pos) {
        return Instantiate(Assets::Prefab("prefabs/level/" + prefab + ".json"), pos, glm::quat(1, 0, 0, 0));
    }

    Level& level() { return *Level::CurrentLevel.get(); }
    // The text of the interface's notification banner (shown or not).
    static std::string NotificationText() {
        GameObject* g = GameObject::Find("UI/Notification/Text");
        Text* t = g ? g->GetComponent<Text>() : nullptr;
        return t ? t->text : "<no banner>";
    }
    GameObject& hero() { return *level().Hero(); }

    // The hero falls into a pit (touches a dead zone).
    void KillHero() {
        GameObject* pit = GameObject::Create("Pit");
        pit->setTag("Dead");
        level().HeroDestroyer()->OnTriggerEnter(*pit->AddComponent<BoxCollider>());
    }
    // The hero dies, the player presses Continue on the death board, and a new hero runs.
    ::testing::AssertionResult DieAndContinue() {
        GameObject* first = level().Hero();
        KillHero();
        Frames(2);
        Input::QueueClick("UI/Death/Continue");
        if (RunUntil([&] { return level().Hero() != first; }, 5)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no new hero within 5 s of Continue";
    }
};

}  // namespace rs::test

#pragma once
// The menu scene from its file in a live headless engine, on a fresh data dir. Relaunch() ends
// the program and starts it again on the same data dir (every static forgotten, files kept).
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/Adverts.h"
#include "engine/services/Analytics.h"
#include "engine/services/DataDir.h"
#include "../../../engine/services/TempDataDir.h"
#include "engine/services/Prefs.h"
#include "engine/services/Review.h"
#include "engine/ui/Ui.h"
#include "game/GameStatics.h"
#include "game/GameSystems.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"
#include "game/level/Level.h"
#include "game/ui/menu/UILogic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace rs::test {

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        dir = DataDir::UseTempDir();
        // Adverts answer at once and close after a second, so advert paths take a few frames.
        WritePlatform(R"({"adverts": {"latency": 0, "show_seconds": 1}})");
        Boot();
    }
    void TearDown() override {
        Shutdown();
        ResetStatics();
        test::DropTempDataDir(dir);
    }

    static void ResetStatics() {
        rs::ResetStatics();
        Random::Seed(7);
    }

    // Loads the menu; `beforeStart` runs after the scene exists and before its first frame.
    void Boot(const std::function<void()>& beforeStart = {}) {
        engine = std::make_unique<Engine>();
        InstallGameSystems(*engine);
        Input::SetScreenSize({720, 1280});
        SceneManager::LoadBuildList();
        SceneManager::LoadNow(*SceneManager::Find(0));
        if (beforeStart) beforeStart();
        Frame();
    }
    void Shutdown() { engine.reset(); }
    void Relaunch(const std::function<void()>& beforeStart = {}) {
        Shutdown();
        ResetStatics();
        DataDir::Set(dir);
        Boot(beforeStart);
    }

    void WritePlatform(const std::string& json) {
        std::ofstream(dir + "/platform.json") << json;
    }

    void Frame() { engine->Frame(1.f / 60); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }

    // Any object by path from a root, active or not.
    static GameObject* Object(const std::string& path) {
        auto slash = path.find('/');
        std::string root = path.substr(0, slash);
        for (GameObject* g : Engine::Get().scene().rootObjects())
            if (g->name() == root) {
                if (slash == std::string::npos) return g;
                Transform* t = g->transform().Find(path.substr(slash + 1));
                return t ? &t->gameObject() : nullptr;
            }
        return nullptr;
    }
    template <typename T>
    static T* Get(const std::string& path) {
        GameObject* g = Object(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    static bool Shown(const std::string& path) {
        GameObject* g = Object(path);
        return g && g->activeInHierarchy();
    }
    static std::string TextOf(const std::string& path) {
        auto* t = Get<Text>(path);
        return t ? t->text : "<no text at " + path + ">";
    }
    // A tap as the event system delivers it; the frame after lets the handlers' work land.
    void Click(const std::string& path) {
        ASSERT_TRUE(EventSystem::ClickPath(path)) << path;
        Frame();
    }

    UILogic& Logic() { return *Get<UILogic>("MenuLogic"); }
    PlayerData& Player() { return PlayerData::GetPlayerData(); }
    std::string Notification() { return TextOf("Top/Notification/Text"); }
    // The tutorial done, so the shop and the mode control are open.
    void FinishTutorial() { Serializator::Serialize(DataName::CurrentGuideIndex, 9); }

    std::unique_ptr<Engine> engine;
    std::string dir;
};

}  // namespace rs::test

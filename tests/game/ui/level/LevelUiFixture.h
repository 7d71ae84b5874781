#pragma once
// The level interface in a small running level: the level engineer's mini level, plus helpers to hurt the hero, press buttons by
// their object paths and read the interface's widgets.
#include "game/level/LevelFixture.h"
#include "../../../engine/services/AnalyticsLog.h"

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Ui.h"
#include "game/level/HeroDestroyer.h"
#include "game/ui/level/UI.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <SDL_events.h>

namespace rs::test {

class LevelUiFixture : public LevelFixture {
protected:
    // A running mini level (build index `buildIndex`).
    // `before` places what must be in the scene when it starts (counted targets).
    void StartLevel(int buildIndex = 2, float finishZ = 500, std::function<void()> before = {}) {
        mini = BuildMiniLevel(buildIndex, finishZ);
        if (before) before();
        ui = mini.ui->GetComponent<UI>();
        StartMiniLevel(mini);
        Frames(5);
    }

    // Contact with something tagged `tag` (EnemyBullet: one life, Dead: fifty).
    void Touch(const char* tag) {
        GameObject* shot = GameObject::Create("Touch");
        shot->setTag(tag);
        level().HeroDestroyer()->OnTriggerEnter(*shot->AddComponent<BoxCollider>());
        Destroy(shot);
    }
    void Click(const std::string& rel) {
        Input::QueueClick("UI/" + rel);
        Frames(1);
    }
    void Key(const char* name) {
        Input::QueueKey(name, true);
        Input::QueueKey(name, false);
        Frames(1);
    }
    void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }
    // What SDL delivers when the player switches to another window.
    void LoseFocus() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        Input::HandleSdlEvent(e);
        Frames(1);
    }

    GameObject* Find(const std::string& rel) { return GameObject::Find("UI/" + rel); }
    bool Shown(const std::string& rel) {
        GameObject* g = Find(rel);
        return g && g->activeInHierarchy();
    }
    std::string TextOf(const std::string& rel) {
        GameObject* g = Find(rel);
        Text* t = g ? g->GetComponent<Text>() : nullptr;
        return t ? t->text : "<no text at " + rel + ">";
    }
    glm::vec2 PlaceOf(const std::string& rel) { return Find(rel)->GetComponent<RectLayout>()->anchoredPosition; }

    std::vector<std::string> AnalyticsEvents() {
        Analytics::WaitForCheck();
        return test::AnalyticsEvents();
    }

    Mini mini;
    UI* ui = nullptr;
};

}  // namespace rs::test

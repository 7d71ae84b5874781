#pragma once
// A level interface that shows nothing, for tests of enemies, bosses and the track that need a
// running level but no interface. It keeps the last notification so a test can read it.
#include "engine/reflect/Reflect.h"
#include "game/level/LevelUI.h"

#include <string>

namespace rs::test {

class QuietLevelUI : public LevelUI {
    RS_COMPONENT(QuietLevelUI)
public:
    void SetHeroDestroyer(HeroDestroyer&) override {}
    void SetUpdateDataUsualCrystal(PlayerData&) override {}
    void SetShieldModeEvent(std::function<int()>, float) override {}
    void ShowFps(bool) override {}
    void ShowShieldTime(float) override {}
    void ShowShieldEffect(float) override {}
    void Show2XTime(int) override {}
    void ShowUpgradeAbility() override {}
    void AddActionExit(std::function<void()>) override {}
    void ShowFinalWindow(const LevelData&) override { window = "result"; }
    void ShowLoadView() override { window = "loading"; }
    void ShowNotification(const std::string& text, float) override { notification = text; }
    std::string OpenWindow() const override { return window; }

    std::string window;
    std::string notification;
};

}  // namespace rs::test

#pragma once
// A screen that can show a notification text for some seconds (the level HUD, the start screen).
#include "engine/core/Component.h"

#include <string>

namespace rs {

class INotifible : public Component {
public:
    virtual void ShowNotification(const std::string& text, float time) = 0;
};

}  // namespace rs

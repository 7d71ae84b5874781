#pragma once
// ThingsCounter: on the hero. Crystals it touches go straight into the purse; every touch is
// reported to the level by tag.
#include "engine/core/Action.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace rs {

class PlayerData;

class ThingsCounter : public Component {
    RS_COMPONENT(ThingsCounter)
public:
    Action<> GetECrystalAction;
    Action<> GetCrystalAction;
    Action<const std::string&> CollectAction;
    PlayerData* _playerData = nullptr;  // the purse singleton; assigned by the level

    void SetListener(PlayerData& playerData) { _playerData = &playerData; }
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rs

/*
 * Sorts contacts by tag, credits crystals to the player data when it is set, and then notifies
 * listeners. The totals are updated before any handler runs.
 */
#include "game/level/ThingsCounter.h"

#include "engine/physics/Collider.h"
#include "game/data/PlayerData.h"
#include "game/level/Tag.h"

namespace rs {
RS_REGISTER(ThingsCounter)

void ThingsCounter::OnTriggerEnter(Collider& other) {
    const std::string tag = other.gameObject().tag();  // a copy: handlers may destroy the object
    if (tag == Tag::Crystal) {
        if (_playerData) _playerData->AddUsualCrystals(1);
        GetCrystalAction.Invoke();
    } else if (tag == Tag::ElectroCrystal) {
        if (_playerData) _playerData->AddElectroCrystal(1);
        GetECrystalAction.Invoke();
    }
    // Runs for every contact, whatever its tag, so listeners must filter.
    CollectAction.Invoke(tag);
}

}  // namespace rs

/*
 * Loads the saved data in a fixed order, with Serializator::Init ahead of the steps that read.
 */
#include "game/data/DataBootstrap.h"

#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"

namespace rs {

RS_REGISTER(DataBootstrap)

void DataBootstrap::Start() {
    Serializator::Init();
    Serializator::DeSerializeLevelsData();
    PlayerData::GetPlayerData();
    Serializator::DeSerializeHeroes();
    Serializator::DeSerializeSettings();
}

}  // namespace rs

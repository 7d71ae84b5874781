/*
 * The full reset begins with the run reset, so a value added to ResetRunStatics is cleared by
 * both, while the other classes clear their own statics.
 */
#include "game/GameStatics.h"

#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"
#include "game/enemies/DroneMover.h"
#include "game/level/Level.h"
#include "game/survival/TopScoreLogic.h"
#include "game/track/Droper.h"

namespace rs {

void ResetRunStatics() {
    Droper::NotDrop = false;
    DroneMover::DeltaDistance = 0;
}

void ResetStatics() {
    ResetRunStatics();
    DroneMover::ResetStatics();
    Level::ResetStatics();
    TopScoreLogic::ResetStatics();
    PlayerData::ResetStatics();
    Serializator::ResetStatics();
}

}  // namespace rs

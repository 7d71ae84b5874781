#pragma once
// Starts the save store the way the menu does when its scene starts: store start-up, level
// records, the player record, roster and settings. Placed in the menu scene until the menu
// controller takes this over; harmless to keep, since every step runs once per process or is a read.
#include "engine/reflect/Reflect.h"

namespace rs {

class DataBootstrap : public Component {
    RS_COMPONENT(DataBootstrap)
public:
    void Start() override;
};

}  // namespace rs

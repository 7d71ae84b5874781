#pragma once
// RoadPart: on each segment template of the endless road. When a placed segment starts it applies
// the year's hardness to its own children: one more hard obstacle shown per completed year, some
// platforms removed, and one of its alternatives chosen. The road generator sets the hardness
// right after placing the copy, before its first frame.
#include "engine/reflect/Reflect.h"

#include <vector>

namespace rs {

class RoadPart : public Component {
    RS_COMPONENT(RoadPart)
public:
    bool IsCopy = false;
    std::vector<Ref<GameObject>> _platformObjects;
    std::vector<Ref<GameObject>> _randomObjects;
    std::vector<Ref<GameObject>> _hardPlatformObjects;
    std::vector<int> _levelsPeriodicity;
    bool _canPeriodicity = false;
    int _periodicityLevel = 0;
    int _levelHard = 0;

    static void Reflect(TypeBuilder<RoadPart>& t);

    void SetPeriodicity(int periodicityLevel);
    void SetLevelHard(int level) { _levelHard = level; }

    void Start() override;
};

}  // namespace rs

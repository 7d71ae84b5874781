#pragma once
// Starts analytics once: the service checks and repairs its dependencies, and collection is
// switched on when that check has finished, whatever it reported.
#include "engine/reflect/Reflect.h"

namespace rs {

class AnalyticsInit : public Component {
    RS_COMPONENT(AnalyticsInit)
public:
    void Start() override;
    void OnDestroy() override;
    // A test event, bound from the scene.
    void TestEvent();
};

}  // namespace rs

#pragma once
// FlightSection: what a flight section's timeline asks for by its signals. "Board" seats the hero
// in the aircraft (its own run and steering pause, it rides the seat and keeps firing); "Land"
// puts it back on the road under the aircraft, running, and parks the aircraft. A continue after
// a death in the air ends the flight at once, so the new hero runs on with the road camera.
#include "engine/anim/TimelinePlayer.h"
#include "engine/reflect/Reflect.h"

namespace rs {

class PlaneMover;

class FlightSection : public Component {
    RS_COMPONENT(FlightSection)
public:
    static constexpr const char* BOARD_SIGNAL = "Board";
    static constexpr const char* LAND_SIGNAL = "Land";

    Ref<TimelinePlayer> _timeLine;
    Ref<PlaneMover> _planeMover;
    Ref<GameObject> _seat;
    float _landHeight = 1.0f;  // the hero's centre over the road it lands on

    static void Reflect(TypeBuilder<FlightSection>& t);

    GameObject* Rider() const { return _rider.get(); }
    bool Landed() const { return _landed; }
    void Board();
    void Land();

    void Start() override;
    void OnDestroy() override;

private:
    void EndAtOnce();

    Ref<GameObject> _rider;
    bool _landed = false;
    std::uint64_t _signalToken = 0, _continueToken = 0;
};

}  // namespace rs

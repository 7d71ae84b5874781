#pragma once
// Autoplay: a bot that plays a level with the inputs a player has. It holds one finger on the
// drag surface and moves it to steer, taps buttons of the level's windows by their object paths,
// and decides by looking at the world: rays cast ahead along candidate lanes find hazards to
// avoid, and pickups and targets worth lining up with. A waiting tutorial step gets its button
// tapped (GuideFinger). It never changes game state itself.
// When the run is over (the next level is loading, or the hero died with no continue left) it
// sets "autoplay_done" in the engine's report, so a headless run can stop.
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/Reflect.h"
#include "game/ui/level/GuideFinger.h"

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace rs {

class Joystick;
class Laser;

class Autoplay : public Component {
    RS_COMPONENT(Autoplay)
public:
    static constexpr float LOOK_AHEAD = 28;
    static constexpr float WINDOW_DELAY = 1.2f;  // seconds a window is looked at before a tap
    // The review question placed in a level (its zone is named so in the level's content).
    static constexpr const char* REVIEW_QUESTION = "ReviewZone/Canvas/Question";
    static constexpr const char* SKIP_BUTTON = "SkipCanvas/Skip";  // a cut-scene's skip button
    static constexpr float SKIP_DELAY = 2.0f;

    float LaneTarget() const { return _targetX; }
    bool Done() const { return _done; }

    void Update() override;

    // The lane the bot would steer to from `heroX` (exposed for tests).
    float ChooseLane(GameObject& hero) const;
    bool AnswerReview();

    // For each origin, whether a ray straight down from it, `length` long, meets a solid collider:
    // what Physics::RaycastEach says (all layers, triggers ignored), casting only where the boxes
    // there leave it in doubt.
    static std::vector<char> SolidBelow(std::span<const glm::vec3> origins, float length);

    // Lanes, rays across the hero's width, and eye heights the bot looks along.
    static constexpr std::size_t LANES = 9, WIDTHS = 3, EYES = 3;
    // Each lane line has a ray per eye and one more for a hazard thin enough to pass between them.
    static constexpr std::size_t LINE_RAYS = EYES + 1, LANE_RAYS = LANES * WIDTHS * LINE_RAYS;

private:
    // What the lane rays see of one collider. The rays run along fixed lines (their heights follow
    // the hero only when it climbs or drops), so where a line enters a collider that has not moved
    // is known from the frame it was first cast; only what moved, or what is beside the hero, is
    // cast again.
    struct LaneSight {
        phys::Pose pose;
        glm::vec3 min{0}, max{0};
        std::array<float, LANE_RAYS> entry{};  // z where each line enters it: NaN not cast yet, +inf never
        unsigned seen = 0;                     // the last look that met it
    };
    struct Seen {
        const GameObject* object;
        float worth;
        float distance;
        bool solid;  // it stops the hero (a wall), rather than hurting it
    };
    float LaneDistance(LaneSight& sight, std::size_t ray, const Collider& collider, glm::vec3 from) const;
    class MovingBox;
    void SeeMoving(MovingBox& box, const GameObject& o, float worth, bool solid, float fromZ) const;

    void Think();  // one frame of the bot's play, timed by Update
    void Steer(GameObject& hero);
    static bool FloorAhead(const GameObject& hero, float x);
    // Flight sections: the on-screen joystick is up; steer it with a second finger.
    Joystick* ShownJoystick();
    void Fly(GameObject& hero, Joystick& stick);
    glm::vec2 ChooseFlightTarget(GameObject& hero) const;
    void LiftStick();
    void Lift();
    void Click(const std::string& relPath);
    void Finish();

    bool _down = false;
    bool _dragging = false;
    float _px = 0, _py = 0, _startPx = 0;
    float _targetX = 0;
    float _windowTime = 0;
    std::string _lastWindow;
    bool _clicked = false;
    float _reviewTime = 0;
    bool _done = false;
    float _skipSeen = 0;
    bool _skipped = false;
    float _progressZ = -1e9f, _stuckTime = 0, _escapeX = 0, _escapeTime = 0;
    std::vector<Ref<Joystick>> _sticks;
    // The scene's lasers, found on first use (ChooseLane is a look, so the cache is mutable).
    mutable std::vector<Ref<Laser>> _lasers;
    mutable bool _lasersFound = false;
    bool _sticksFound = false, _stickDown = false;
    glm::vec2 _stickPx{0}, _flyTarget{0};
    glm::vec3 _lastFlyPos{0};
    int _flyFrames = 0;
    GuideFinger _guideFinger{8};  // a second finger for the tutorial's buttons
    // ChooseLane's memory: kept between frames, it changes no decision.
    mutable std::unordered_map<phys::ColliderId, LaneSight> _sight;
    mutable float _eyeY = NAN;
    mutable unsigned _look = 0;
    mutable std::array<std::vector<Seen>, LANES> _seen;
};

}  // namespace rs

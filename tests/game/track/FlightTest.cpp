// A flight section of a story level played through: boarding, flying on the stick, landing back
// on the road upright and running, and a continue after a death in the air. Plus what levels 7-9
// are made of.
#include "game/level/LevelFixture.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/ui/Joystick.h"
#include "game/enemies/DroneDestroyer.h"
#include "game/enemies/DroneMover.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/HeroMover.h"
#include "game/track/FlightSection.h"
#include "game/track/ObjectMover.h"
#include "game/track/PhysicMover.h"
#include "game/track/PlaneMode.h"
#include "game/track/PlaneMover.h"
#include "game/track/PlatformGenerator.h"
#include "game/track/Rotator.h"

namespace rs::test {
namespace {

class Flight : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        LoadLevel(7);
        Frames(2);
        section = GameObject::Find("Flight7A");
        ASSERT_NE(section, nullptr);
        mode = section->GetComponent<PlaneMode>();
        flight = section->GetComponent<FlightSection>();
        plane = section->transform().Find("Plane")->gameObject().GetComponent<PlaneMover>();
        ASSERT_TRUE(mode && flight && plane);
        // Skip the run up to it.
        hero().transform().setPosition(section->transform().position() + glm::vec3(0, 1, -6));
    }
    bool Seated() { return flight->Rider() == &hero(); }

    GameObject* section = nullptr;
    PlaneMode* mode = nullptr;
    FlightSection* flight = nullptr;
    PlaneMover* plane = nullptr;
};

TEST_F(Flight, BoardFlyOnTheStickAndLandRunningUpright) {
    GameObject* rig = GameObject::Find("CameraRig");
    Joystick* stick = mode->_joystick.get();
    ASSERT_NE(stick, nullptr);
    EXPECT_FALSE(stick->gameObject().activeInHierarchy()) << "hidden until the section starts";
    EXPECT_FALSE(mode->_planeCamera->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return Seated(); }, 2));
    EXPECT_TRUE(stick->gameObject().activeInHierarchy());
    EXPECT_TRUE(plane->IsOn());
    EXPECT_FALSE(rig->activeSelf()) << "the flight camera takes over";
    EXPECT_TRUE(mode->_planeCamera->activeSelf());
    EXPECT_TRUE(hero().GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(hero().GetComponent<HeroMover>()->enabled());

    float y0 = hero().transform().position().y;
    Input::SetGamepadStick({0.3f, 1});  // desktop keys and pads steer the same stick
    Frames(90);
    EXPECT_GT(hero().transform().position().y, y0 + 3) << "climbs";
    EXPECT_GT(hero().transform().position().x, 0.5f) << "and turns right";
    Input::SetGamepadStick({-1, -0.2f});
    ASSERT_TRUE(RunUntil([&] { return flight->Landed(); }, 14));
    Input::SetGamepadStick({0, 0});
    Frames(20);  // the hero lands just before the timeline ends and switches back
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_FALSE(stick->gameObject().activeInHierarchy());
    EXPECT_EQ(hero().transform().parent(), nullptr);
    EXPECT_FALSE(hero().GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(hero().GetComponent<HeroMover>()->enabled());
    EXPECT_LE(std::abs(hero().transform().position().x), HeroMover::_moveXRestriction + 1e-3f);
    float z = hero().transform().position().z;
    Frames(60);
    EXPECT_NEAR(hero().transform().position().z - z, 15, 1.5) << "runs on at its own speed";
    EXPECT_NEAR(hero().transform().position().y, 0.95f, 0.2f) << "on the road";
    EXPECT_GT(std::abs(glm::dot(hero().transform().rotation(), glm::quat(1, 0, 0, 0))), 0.999f) << "upright, facing ahead";
}

TEST_F(Flight, ContinueAfterADeathInTheAirEndsTheFlight) {
    ASSERT_TRUE(RunUntil([&] { return Seated(); }, 2));
    Frames(60);
    ASSERT_TRUE(DieAndContinue());
    Frames(2);
    EXPECT_TRUE(flight->Landed());
    EXPECT_FALSE(plane->IsOn());
    EXPECT_TRUE(GameObject::Find("CameraRig")->activeSelf()) << "the new hero is followed by the road camera";
    EXPECT_FALSE(mode->_joystick->gameObject().activeInHierarchy());
    EXPECT_EQ(flight->Rider(), nullptr);
    EXPECT_TRUE(hero().GetComponent<HeroMover>()->enabled());
}

using StoryContent = LevelFixture;

// Each of levels 7-9 holds a flight section, drones, moving pieces and a platform chain, and
// starts every drone it places (none removes itself under the shared zone shift).
TEST_F(StoryContent, LevelsSevenToNineHoldFlightDronesMoversAndAChain) {
    for (int index : {7, 8, 9}) {
        SCOPED_TRACE(index);
        DroneMover::DeltaDistance = -18;  // left over from drones met before
        LoadLevel(index);
        Frames(2);
        int flights = 0, drones = 0, movers = 0, chains = 0;
        for (auto& o : engine->scene().objects()) {
            flights += o->GetComponent<PlaneMode>() != nullptr;
            drones += o->GetComponent<DroneMover>() != nullptr && !o->isDestroying();
            movers += o->GetComponent<ObjectMover>() || o->GetComponent<PhysicMover>() ||
                      (o->GetComponent<Rotator>() && !o->transform().parent());
            chains += o->GetComponent<PlatformGenerator>() != nullptr;
        }
        EXPECT_GE(flights, 1);
        EXPECT_GE(drones, 3);
        EXPECT_GE(movers, 2);
        EXPECT_EQ(chains, 1);
        EXPECT_GE(level().CountAllEnemies(), drones + 1);
    }
}

}  // namespace
}  // namespace rs::test

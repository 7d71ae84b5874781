// Moving track pieces and the aircraft: swinging, spinning, bobbing, ramp arrows, flying.
#include "engine/render/MeshRenderer.h"
#include "game/enemies/EnemyFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "game/track/ObjectMover.h"
#include "game/track/PhysicMover.h"
#include "game/track/PlaneMover.h"
#include "game/track/Rotator.h"
#include "game/track/TramplinAnimator.h"

#include <cmath>

namespace rs::test {
namespace {

// Advances moving track pieces and the aircraft by known amounts of time and compares position,
// rotation or velocity with values worked out by hand. Steps serves the pieces checked per physics
// step, while Frames and Seconds serve those checked over time, such as the bobbing platform and
// the ramp arrows. Arrows and Flying extend the fixture with builders for a ramp and for a plane
// with its joystick. A plane reads the stick through that joystick, which the tests steer with
// Input::SetGamepadStick, and it flies only between StartFly and StopFly.
class Movers : public EnemyWorld {
protected:
    void TearDown() override {
        EnemyWorld::TearDown();
    }
    // Each frame lasts exactly one fixed step, so n frames give n physics steps and the expected
    // values can be counted in steps of 0.02 s.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(Time::fixedDeltaTime);
    }
};

TEST_F(Movers, DefaultObjectMoverSwingsBetweenMinusAndPlusTwoAndAHalfAtOneUnitPerSecond) {
    GameObject* go = GameObject::Create("Blade");
    auto* m = go->AddComponent<ObjectMover>();
    Steps(1);
    float lo = 0, hi = 0, prev = go->transform().position().x;
    int turns = 0;
    bool forward = true;
    for (int i = 0; i < 800; ++i) {  // 16 s: more than one full swing each way
        Steps(1);
        float x = go->transform().position().x;
        // This holds on the turning steps too: the mover reverses at full speed, without a pause
        // or a shortened step.
        EXPECT_NEAR(std::abs(x - prev), 0.02f, 1e-4f) << "1 unit/s at 0.02 s a step";
        prev = x;
        lo = std::min(lo, x), hi = std::max(hi, x);
        if (m->MovingForward() != forward) ++turns, forward = m->MovingForward();
    }
    EXPECT_NEAR(hi, 2.5f, 0.03f);
    EXPECT_NEAR(lo, -2.5f, 0.03f);
    // Starting at 0 with 1 unit/s, it turns at about 2.5 s, 7.5 s and 12.5 s, which makes three
    // turns within the 16 s.
    EXPECT_GE(turns, 3);
    EXPECT_EQ(go->transform().position().y, 0);
}

TEST_F(Movers, ObjectMoverAxes) {
    struct Case {
        int axis;
        glm::vec3 start;
        glm::vec3 rotation;  // the object's own axes may point elsewhere
        glm::vec3 expectDelta;
    };
    // One step at 1 unit/s: axis 0 moves along the object's own x, axis 1 along its own y,
    // anything else stays.
    for (const Case& c : {Case{0, {0, 0, 0}, {0, 0, 0}, {0.02f, 0, 0}}, Case{0, {3, 0, 0}, {0, 0, 0}, {-0.02f, 0, 0}},
                          Case{0, {0, 0, 0}, {0, 90, 0}, {0, 0, -0.02f}}, Case{1, {0, 0, 0}, {0, 0, 0}, {0, 0.02f, 0}},
                          Case{1, {0, 3, 0}, {0, 0, 0}, {0, -0.02f, 0}}, Case{2, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                          Case{-1, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}) {
        SCOPED_TRACE(c.axis);
        GameObject* go = GameObject::Create("Bar");
        go->transform().setPosition(c.start);
        go->transform().setEulerAngles(c.rotation);
        go->AddComponent<ObjectMover>()->_axist = c.axis;
        Steps(1);
        glm::vec3 d = go->transform().position() - c.start;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(d[k], c.expectDelta[k], 1e-4f) << k;
        rs::Destroy(go);
    }
}

TEST_F(Movers, RotatorSpinsAboutItsOwnAxisPerStep) {
    struct Case {
        int axis;
        glm::vec3 about;
    };
    // Axis 0 turns about y and axis 1 about x, not the other way round. The zero vector stands for
    // no rotation, expected for a number outside 0 to 2.
    for (const Case& c : {Case{0, {0, 1, 0}}, Case{1, {1, 0, 0}}, Case{2, {0, 0, 1}}, Case{5, {0, 0, 0}}}) {
        SCOPED_TRACE(c.axis);
        GameObject* go = GameObject::Create("Spinner");
        go->transform().setEulerAngles({0, 0, 30});  // tilted: "own axis" is not the world's
        glm::quat start = go->transform().rotation();
        auto* r = go->AddComponent<Rotator>();
        r->_speed = 3;
        r->_axis = c.axis;
        Steps(10);
        // Ten steps of 3 degrees make 30. Multiplying on the right applies the turn about the
        // object's own axis; on the left it would turn about the world's, and the tilted start
        // tells the two apart.
        glm::quat expect = c.about == glm::vec3(0) ? start : start * glm::angleAxis(glm::radians(30.0f), c.about);
        // The absolute value is needed because a quaternion and its negative describe the same
        // rotation.
        EXPECT_GT(std::abs(glm::dot(go->transform().rotation(), expect)), 0.99999f);
        rs::Destroy(go);
    }
}

TEST_F(Movers, PhysicMoverBobsUpFirstThenDown) {
    GameObject* go = GameObject::Create("Platform");
    go->transform().setPosition({0, 1, 5});
    auto* m = go->AddComponent<PhysicMover>();
    // From a start at y 1, a distance of 2 puts the top at 3. A move takes 1 s each way, so ten
    // seconds hold about five tops and five bottoms.
    m->_distance = 2;
    m->_timeMove = 1;
    Frames(1);
    EXPECT_TRUE(m->IsAnimated());
    // Ten seconds: every turn at the top is at 3 and every one at the bottom at 1 (no drift).
    std::vector<float> ys{1};
    for (int f = 0; f < 600; ++f) {
        Frames(1);
        ys.push_back(go->transform().position().y);
    }
    int tops = 0, bottoms = 0;
    // Both neighbours are needed, so the first and last samples are left out. The test is strict
    // on one side only, so a turn that gives two equal samples counts once.
    for (std::size_t k = 1; k + 1 < ys.size(); ++k) {
        if (ys[k] > ys[k - 1] && ys[k] >= ys[k + 1]) {
            ++tops;
            EXPECT_NEAR(ys[k], 3, 0.01f) << k;
        }
        if (ys[k] < ys[k - 1] && ys[k] <= ys[k + 1]) {
            ++bottoms;
            EXPECT_NEAR(ys[k], 1, 0.01f) << k;
        }
    }
    EXPECT_GE(tops, 4);
    EXPECT_GE(bottoms, 4);
    // Sample 30 is half a second in, midway through the first move.
    EXPECT_GT(ys[30], 1.5f) << "the first move goes up";
    EXPECT_EQ(go->transform().position().z, 5);
}

// Builds a ramp with a row of arrows and turns their materials into a short string, so that a
// whole sequence of lights can be compared at once.
class Arrows : public Movers {
protected:
    // Returns the arrows in lighting order and hands the animator back through anim. The arrows
    // begin with the same material as _defMaterial, so they all count as unlit until the animator
    // runs.
    std::vector<GameObject*> Make(int n, TramplinAnimator*& anim) {
        GameObject* ramp = GameObject::Create("Ramp");
        std::vector<GameObject*> arrows;
        anim = ramp->AddComponent<TramplinAnimator>();
        anim->_defMaterial = "#404040";
        anim->_animMaterial = "Unlit:#FFD23D";
        anim->_deltaTime = 0.1f;
        for (int i = 0; i < n; ++i) {
            GameObject* a = GameObject::Create("Arrow" + std::to_string(i), &ramp->transform());
            a->AddComponent<MeshRenderer>()->material = "#404040";
            arrows.push_back(a);
            anim->_arrowObjects.emplace_back(a);
        }
        return arrows;
    }
    // One character per arrow, '*' for lit and '.' for unlit: "*.." means that only the first of
    // three is lit.
    static std::string Lit(const std::vector<GameObject*>& arrows) {
        std::string s;
        for (GameObject* a : arrows) s += a->GetComponent<MeshRenderer>()->material == "Unlit:#FFD23D" ? '*' : '.';
        return s;
    }
};

TEST_F(Arrows, LightOneAfterTheOtherAndWrap) {
    TramplinAnimator* anim;
    auto arrows = Make(3, anim);
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        seen.push_back(Lit(arrows));
        // Together with the frame above this adds up to one _deltaTime of 0.1 s, so each sample
        // falls at the same point of its round. The fourth sample shows the wrap back to the first
        // arrow.
        Seconds(0.1f - 1.0f / 60);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"*..", ".*.", "..*", "*..", ".*."}));
}

TEST_F(Arrows, OneArrowStaysLitRoundAfterRound) {
    TramplinAnimator* anim;
    auto arrows = Make(1, anim);
    for (int i = 0; i < 6; ++i) {
        // Half of _deltaTime, so the samples fall both between and around the switches and would
        // catch the arrow going dark when the index wraps onto itself.
        Seconds(0.05f);
        EXPECT_EQ(Lit(arrows), "*") << i;
        EXPECT_EQ(anim->Index(), 0);
    }
}

TEST_F(Arrows, NoArrowsNoRoutine) {
    TramplinAnimator* anim;
    Make(0, anim);
    Seconds(0.5f);
    EXPECT_EQ(anim->Index(), 0);
}

// Adds a weightless plane with its own joystick. The joystick member refers to the one made last,
// so a test that builds several planes must destroy each joystick before building the next.
class Flying : public Movers {
protected:
    PlaneMover* MakePlane(float speed) {
        GameObject* j = GameObject::Create("Joystick");
        joystick = j->AddComponent<Joystick>();
        GameObject* go = GameObject::Create("Plane");
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        auto* m = go->AddComponent<PlaneMover>();
        m->_joystick = joystick;
        m->_speed = speed;
        return m;
    }
    Joystick* joystick = nullptr;
};

TEST_F(Flying, OffItStaysPutOnItFliesForward) {
    PlaneMover* m = MakePlane(20);
    // The stick is already held while the plane is off. The 2 % expected after StartFly shows that
    // these ten steps built up nothing.
    Input::SetGamepadStick({1, 1});
    Steps(10);
    EXPECT_EQ(m->gameObject().GetComponent<Rigidbody>()->velocity(), glm::vec3(0));
    m->StartFly();
    Steps(1);
    glm::vec3 v = m->gameObject().GetComponent<Rigidbody>()->velocity();
    // The smoothed stick goes from 0 to 0.02 of full deflection, and 50 times that gives a speed
    // of 1 sideways and upward.
    EXPECT_NEAR(v.x, 50 * 0.02f, 1e-4f) << "2 % of the stick in the first step";
    EXPECT_NEAR(v.y, 50 * 0.02f, 1e-4f);
    EXPECT_NEAR(v.z, 20, 1e-4f);
}

TEST_F(Flying, ReleasedStickDecaysByTwoPercentOfTheDifferencePerStep) {
    PlaneMover* m = MakePlane(20);
    m->StartFly();
    Input::SetGamepadStick({1, -0.5f});
    Steps(200);
    glm::vec2 held = m->Smoothed();
    // Each step closes 2 % of the gap to the stick, so after n steps the value is 1 - 0.98^n,
    // about 0.98 here. The tolerance is wider than the change a single step makes by then.
    EXPECT_NEAR(held.x, 1 - std::pow(0.98f, 201), 0.01f);
    Input::SetGamepadStick({0, 0});
    glm::vec2 s = held;
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        // With the stick at 0 the gap is the value itself, so each step leaves 98 % of it; after
        // 50 steps about 36 % remains.
        s *= 0.98f;
        ASSERT_NEAR(m->Smoothed().x, s.x, 1e-4f) << i;
        ASSERT_NEAR(m->Smoothed().y, s.y, 1e-4f) << i;
        glm::vec3 v = m->gameObject().GetComponent<Rigidbody>()->velocity();
        ASSERT_NEAR(v.x, 50 * s.x, 1e-3f);
        ASSERT_NEAR(v.y, 50 * s.y, 1e-3f);
    }
}

TEST_F(Flying, NoseAndBankFollowTheTurnOnlyAtFlyingSpeed) {
    // One speed on each side of 5, below which the rotation is left alone.
    for (float speed : {20.0f, 4.0f}) {
        SCOPED_TRACE(speed);
        PlaneMover* m = MakePlane(speed);
        m->StartFly();
        Input::SetGamepadStick({0.6f, 0.8f});
        Steps(40);
        glm::vec2 s = m->Smoothed();
        Transform& t = m->transform();
        if (speed < 5) {
            EXPECT_GT(std::abs(glm::dot(t.rotation(), glm::quat(1, 0, 0, 0))), 0.99999f) << "left alone";
        } else {
            // After 40 steps the smoothed stick is about (0.33, 0.44), which gives speeds of about
            // 16.6 and 22.2. Against a forward speed of 20 this makes a heading q of about 40
            // degrees and a climb p of about 48.
            float p = glm::degrees(std::atan(50 * s.y / speed)), q = glm::degrees(std::atan(50 * s.x / speed));
            // A positive turn about x would push the nose down, so the climb enters as -p. The
            // same q gives the heading and, negated, the bank.
            glm::quat expect(glm::radians(glm::vec3(-p, q, -q)));
            EXPECT_GT(std::abs(glm::dot(t.rotation(), expect)), 0.99999f);
            glm::vec3 nose = t.forward();
            EXPECT_GT(nose.y, 0) << "climbing: nose up";
            EXPECT_GT(nose.x, 0) << "turning right: heading right";
        }
        // Stick, plane and joystick are cleared, and one more step is run, so that the second
        // speed starts with a fresh pair and a centred stick.
        Input::SetGamepadStick({0, 0});
        rs::Destroy(&m->gameObject());
        rs::Destroy(&joystick->gameObject());
        Steps(1);
    }
}

TEST_F(Flying, StopFlyHoldsTheAircraft) {
    PlaneMover* m = MakePlane(20);
    m->StartFly();
    Steps(5);
    m->StopFly();
    Steps(5);
    EXPECT_FALSE(m->IsOn());
    // The whole velocity must be zero, including the forward 20 that needs no stick.
    EXPECT_EQ(m->gameObject().GetComponent<Rigidbody>()->velocity(), glm::vec3(0));
}

}  // namespace
}  // namespace rs::test

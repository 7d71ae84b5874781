// The drone boss as the levels place it stays in the level camera's view while it fights: every
// curve but the exit (the opening, the wave curve and its hold, the return, and the curves cut
// short when a wave ends early or starts late in a return) is sampled frame by frame through the
// level's own camera at both phone shapes, with the hero anywhere across the road; and it flies level.
#include "game/level/LevelFixture.h"

#include "engine/render/RenderQueue.h"
#include "game/bosses/DronBossMover.h"
#include "game/enemies/EnemyDestroyer.h"
#include "game/level/HeroMover.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace rs::test {
namespace {

// The boss's centre keeps this far inside the frame (in normalised device units, the frame
// spanning -1..1): a tenth of the frame from the sides and the bottom, and below the HUD's top row.
constexpr float SIDE_LIMIT = 0.8f;
constexpr float BOTTOM_LIMIT = -0.8f;
constexpr float TOP_LIMIT = 0.8f;

struct Shape {
    const char* name;
    float width, height;
};
constexpr Shape SHAPES[] = {{"720x1280", 720, 1280}, {"1080x2400", 1080, 2400}};

class DroneBossFraming : public LevelFixture {
protected:
    struct Worst {
        float top = -9, bottom = 9, side = 0;
        float upright = 1;  // the least its up axis points up
        std::string where;
    };

    void Load(int level) {
        engine->options().invulnerable = true;
        LoadLevel(level);
        GameObject* boss = nullptr;
        for (GameObject* g : engine->scene().rootObjects())
            if (g->name() == "DroneBoss") boss = g;
        ASSERT_NE(boss, nullptr);
        _boss = boss;
        _mover = boss->GetComponent<DronBossMover>();
        // Out of the fight: the hero's fire must not start waves or the exit behind the test's back.
        EnemyDestroyer* d = boss->GetComponent<EnemyDestroyer>();
        ASSERT_NE(d, nullptr);
        d->_countLifes = 1000000;
    }

    // Runs `seconds` of frames, projecting the boss's centre through the level camera each frame.
    void Watch(float seconds, const std::string& phase) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
            engine->Frame(1.0f / 60.0f);
            Sample(phase + " +" + std::to_string(float(i + 1) / 60.0f).substr(0, 5) + " s");
        }
    }

    void Sample(const std::string& where) {
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        ASSERT_EQ(cam->gameObject().name(), "CameraRig") << "the level camera draws";
        glm::vec3 c = _boss->transform().position();
        _worst.upright = std::min(_worst.upright, (_boss->transform().rotation() * glm::vec3(0, 1, 0)).y);
        float heroAt = Level::CurrentLevel->Hero()->transform().position().x;
        // The camera follows a fifth of the hero's sideways offset: try the hero at both road edges.
        for (float heroX : {-HeroMover::_moveXRestriction, 0.0f, HeroMover::_moveXRestriction}) {
            CameraParams p = cam->Params();
            p.position.x += (heroX - heroAt) / 5;
            for (const Shape& s : SHAPES) {
                glm::vec4 clip = p.Projection(s.width / s.height) * p.View() * glm::vec4(c, 1);
                glm::vec2 ndc = clip.w > 0 ? glm::vec2(clip) / clip.w : glm::vec2(0, 99);
                if (ndc.y > _worst.top) _worst.top = ndc.y, _worst.where = where + " at " + s.name;
                _worst.bottom = std::min(_worst.bottom, ndc.y);
                _worst.side = std::max(_worst.side, std::abs(ndc.x));
                bool inside = clip.w > p.nearClip && ndc.y <= TOP_LIMIT && ndc.y >= BOTTOM_LIMIT &&
                              std::abs(ndc.x) <= SIDE_LIMIT;
                if (!inside && _out.empty())
                    _out = where + " at " + s.name + ", hero x " + std::to_string(heroX) + ": centre at (" +
                           std::to_string(ndc.x) + ", " + std::to_string(ndc.y) + ")";
            }
        }
    }

    // The fight's curves in the order a fight can run them; stops at the first frame out of view.
    void FlyEveryCurve() {
        Watch(DronBossMover::INTRO_TIME + 2.5f, "opening");
        ASSERT_FALSE(_mover->_startFirstMode) << "the opening is over";
        struct Step {
            const char* phase;
            void (DronBossMover::*start)();
            float seconds;
        };
        const float wave = DronBossMover::SECOND_TIME, back = DronBossMover::THIRD_TIME;
        const Step steps[] = {
            {"wave curve and its hold", &DronBossMover::SecondMode, wave + 3},
            {"return", &DronBossMover::ThirdMode, back + 2},
            // The last drone down before the wave curve is over: the return starts from mid-flight.
            {"wave curve cut short", &DronBossMover::SecondMode, wave / 2},
            {"return from mid-wave", &DronBossMover::ThirdMode, back + 2},
            // Hit past the next threshold as it comes back into reach: the wave starts mid-return.
            {"wave curve", &DronBossMover::SecondMode, wave + 1},
            {"return cut short", &DronBossMover::ThirdMode, back * 0.75f},
            {"wave curve from late in a return", &DronBossMover::SecondMode, wave + 1},
            {"return", &DronBossMover::ThirdMode, back + 2},
        };
        for (const Step& s : steps) {
            (_mover->*s.start)();
            Watch(s.seconds, s.phase);
            if (!_out.empty()) return;
        }
    }

    GameObject* _boss = nullptr;
    DronBossMover* _mover = nullptr;
    Worst _worst;
    std::string _out;  // the first sample out of view
};

TEST_F(DroneBossFraming, TheOverseerStaysInViewOnEveryCurveButTheExit) {
    Load(12);
    FlyEveryCurve();
    EXPECT_EQ(_out, "") << "highest " << _worst.top << " (" << _worst.where << "), lowest " << _worst.bottom
                        << ", widest " << _worst.side;
    EXPECT_GT(_worst.upright, 0.9f) << "it flies level, never on its side or upside down";
}

TEST_F(DroneBossFraming, TheLaterLevelsThatReuseItStayInViewToo) {
    Load(17);
    FlyEveryCurve();
    EXPECT_EQ(_out, "") << "highest " << _worst.top << " (" << _worst.where << ")";
    EXPECT_GT(_worst.upright, 0.9f);
}

// The check itself: the exit is meant to leave, and the same samples see it go.
TEST_F(DroneBossFraming, TheExitLeavesTheFrame) {
    Load(12);
    Watch(DronBossMover::INTRO_TIME + 2.5f, "opening");
    ASSERT_EQ(_out, "");
    _mover->StartLoseMode();
    Watch(DronBossMover::LOSE_TIME, "exit");
    EXPECT_NE(_out, "");
}

}  // namespace
}  // namespace rs::test

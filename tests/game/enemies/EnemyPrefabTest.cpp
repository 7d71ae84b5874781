// The enemy prefabs as the levels use them: wired up, killed, pushed or fallen apart, exploded.
#include "EnemyFixture.h"

#include "engine/io/Assets.h"
#include "engine/ui/Slider.h"
#include "game/enemies/EnemyShooter.h"
#include "game/enemies/HPBar.h"
#include "game/enemies/StayEnemyController.h"

namespace rs::test {
namespace {

// Loads an enemy prefab from its file, stands it on a road, kills it, and checks its wiring, its
// push and its removal. Rows differ in the file and in whether the death is a ragdoll; the checks
// are shared, with the waits counted from the call to Destroy.
struct PrefabCase {
    const char* file;
    bool ragdoll;
};

class EnemyPrefabs : public EnemyWorld, public ::testing::WithParamInterface<PrefabCase> {
protected:
    void TearDown() override {
        Assets::ClearPrefabs();
        EnemyWorld::TearDown();
    }
};

TEST_P(EnemyPrefabs, DiesWithAPushAndExplodesOnce) {
    Level* level = MakeLevel();
    GameObject* road = GameObject::Create("Road");
    road->setTag(Tag::Road);
    // The box is 1 high, so its top lies at y = 0, the height the enemy is expected to stand at.
    road->transform().setPosition({0, -0.5f, 0});
    road->AddComponent<BoxCollider>()->setSize({6, 1, 60});
    // With w = 0 and y = 1 the rotation is a half-turn about the vertical.
    GameObject* e = Instantiate(Assets::Prefab(std::string("prefabs/enemies/") + GetParam().file), {0, 0, 10}, glm::quat(0, 0, 1, 0));
    Frames(30);
    auto* d = e->GetComponent<EnemyDestroyer>();
    auto* a = e->GetComponent<EnemyAnimator>();
    ASSERT_TRUE(d && a);
    EXPECT_EQ(d->_animator.get(), a);
    EXPECT_EQ(a->_isRagdoll, GetParam().ragdoll);
    auto* bar = e->GetComponentInChildren<HPBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->_hpSlider->value, float(d->CountLifes()));
    EXPECT_NEAR(e->transform().position().y, 0, 0.05) << "stands on the road";
    EXPECT_EQ(level->CountAllEnemies(), 1);

    std::vector<glm::vec3> before;
    for (auto& b : a->_bones) before.push_back(b->transform().position());
    glm::vec3 rootBefore = e->transform().position();
    d->Destroy();
    Seconds(0.4f);
    float moved = glm::distance(e->transform().position(), rootBefore);
    // A ragdoll moves its bones and a whole-body death the root, so the largest shift of either
    // serves both kinds.
    for (std::size_t i = 0; i < before.size(); ++i) moved = std::max(moved, glm::distance(a->_bones[i]->transform().position(), before[i]));
    EXPECT_GT(moved, 0.5f) << "the death push moves the body or its bones";
    Ref<GameObject> ref(e);
    // 0.4 + 0.9 makes 1.3 s, just past the 1.2 s by which the body goes.
    Seconds(0.9f);
    EXPECT_FALSE(ref.get()) << "the body is gone 1.2 s after the death";
    EXPECT_EQ(level->CountKilledEnemies(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyPrefabs,
                         ::testing::Values(PrefabCase{"Walker.json", false}, PrefabCase{"Shooter.json", true},
                                           PrefabCase{"VolleyShooter.json", false}, PrefabCase{"Thrower.json", false}),
                         [](const auto& info) {
                             // GoogleTest does not allow a dot in a test name, so Walker.json
                             // becomes Walker.
                             std::string n = info.param.file;
                             return n.substr(0, n.find('.'));
                         });

}  // namespace
}  // namespace rs::test

// The enemy's animation driver: layer values, the hurt pose, ragdoll and whole-body deaths, the
// explosion's debris, and the walking variant.
#include "EnemyFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

#include "engine/anim/AnimAssets.h"
#include "game/enemies/AnimatorCulling.h"
#include "game/enemies/EnemyMoveAnimator.h"

#include <cmath>

namespace rs::test {
namespace {

// Puts an enemy into a running engine and watches what the animation driver does to its Animator,
// bodies and debris. A test fills the driver's fields, runs a frame so that start-up code can use
// them, and then asks for an animation or kills the enemy through its destroyer. Results are read
// from the MainLayer integer, CurrentAnimation and rigidbody velocities. Tests that repeat over
// seeds set the generator just before the death, so velocities can be traced back to the numbers
// drawn.
class EnemyAnim : public EnemyWorld {
protected:
    // A ragdoll of a body bone and two limbs, each with a box and a body, jointed to the body.
    std::vector<GameObject*> AddBones(Enemy& e) {
        std::vector<GameObject*> bones;
        GameObject* body = GameObject::Create("Body", &e.go->transform());
        body->transform().setLocalPosition({0, 1, 0});
        for (auto [name, parent, at] : {std::tuple{"Body", (GameObject*)nullptr, glm::vec3(0, 1, 0)},
                                         std::tuple{"ArmL", body, glm::vec3(-0.5f, 0.3f, 0)},
                                         std::tuple{"LegR", body, glm::vec3(0.2f, -0.6f, 0)}}) {
            GameObject* b = parent ? GameObject::Create(name, &parent->transform()) : body;
            if (parent) b->transform().setLocalPosition(at);
            b->AddComponent<BoxCollider>()->setSize(glm::vec3(0.3f));
            b->AddComponent<Rigidbody>()->setUseGravity(false);
            bones.push_back(b);
        }
        for (GameObject* b : bones) e.animator->_bones.emplace_back(b);
        return bones;
    }
};

TEST_F(EnemyAnim, RequestsSetTheMainLayer) {
    Enemy e = MakeEnemy({0, 0, 0});
    Animator* a = AddAnimator(e.go);
    e.animator->_animator = a;
    Frames(1);
    for (AnimationType t : {AnimationType::Shoot, AnimationType::Stay, AnimationType::MoveLeft, AnimationType::MoveRight,
                            AnimationType::Throw, AnimationType::Queue, AnimationType::Run}) {
        e.animator->PlayAnimation(t);
        EXPECT_EQ(a->GetInteger(EnemyAnimator::MAIN_LAYER_NAME), int(t));
        EXPECT_EQ(e.animator->CurrentAnimation, t);
    }
    e.animator->SetSpeed(0.75f);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.75f);
}

TEST_F(EnemyAnim, HurtShowsForAFifthOfASecondThenAims) {
    Enemy e = MakeEnemy({0, 0, 0});
    Animator* a = AddAnimator(e.go);
    e.animator->_animator = a;
    Frames(1);
    e.animator->PlayAnimation(AnimationType::Stay);
    e.animator->PlayAnimation(AnimationType::GetDamage);
    EXPECT_EQ(a->GetInteger("MainLayer"), 4);
    // Seconds(0.25f) is 15 frames and the 0.1 below adds 6, so the pose has to end somewhere
    // between frames 15 and 21 after the request.
    Seconds(0.25f);
    EXPECT_EQ(a->GetInteger("MainLayer"), 4);
    Seconds(0.1f);
    EXPECT_EQ(a->GetInteger("MainLayer"), 3) << "back to shooting, whatever played before";
    // CurrentAnimation keeps the last request, not the pose on show: the layer is back at 3 while
    // this still says GetDamage.
    EXPECT_EQ(e.animator->CurrentAnimation, AnimationType::GetDamage);
}

TEST_F(EnemyAnim, DeadEnemyIgnoresRequestsAndKeepsItsDeathPose) {
    Enemy e = MakeEnemy({0, 0, 0});
    Animator* a = AddAnimator(e.go);
    e.animator->_animator = a;
    Frames(1);
    e.destroyer->Destroy();  // a hurt request, then the death, as an explosion does
    EXPECT_EQ(a->GetInteger("MainLayer"), 5);
    for (AnimationType t : {AnimationType::Shoot, AnimationType::GetDamage, AnimationType::MoveLeft})
        e.animator->PlayAnimation(t);
    EXPECT_EQ(e.animator->CurrentAnimation, AnimationType::Die);
    // Thirty frames outlast the hurt pose, which ends within 21, so a return to shooting left over
    // from the hurt request would show here as 3 instead of 5.
    Seconds(0.5f);
    EXPECT_EQ(a->GetInteger("MainLayer"), 5);
}

TEST_F(EnemyAnim, RagdollBonesWaitThenFlyWithOneSharedDraw) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        Enemy e = MakeEnemy({float(seed) * 10, 0, 0});
        // Bones come before the animator: AddAnimator looks children up by name and creates the
        // missing ones, so Body, ArmL and LegR serve both the clips and the ragdoll.
        std::vector<GameObject*> bones = AddBones(e);
        Animator* a = AddAnimator(e.go);
        e.animator->_animator = a;
        e.animator->_isRagdoll = true;
        e.animator->_pushForce = 0.5f;
        Frames(1);
        for (GameObject* b : bones) {
            EXPECT_FALSE(b->GetComponent<BoxCollider>()->enabled());
            EXPECT_TRUE(b->GetComponent<Rigidbody>()->isKinematic());
        }
        Random::Seed(seed);
        e.destroyer->Destroy();
        EXPECT_FALSE(a->enabled());
        EXPECT_FALSE(e.box->enabled());
        // Dividing by the push force gives back the drawn vector (r, r+11, r+19): r = -6 means
        // (-6, 5, 13), a velocity of (-3, 2.5, 6.5). No frame has run since the death, so this is
        // still the bare impulse.
        glm::vec3 first = bones[0]->GetComponent<Rigidbody>()->velocity() / 0.5f;
        float r = first.x;
        EXPECT_EQ(r, std::round(r));
        EXPECT_GE(r, -6);
        EXPECT_LE(r, 5);
        for (GameObject* b : bones) {
            EXPECT_TRUE(b->GetComponent<BoxCollider>()->enabled());
            auto* rb = b->GetComponent<Rigidbody>();
            EXPECT_FALSE(rb->isKinematic());
            glm::vec3 v = rb->velocity() / 0.5f;
            EXPECT_NEAR(v.x, r, 1e-4);
            EXPECT_NEAR(v.y, r + 11, 1e-4);
            EXPECT_NEAR(v.z, r + 19, 1e-4);
        }
    }
}

// No Animator is attached, so this death also has to work without one. The impulse is (n, force,
// -3 * force), with n a whole number from -f to f - 1 and f the force cut to an integer: 4.7 gives
// f = 4 and n from -4 to 3.
TEST_F(EnemyAnim, WholeBodyDeathFreesAndPushesTheBody) {
    for (float force : {0.5f, 3.0f, 4.7f}) {
        SCOPED_TRACE(force);
        Enemy e = MakeEnemy({force * 10, 0, 0});
        e.animator->_pushForce = force;
        Frames(1);
        e.destroyer->Destroy();
        EXPECT_EQ(e.body->constraints(), 0u);
        glm::vec3 v = e.body->velocity();  // mass 1: the impulse itself
        int f = int(force);
        EXPECT_EQ(v.x, std::round(v.x));
        EXPECT_GE(v.x, float(-f));
        // A force of 0.5 is cut to f = 0, where f - 1 would put the upper bound below the lower;
        // the only value left is 0.
        EXPECT_LE(v.x, f == 0 ? 0.0f : float(f - 1));
        EXPECT_NEAR(v.y, force, 1e-4);
        EXPECT_NEAR(v.z, -3 * force, 1e-4);
    }
}

// The k-th piece (from 0) draws b in [-25-k, 25+k) and c in [1, k+2), with b in -2..2 made 3;
// its impulse is (d, (d+3)/2, (c+1)/2) with d = b/10, so a unit-mass piece shows both draws.
TEST_F(EnemyAnim, DebrisFollowsItsDraws) {
    GameObject* tpl = GameObject::Create("Piece");
    GameObject* look = GameObject::Create("Look", &tpl->transform());
    look->AddComponent<MeshRenderer>();
    auto* prb = tpl->AddComponent<Rigidbody>();
    prb->setUseGravity(false);
    tpl->AddComponent<BoxCollider>()->setSize(glm::vec3(0.2f));
    tpl->SetActive(false);
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Enemy e = MakeEnemy({float(seed) * 10, 0, 0});
        e.animator->_withParts = true;
        e.animator->_material = "#FF00FF";
        for (int k = 0; k < 4; ++k) e.animator->_parts.emplace_back(tpl);
        GameObject* bone = GameObject::Create("Body", &e.go->transform());
        bone->transform().setLocalPosition({0, 0.5f, 0});
        e.animator->_bones.emplace_back(bone);
        Frames(1);
        Random::Seed(seed);
        e.destroyer->Destroy();
        // Up to the frame that runs the explosion (the last seed's pieces are gone by now).
        std::vector<GameObject*> pieces;
        // Stopping at the first frame with pieces means the bone still exists for the height
        // check, as the body goes 0.1 s after the blast. The explosion is due 1.1 s (66 frames)
        // after the death, so 120 frames are ample.
        for (int i = 0; i < 120 && pieces.empty(); ++i) {
            Frames(1);
            for (auto& o : engine->scene().objects())
                if (o->name().rfind("Piece", 0) == 0 && o.get() != tpl && o->activeSelf() && !o->isDestroying())
                    pieces.push_back(o.get());
        }
        ASSERT_EQ(pieces.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            GameObject* p = pieces[std::size_t(k)];
            glm::vec3 v = p->GetComponent<Rigidbody>()->velocity();
            // These two lines undo the impulse formula: a velocity of (2, 2.5, 1.5) gives b = 20
            // and c = 2.
            float b = v.x * 10;
            float c = v.z * 2 - 1;
            EXPECT_NEAR(b, std::round(b), 1e-3);
            EXPECT_NEAR(c, std::round(c), 1e-3);
            EXPECT_TRUE(std::round(b) < -2 || std::round(b) > 2) << b;
            // Ranges widen with the slot: piece 0 has b from -25 to 24 and c fixed at 1, piece 3
            // has b from -28 to 27 and c from 1 to 4.
            EXPECT_GE(b, -25 - k - 1e-3);
            EXPECT_LT(b, 25 + k);
            EXPECT_GE(c, 1);
            EXPECT_LT(c, k + 2);
            EXPECT_NEAR(v.y, (v.x + 3) / 2, 1e-4);
            EXPECT_NEAR(p->transform().position().y, bone->transform().position().y + 1, 0.05) << "one unit over the first bone";
            EXPECT_EQ(p->transform().parent(), nullptr);
            EXPECT_EQ(p->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>()->material, "#FF00FF");
            glm::quat q = p->transform().rotation();
            // glm's constructor takes w first, so c fills w and z, and v.x fills x and y. The sign
            // of the dot product is dropped because q and -q are the same rotation.
            glm::quat want = glm::normalize(glm::quat(c, v.x, v.x, c));
            EXPECT_NEAR(std::abs(glm::dot(q, want)), 1.0f, 1e-3);
        }
        // Removed at once, or the next seed's search would find these pieces and stop before its
        // own explosion.
        for (GameObject* p : pieces) DestroyImmediate(p);
    }
}

TEST_F(EnemyAnim, MoveVariantWritesLayerAfterDeathAndPushesTheWalkersBody) {
    // The body sits on the parent and the driver on the child model, so the driver must look
    // beyond its own object for something to push.
    GameObject* walker = GameObject::Create("Walker");
    auto* rb = walker->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setConstraints(RigidbodyConstraints::FreezeRotation);
    walker->AddComponent<BoxCollider>()->setIsTrigger(true);
    GameObject* model = GameObject::Create("Model", &walker->transform());
    Animator* a = AddAnimator(model);
    auto* anim = model->AddComponent<EnemyMoveAnimator>();
    anim->_animator = a;
    anim->_pushForce = 2;
    Explosion(*anim, *walker);
    Frames(1);
    EXPECT_EQ(anim->Body(), nullptr) << "the walker's animator takes no body at start-up";
    anim->PlayAnimation(AnimationType::Die);
    EXPECT_EQ(anim->Body(), rb);
    EXPECT_EQ(rb->constraints(), 0u);
    EXPECT_NEAR(rb->velocity().y, 2, 1e-4);
    // The plain driver drops requests after death; this one still writes the layer, though
    // CurrentAnimation stays at Die.
    anim->PlayAnimation(AnimationType::MoveLeft);
    EXPECT_EQ(a->GetInteger("MainLayer"), 7) << "written even after death";
    EXPECT_EQ(anim->CurrentAnimation, AnimationType::Die);
}

TEST_F(EnemyAnim, CullingPausesAnimatorsOutOfSightButLeavesTheDeadAlone) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->AddComponent<Camera>();
    struct Row {
        float z;
        bool on;
    };
    std::vector<std::pair<Animator*, bool>> rows;
    // With the camera at z = 0 the switch-over lies between 69 and 71 ahead and between 5 and 7
    // behind, so an enemy just passed stays animated.
    for (Row r : {Row{10, true}, Row{69, true}, Row{71, false}, Row{-5, true}, Row{-7, false}}) {
        Enemy e = MakeEnemy({0, 0, r.z});
        Animator* a = AddAnimator(e.go);
        auto* cull = e.go->AddComponent<AnimatorCulling>();
        cull->_animator = a;
        cull->_enemy = e.animator;
        rows.emplace_back(a, r.on);
    }
    Frames(1);
    for (auto& [a, on] : rows) EXPECT_EQ(a->enabled(), on) << a->gameObject().transform().position().z;
    camGo->transform().setPosition({0, 0, 60});
    Frames(1);
    EXPECT_TRUE(rows[2].first->enabled()) << "the hero came near";
    EXPECT_FALSE(rows[0].first->enabled()) << "left behind";
    // A ragdoll death switches the animator off; culling must not bring it back.
    Enemy r = MakeEnemy({0, 0, 70});
    Animator* ra = AddAnimator(r.go);
    r.animator->_animator = ra;
    r.animator->_isRagdoll = true;
    auto* cull = r.go->AddComponent<AnimatorCulling>();
    cull->_animator = ra;
    cull->_enemy = r.animator;
    Frames(1);
    // Ten units ahead of the camera, this enemy is well in range, so culling by distance alone
    // would switch the animator on again in the two frames that follow.
    r.destroyer->Destroy();
    Frames(2);
    EXPECT_FALSE(ra->enabled());
}

}  // namespace
}  // namespace rs::test

// Mines, kegs, chains, pushes, collapsing structures and landing bursts.
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/EnemyFixture.h"

#include "game/track/Crash.h"
#include "game/track/FallBoom.h"
#include "game/track/Keg.h"
#include "game/track/Mine.h"

namespace rs::test {
namespace {

// Sets off mines and kegs by calling OnTriggerEnter or BlowUp, or by letting a bullet fly into
// one, and checks what follows: counters, chains, pushes, kills and collapses. MakeBomb builds the
// object both kinds share, and MakeKeg adds the two switches that decide whether a keg pushes and
// whether it sets off others. Explosion counts are read from PlayerData and kills from
// Level::CurrentLevel, so tests that count kills call MakeLevel first. Most tests run one frame
// after building, so that components have started before anything explodes.
class Explosives : public EnemyWorld {
protected:
    // T must have _boomParticle and _destroyMineMash, as Mine and Keg do. The mesh and the blast
    // are separate children because the mesh disappears soon after the explosion while the blast
    // goes on playing.
    template <typename T>
    T* MakeBomb(glm::vec3 pos, const char* tag) {
        GameObject* go = GameObject::Create(tag);
        go->setTag(tag);
        go->transform().setPosition(pos);
        auto* box = go->AddComponent<BoxCollider>();
        box->setIsTrigger(true);
        GameObject* mesh = GameObject::Create("Mesh", &go->transform());
        GameObject* fx = GameObject::Create("Boom", &go->transform());
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->looping = false;
        // The effect starts out stopped, so a later isPlaying() can only mean that the explosion
        // played it.
        ps->Stop(true);
        T* bomb = go->AddComponent<T>();
        bomb->_boomParticle = ps;
        bomb->_destroyMineMash = mesh;
        return bomb;
    }
    // A chain needs both switches on the keg that explodes: without physics the push routine that
    // finds the neighbours does not run, whatever chain says.
    Keg* MakeKeg(glm::vec3 pos, bool physics = true, bool chain = true) {
        Keg* k = MakeBomb<Keg>(pos, Tag::Barrel);
        k->_isPhysicInfluence = physics;
        k->_otherBlowUp = chain;
        return k;
    }
    PlayerData& Player() { return PlayerData::GetPlayerData(); }
};

// One kind of toucher, with the expected reaction of a mine and of a keg to the same contact.
struct ContactCase {
    const char* tag;
    bool trigger;
    bool mineExplodes;
    bool kegExplodes;
};

class ExplosiveContacts : public Explosives, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ExplosiveContacts, WhoSetsThemOff) {
    const ContactCase& c = GetParam();
    Mine* mine = MakeBomb<Mine>({0, 0, 0}, Tag::Mine);
    Keg* keg = MakeKeg({10, 0, 0});
    Frames(1);
    Collider& who = Toucher(c.tag, c.trigger);
    // The handlers are called directly, so where the toucher stands does not matter and both bombs
    // get the same contact.
    mine->OnTriggerEnter(who);
    keg->OnTriggerEnter(who);
    EXPECT_EQ(mine->Exploded(), c.mineExplodes);
    EXPECT_EQ(keg->IsBlowUp(), c.kegExplodes);
    EXPECT_EQ(Player().MinesBlowUpCount(), c.mineExplodes ? 1 : 0) << "a keg never counts as a mine";
    EXPECT_EQ(Player().KegsBlowUpCount(), c.kegExplodes ? 1 : 0);
}

// Enemies set off kegs but not mines, and enemy bullets set off neither. The lambda names each
// case after its tag, so tags must stay unique and alphanumeric, as GoogleTest requires of
// parameter names.
INSTANTIATE_TEST_SUITE_P(Tags, ExplosiveContacts,
                         ::testing::Values(ContactCase{Tag::Player, false, true, true},
                                           ContactCase{Tag::Bullet, true, true, true},
                                           ContactCase{Tag::Enemy, true, false, true},
                                           ContactCase{Tag::EnemyBullet, true, false, false},
                                           ContactCase{Tag::Untagged, false, false, false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(Explosives, MineExplosionShowsTheBlastAndGoesFiveSecondsLater) {
    Mine* mine = MakeBomb<Mine>({0, 0, 0}, Tag::Mine);
    // Refs are taken before the blast because both objects are destroyed during the test, and a
    // Ref can still be asked afterwards.
    Ref<GameObject> mesh(mine->_destroyMineMash);
    Ref<GameObject> whole(&mine->gameObject());
    auto* box = mine->gameObject().GetComponent<BoxCollider>();
    Frames(1);
    mine->OnTriggerEnter(Toucher(Tag::Bullet, true));
    mine->OnTriggerEnter(Toucher(Tag::Player));  // the same step: still one mine
    EXPECT_EQ(Player().MinesBlowUpCount(), 1);
    EXPECT_TRUE(mine->_boomParticle->isPlaying());
    EXPECT_FALSE(box->enabled());
    Frames(1);
    EXPECT_FALSE(mesh.get());
    // Together with the frame above this is just under 5 s, so the object must still exist; the
    // next 0.2 s take it past the limit.
    Seconds(4.9f);
    EXPECT_TRUE(whole.get());
    Seconds(0.2f);
    EXPECT_FALSE(whole.get());
}

// A hero bullet flying into a mine in the running world sets it off.
TEST_F(Explosives, FlyingHeroBulletSetsOffAMine) {
    Mine* mine = MakeBomb<Mine>({0, 0.5f, 8}, Tag::Mine);
    Frames(1);
    MakeBullet({0, 0.5f, 0}, {0, 0, 30});
    // At 30 units a second the bullet needs about 0.27 s to cover the 8 units to the mine, so half
    // a second is ample.
    Seconds(0.5f);
    EXPECT_TRUE(mine->Exploded());
    EXPECT_EQ(Player().MinesBlowUpCount(), 1);
}

TEST_F(Explosives, ChainRunsThroughAClusterOnceALinkPerTenthOfASecond) {
    // A row 2 apart with range 3: each keg reaches only its neighbours.
    std::vector<Keg*> kegs;
    for (int i = 0; i < 5; ++i) kegs.push_back(MakeKeg({float(i) * 2, 0.5f, 0}));
    Frames(1);
    // The -1 marks a keg that never went off, which would fail the time checks below.
    std::vector<double> when(5, -1);
    // The index is captured by value because the loop variable is gone by the time the action
    // runs, while the list is captured by reference so that the times reach it.
    for (int i = 0; i < 5; ++i) kegs[std::size_t(i)]->CrashAction += [&, i] { when[std::size_t(i)] = Time::time; };
    kegs[2]->BlowUp();
    double t0 = Time::time;
    Seconds(1);
    for (Keg* k : kegs) EXPECT_TRUE(k->IsBlowUp());
    EXPECT_EQ(Player().KegsBlowUpCount(), 5) << "each keg counted once though neighbours set each other off";
    // The middle keg stands at x 4. Those at 2 and 6 follow after 0.1 s, and the ends at 0 and 8
    // are out of its reach, so they wait for their neighbours and follow at 0.2 s.
    for (int i : {1, 3}) EXPECT_NEAR(when[std::size_t(i)] - t0, 0.1, 0.02) << i;
    for (int i : {0, 4}) EXPECT_NEAR(when[std::size_t(i)] - t0, 0.2, 0.02) << i;
}

TEST_F(Explosives, ChainNeedsThePushAndTheNeighboursPhysics) {
    Keg* quiet = MakeKeg({0, 0.5f, 0}, false, true);  // chains on, but no push routine
    // Only 1.5 away and thus well within range, so distance cannot be what spares it. The second
    // pair stands 20 away to keep the two cases apart.
    Keg* near1 = MakeKeg({1.5f, 0.5f, 0});
    Keg* loud = MakeKeg({20, 0.5f, 0});
    Keg* inert = MakeKeg({21.5f, 0.5f, 0}, false, false);  // its own push is off, so chains skip it
    Frames(1);
    quiet->BlowUp();
    loud->BlowUp();
    // Five times the delay of one link, so a chain would have shown by now.
    Seconds(0.5f);
    EXPECT_FALSE(near1->IsBlowUp());
    EXPECT_FALSE(inert->IsBlowUp());
}

TEST_F(Explosives, PushMovesBodiesInRangeAndKillsEnemiesOnce) {
    MakeLevel();
    // Chaining is off but the push is on, so all that moves or dies here does so through the push.
    Keg* keg = MakeKeg({0, 0.5f, 0}, true, false);
    keg->_force = 5;
    GameObject* crate = GameObject::Create("Crate");
    crate->transform().setPosition({2, 0.5f, 0});
    crate->AddComponent<BoxCollider>()->setSize(glm::vec3(0.5f));
    auto* crb = crate->AddComponent<Rigidbody>();
    // Without gravity the velocity read later comes from the push alone.
    crb->setUseGravity(false);
    GameObject* far = GameObject::Create("Far");
    far->transform().setPosition({6, 0.5f, 0});
    far->AddComponent<BoxCollider>()->setSize(glm::vec3(0.5f));
    auto* frb = far->AddComponent<Rigidbody>();
    frb->setUseGravity(false);
    Enemy e = MakeEnemy({0, 0.5f, 2});
    // A second, solid collider on a child: the same enemy, pushed and killed once.
    GameObject* hull = GameObject::Create("Hull", &e.go->transform());
    hull->AddComponent<BoxCollider>()->setSize(glm::vec3(0.6f));
    int deaths = 0;
    Frames(1);
    e.destroyer->ActionDie += [&] { ++deaths; };
    keg->BlowUp();
    // The crate lies straight along x from the keg, so the push has no z part. With force 5 it
    // gains 1 outward and 1 upward, while the body at x 6 is beyond the range and stays at rest.
    EXPECT_NEAR(crb->velocity().x, 1, 1e-4);
    EXPECT_NEAR(crb->velocity().y, 1, 1e-4);  // 0.2 × force upward
    EXPECT_NEAR(crb->velocity().z, 0, 1e-4);
    EXPECT_EQ(frb->velocity(), glm::vec3(0));
    EXPECT_TRUE(e.destroyer->IsDead());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Level::CurrentLevel->CountKilledEnemies(), 1);
}

TEST_F(Explosives, CrashThrowsItsPiecesOutAndKillsItsEnemies) {
    MakeLevel();
    // Push and chain are both off, so the planks can get their velocity only from the Crash that
    // watches this keg.
    Keg* keg = MakeKeg({0, 0.5f, -3}, false, false);
    GameObject* tower = GameObject::Create("Tower");
    tower->transform().setPosition({0, 0, 0});
    auto* crash = tower->AddComponent<Crash>();
    crash->_mine = keg;
    crash->_force = 4;
    std::vector<Rigidbody*> parts;
    // The offsets differ in height and side, to show that the upward speed is the same for all
    // pieces while the sideways speed follows the direction from the tower.
    for (glm::vec3 at : {glm::vec3(1, 1, 0), glm::vec3(0, 2, -1), glm::vec3(-3, 0, 4)}) {
        GameObject* p = GameObject::Create("Plank", &tower->transform());
        p->transform().setLocalPosition(at);
        p->AddComponent<BoxCollider>()->setSize(glm::vec3(0.3f));
        auto* rb = p->AddComponent<Rigidbody>();
        rb->setIsKinematic(true);
        rb->setUseGravity(false);
        crash->_crashParts.emplace_back(rb);
        parts.push_back(rb);
    }
    Enemy onTop = MakeEnemy({0, 3, 0});
    crash->_enemyDestroyers.emplace_back(onTop.destroyer);
    Frames(1);
    Seconds(0.5f);
    for (Rigidbody* rb : parts) EXPECT_TRUE(rb->isKinematic()) << "held still until the crash";
    keg->OnTriggerEnter(Toucher(Tag::Bullet, true));
    EXPECT_TRUE(crash->Crashed());
    for (Rigidbody* rb : parts) {
        EXPECT_FALSE(rb->isKinematic());
        // No step has run since the explosion, so the planks are still where they were when the
        // direction was taken. The plank at (1, 1, 0) has n of about (0.71, 0.71, 0) and leaves at
        // (2.83, 2, 0): force times n sideways, but half the force upward whatever n.y is.
        glm::vec3 n = glm::normalize(rb->transform().position() - tower->transform().position());
        glm::vec3 v = rb->velocity();
        EXPECT_NEAR(v.x, n.x * 4, 1e-3);
        EXPECT_NEAR(v.y, 2, 1e-3);
        EXPECT_NEAR(v.z, n.z * 4, 1e-3);
    }
    EXPECT_TRUE(onTop.destroyer->IsDead());
    EXPECT_EQ(Level::CurrentLevel->CountKilledEnemies(), 1);
}

TEST_F(Explosives, LandingBurstOnlyAfterAFastFallAndOncePerFall) {
    struct Row {
        float height;
        int bursts;
    };
    // From 1 m an object lands at about 4.4 m/s; from 6 m at about 10.8 m/s.
    GameObject* ground = GameObject::Create("Ground");
    // The box is 1 thick and centred at -0.5, which puts its top at y 0.
    ground->transform().setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->setSize({100, 1, 10});
    GameObject* fxTpl = GameObject::Create("Dust");
    fxTpl->AddComponent<ParticleSystem>()->looping = false;
    fxTpl->SetActive(false);
    float x = 0;
    for (Row r : {Row{1, 0}, Row{6, 1}}) {
        GameObject* rock = GameObject::Create("Rock");
        // x grows before it is used, so the rocks fall at 10 and 20 and do not meet.
        rock->transform().setPosition({x += 10, r.height, 0});
        rock->AddComponent<BoxCollider>();
        auto* rb = rock->AddComponent<Rigidbody>();
        rb->setMass(20);
        auto* fb = rock->AddComponent<FallBoom>();
        fb->_fallParticlesEffect = fxTpl;
        fb->_audio = rock->AddComponent<AudioSource>();
        fb->_delta = {0, -0.5f, 0};
        // The fall from 6 m takes about 1.1 s, and the remaining time would reveal a second burst
        // from the same fall.
        Seconds(3);
        EXPECT_EQ(fb->Bursts(), r.bursts) << r.height;
    }
}

}  // namespace
}  // namespace rs::test

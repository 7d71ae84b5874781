// Platform chains: the next section laid ahead on the hero's touch, the carried objects, the
// guard's death and StopSpawn ending the chain.
#include "game/enemies/EnemyFixture.h"

#include "game/track/PlatformGenerator.h"

namespace rs::test {
namespace {

// Drives a chain of track sections by calling OnTriggerEnter by hand, then follows the chain
// through NextGenerator, IsDestroy and a count of live sections. Each section is its own template:
// the hero's touch lays a copy one length further along z and moves the listed objects by that
// same length. A frame is run after a section is laid, because the copy has to start before it
// hears of the guard's death. The chain is ended both by that death and by StopSpawn.
class Platforms : public EnemyWorld {
protected:
    // A section whose generator copies the section itself, as the chain prefab does.
    PlatformGenerator* MakeSection(glm::vec3 pos, float length = 30) {
        GameObject* go = GameObject::Create("Section");
        go->transform().setPosition(pos);
        auto* box = go->AddComponent<BoxCollider>();
        box->setIsTrigger(true);
        box->setSize({6, 3, 1});
        GameObject* deck = GameObject::Create("Deck", &go->transform());
        deck->AddComponent<BoxCollider>()->setSize({6, 1, length});
        auto* g = go->AddComponent<PlatformGenerator>();
        g->_generationObject = go;
        // The step equals the deck length, so decks lie end to end: a section at z 100 with length
        // 30 puts its successor at 130.
        g->_deltaZPosition = length;
        return g;
    }
    int Sections() const {
        int n = 0;
        // Copies are counted because they keep the name of their template; objects already marked
        // for destruction are not.
        for (auto& o : engine->scene().objects()) n += o->name() == "Section" && !o->isDestroying();
        return n;
    }
};

TEST_F(Platforms, EachTouchLaysTheNextSectionAndCarriesTheListedObjects) {
    PlatformGenerator* first = MakeSection({0, 0, 100});
    GameObject* rest = GameObject::Create("RestOfTrack");
    // One length past the first section, just where the second will land, so the object has to
    // move on to 160 and then 190 to stay ahead of the chain.
    rest->transform().setPosition({0, 0, 130});
    first->_changePositionObj = {Ref<GameObject>(rest)};
    Frames(1);
    first->OnTriggerEnter(Toucher(Tag::Enemy));
    EXPECT_EQ(Sections(), 1) << "only the hero lays sections";
    first->OnTriggerEnter(Toucher(Tag::Player));
    PlatformGenerator* second = first->NextGenerator();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->transform().position(), glm::vec3(0, 0, 130));
    EXPECT_EQ(rest->transform().position(), glm::vec3(0, 0, 160));
    Frames(1);
    second->OnTriggerEnter(Toucher(Tag::Player));
    ASSERT_NE(second->NextGenerator(), nullptr);
    EXPECT_EQ(second->NextGenerator()->transform().position(), glm::vec3(0, 0, 160));
    EXPECT_EQ(rest->transform().position(), glm::vec3(0, 0, 190)) << "the copy carries the same objects";
    EXPECT_EQ(Sections(), 3);
}

TEST_F(Platforms, AfterTheGuardDiesTouchingSpawnsNothing) {
    MakeLevel();
    Enemy guard = MakeEnemy({0, 0, 125}, 1);
    PlatformGenerator* first = MakeSection({0, 0, 100});
    first->_destroyer = guard.destroyer;
    first->_changePositionObj = {Ref<GameObject>(guard.go)};
    Frames(1);
    first->OnTriggerEnter(Toucher(Tag::Player));
    PlatformGenerator* second = first->NextGenerator();
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(guard.go->transform().position().z, 155);
    Frames(1);  // the copy subscribes to the same guard when it starts
    guard.destroyer->Destroy();
    EXPECT_TRUE(first->IsDestroy());
    EXPECT_TRUE(second->IsDestroy());
    second->OnTriggerEnter(Toucher(Tag::Player));
    EXPECT_EQ(second->NextGenerator(), nullptr);
    EXPECT_EQ(Sections(), 2);
    EXPECT_FLOAT_EQ(guard.go->transform().position().z, 155) << "nothing is carried any more";
}

TEST_F(Platforms, StopSpawnOnTheFirstStopsEverySectionLaidFromIt) {
    PlatformGenerator* first = MakeSection({0, 0, 0});
    Frames(1);
    std::vector<PlatformGenerator*> chain{first};
    for (int i = 0; i < 3; ++i) {
        chain.back()->OnTriggerEnter(Toucher(Tag::Player));
        ASSERT_NE(chain.back()->NextGenerator(), nullptr);
        chain.push_back(chain.back()->NextGenerator());
        Frames(1);
    }
    // The stop runs forward along the links only, so section 0 keeps its state while sections 1 to
    // 3 end.
    chain[1]->StopSpawn();
    EXPECT_FALSE(chain[0]->IsDestroy()) << "sections before the one stopped go on";
    for (std::size_t i = 1; i < chain.size(); ++i) EXPECT_TRUE(chain[i]->IsDestroy()) << i;
    first->StopSpawn();
    for (PlatformGenerator* g : chain) EXPECT_TRUE(g->IsDestroy());
    // Taken after the stop, so that touching all four sections again must leave the count
    // unchanged.
    int before = Sections();
    for (PlatformGenerator* g : chain) g->OnTriggerEnter(Toucher(Tag::Player));
    EXPECT_EQ(Sections(), before);
}

TEST_F(Platforms, StopSpawnSurvivesASectionRemovedBehindTheHero) {
    PlatformGenerator* first = MakeSection({0, 0, 0});
    Frames(1);
    first->OnTriggerEnter(Toucher(Tag::Player));
    PlatformGenerator* second = first->NextGenerator();
    // The frame that follows completes the removal, so the first section is left with a link to an
    // object that is gone; StopSpawn must not follow it, and NextGenerator must then give null.
    rs::Destroy(&second->gameObject());
    Frames(1);
    first->StopSpawn();
    EXPECT_TRUE(first->IsDestroy());
    EXPECT_EQ(first->NextGenerator(), nullptr);
}

}  // namespace
}  // namespace rs::test

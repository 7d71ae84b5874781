// Drops: the chance walk, validation messages, seeded draws, the 3 s pause and the 10 s lifetime.
#include "game/GameStatics.h"
#include "game/enemies/EnemyFixture.h"

#include "engine/core/Log.h"
#include "game/track/Keg.h"

#include <map>

namespace rs::test {
namespace {

// Drives droppers through ChooseIndex, Validate and DropItem, and reads the outcome back through
// Dropped. MakeDroper builds a dropper with matching or deliberately mismatched lists, and each
// test then sets the fixed index it needs. The static flag Droper::NotDrop is shared by all
// droppers, so one drop holds back the others until the pause runs out. Tests that drop in a loop
// therefore call rs::ResetStatics before each drop.
class Drops : public EnemyWorld {
protected:
    // A negative item count means one item per chance; another count builds the mismatch that
    // validation has to report. Items wait inactive at y -40, so an active item at the dropper's
    // position shows that a drop took place.
    Droper* MakeDroper(glm::vec3 pos, std::vector<float> chances, int items = -1) {
        GameObject* go = GameObject::Create("Dropper");
        go->transform().setPosition(pos);
        Droper* d = go->AddComponent<Droper>();
        d->_dropChanse = std::move(chances);
        // The size is read from the component because chances has already been moved from.
        int n = items < 0 ? int(d->_dropChanse.size()) : items;
        for (int i = 0; i < n; ++i) {
            GameObject* t = GameObject::Create("Item" + std::to_string(i));
            t->transform().setPosition({0, -40, 0});
            t->SetActive(false);
            d->_dropItems.emplace_back(t);
        }
        return d;
    }
};

TEST_F(Drops, ChanceWalkPicksTheFirstRunningSumAtOrAboveTheDraw) {
    Droper* d = MakeDroper({0, 0, 0}, {0.2f, 0.3f, 0.5f});
    struct Row {
        float r;
        int index;
    };
    // The running sums are 0.2, 0.5 and 1.0. A draw of 0.35 passes 0.2 and stops at 0.5, giving
    // index 1; draws of 0.2 and 0.5 equal a sum and keep that sum's index.
    for (Row row : {Row{0.0f, 0}, Row{0.1f, 0}, Row{0.2f, 0}, Row{0.35f, 1}, Row{0.5f, 1}, Row{0.9f, 2}, Row{0.9999f, 2}})
        EXPECT_EQ(d->ChooseIndex(row.r), row.index) << row.r;
    // These sums end at 0.9, so 0.95 passes all three and falls to the last index.
    Droper* rounding = MakeDroper({0, 0, 0}, {0.3f, 0.3f, 0.3f}, 3);
    EXPECT_EQ(rounding->ChooseIndex(0.95f), 2) << "the last item takes whatever remains";
}

TEST_F(Drops, ValidationMessages) {
    struct Row {
        std::vector<float> chances;
        int items;
        int index;
        const char* message;
    };
    // Index -1 asks for a draw and is valid. With one item, 1 is just past the end and -2 lies
    // below the draw marker, so both are refused.
    for (const Row& r : {Row{{0.2f, 0.3f, 0.5f}, 3, -1, ""}, Row{{0.7f, 0.2f, 0.1f}, 3, 2, ""},
                         Row{{0.2f, 0.3f}, 2, -1, "The sum of changes is not equal to 1"},
                         Row{{0.5f, 0.5f}, 3, -1, "The count of dropItems not equal a count items of dropChanse"},
                         Row{{1.0f}, 1, 1, "The drop index is not variable"},
                         Row{{1.0f}, 1, -2, "The drop index is not variable"}}) {
        Droper* d = MakeDroper({0, 0, 0}, r.chances, r.items);
        d->_dropItemIndex = r.index;
        EXPECT_EQ(d->Validate(), r.message);
    }
}

TEST_F(Drops, FailedStartUpLogsAndDropsNothingOutOfRange) {
    // Capture has to begin before the first frame, because that frame runs the start-up check that
    // logs the message.
    Log::StartCapture();
    Droper* d = MakeDroper({0, 0, 0}, {0.5f, 0.5f}, 1);
    d->_dropItemIndex = -1;
    Frames(1);
    bool logged = Log::ContainsCaptured("The count of dropItems not equal a count items of dropChanse");
    Log::StopCapture();
    EXPECT_TRUE(logged);
    // Two equal chances would send about half of the draws to index 1 while only item 0 exists, so
    // twenty tries make that case all but certain to come up.
    for (int i = 0; i < 20; ++i) {
        rs::ResetStatics();
        d->DropItem();  // never reads past the one item
    }
}

TEST_F(Drops, SeededDrawsFollowTheChances) {
    Droper* d = MakeDroper({0, 0, 0}, {0.2f, 0.3f, 0.5f});
    // A fixed seed makes the counts repeatable. With 4000 draws the standard deviation of a share
    // is at most about 0.008, well inside the 0.03 tolerance.
    Random::Seed(1);
    std::map<int, int> counts;
    const int n = 4000;
    for (int i = 0; i < n; ++i) ++counts[d->ChooseIndex(Random::Value())];
    EXPECT_NEAR(counts[0] / double(n), 0.2, 0.03);
    EXPECT_NEAR(counts[1] / double(n), 0.3, 0.03);
    EXPECT_NEAR(counts[2] / double(n), 0.5, 0.03);
    // The same seed gives the same drop.
    auto first = [&](std::uint64_t seed) {
        Random::Seed(seed);
        rs::ResetStatics();
        d->DropItem();
        return d->Dropped() ? d->Dropped()->name() : std::string();
    };
    EXPECT_EQ(first(42), first(42));
}

TEST_F(Drops, FixedIndexPauseAndLifetime) {
    Droper* a = MakeDroper({0, 0, 5}, {0.5f, 0.5f});
    a->_dropItemIndex = 1;
    Droper* b = MakeDroper({3, 0, 5}, {1.0f});
    Frames(1);
    a->DropItem();
    ASSERT_NE(a->Dropped(), nullptr);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that tolerates a suffix on the dropped object's name.
    EXPECT_EQ(a->Dropped()->name().rfind("Item1", 0), 0u);
    EXPECT_TRUE(a->Dropped()->activeSelf());
    EXPECT_EQ(a->Dropped()->transform().position(), glm::vec3(0, 0, 5));
    EXPECT_TRUE(Droper::NotDrop);
    // The Ref turns null once the object is destroyed, which a raw pointer could not show.
    Ref<GameObject> item(a->Dropped());
    // The drop is 2.9 s old here, still inside the pause; the next 0.2 s take it to 3.1 s, when b
    // may drop.
    Seconds(2.9f);
    b->DropItem();
    EXPECT_EQ(b->Dropped(), nullptr) << "at most one drop every 3 s across droppers";
    Seconds(0.2f);
    EXPECT_FALSE(Droper::NotDrop);
    b->DropItem();
    EXPECT_NE(b->Dropped(), nullptr);
    // 3.1 s plus 6.8 s makes 9.9 s, just short of the item's lifetime, and the last 0.2 s pass it.
    Seconds(6.8f);
    EXPECT_TRUE(item.get());
    Seconds(0.2f);
    EXPECT_FALSE(item.get()) << "an item not picked up goes after 10 s";
}

TEST_F(Drops, OnlyTheFirstOfTwoKegsWithinThreeSecondsDrops) {
    Droper* da = MakeDroper({0, 0.5f, 0}, {1.0f});
    Droper* db = MakeDroper({0, 0.5f, 30}, {1.0f});
    auto keg = [&](Droper* d, glm::vec3 at) {
        GameObject* go = GameObject::Create("Keg");
        go->setTag(Tag::Barrel);
        go->transform().setPosition(at);
        go->AddComponent<BoxCollider>()->setIsTrigger(true);
        Keg* k = go->AddComponent<Keg>();
        k->_boomParticle = GameObject::Create("Boom", &go->transform())->AddComponent<ParticleSystem>();
        k->_destroyMineMash = GameObject::Create("Mesh", &go->transform());
        k->_droper = d;
        return k;
    };
    Keg* first = keg(da, {0, 0.5f, 0});
    Keg* second = keg(db, {0, 0.5f, 30});
    Frames(1);
    first->BlowUp();
    Seconds(2);
    second->BlowUp();
    EXPECT_NE(da->Dropped(), nullptr);
    EXPECT_EQ(db->Dropped(), nullptr);
}

TEST_F(Drops, TheLevelClearsThePauseWhenItStarts) {
    // Raised by hand to stand for a pause left over from an earlier level, since a static outlives
    // the scene.
    Droper::NotDrop = true;
    MakeLevel();
    EXPECT_FALSE(Droper::NotDrop);
}

}  // namespace
}  // namespace rs::test

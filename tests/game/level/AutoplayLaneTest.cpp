// The bot keeps what its lane rays saw between frames; whatever moves must be seen again.
#include "game/enemies/EnemyFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/level/Autoplay.h"
#include "game/level/Level.h"
#include "game/level/Tag.h"
#include "game/track/ObjectMover.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rs;

namespace {
class AutoplayLanes : public test::EnemyWorld {
protected:
    GameObject* Block(const char* tag, glm::vec3 at, bool trigger) {
        GameObject* g = GameObject::Create(tag);
        g->setTag(tag);
        g->transform().setPosition(at);
        auto* c = g->AddComponent<BoxCollider>();
        c->setIsTrigger(trigger);
        c->setSize({0.8f, 0.8f, 0.8f});
        return g;
    }
    // A road tile of the endless road: its top at y 0, from z0 to z1, centred on x.
    GameObject* Tile(float x, float z0, float z1) {
        GameObject* g = GameObject::Create("Tile");
        g->setTag(Tag::Road);
        g->transform().setPosition({x, -0.5f, (z0 + z1) * 0.5f});
        g->AddComponent<BoxCollider>()->setSize({2.0f, 1.0f, z1 - z0});
        return g;
    }
    // The survival road: a middle lane that is always there and side tiles a late year leaves.
    Autoplay* SurvivalBot() {
        Level* level = MakeLevel();
        level->_levelIsSurvival = true;
        hero = GameObject::Create("Hero");
        hero->transform().setPosition({0, 0.9f, 0});
        return GameObject::Create("Bot")->AddComponent<Autoplay>();
    }
    GameObject* hero = nullptr;
    // Ends one survival set-up so the next row starts on an empty road.
    void ClearRoad(const std::vector<GameObject*>& made) {
        Level::CurrentLevel->SetHero(nullptr);
        for (GameObject* g : made) rs::Destroy(g);
        rs::Destroy(&Level::CurrentLevel->gameObject());
        Frames(1);
    }
};
}  // namespace

TEST_F(AutoplayLanes, WhatMovesIsSeenWhereItIsNow) {
    GameObject* hero = GameObject::Create("Hero");
    hero->transform().setPosition({0, 0.9f, 0});
    GameObject* crystal = Block(Tag::Crystal, {1.2f, 1.3f, 12}, true);
    GameObject* mine = Block(Tag::Mine, {1.2f, 1.3f, 8}, true);
    auto* bot = GameObject::Create("Bot")->AddComponent<Autoplay>();
    Frames(1);
    // The crystal's lane is mined in front of it: the bot stays where it is.
    EXPECT_EQ(bot->ChooseLane(*hero), 0.0f);
    EXPECT_EQ(bot->ChooseLane(*hero), 0.0f);  // the same from memory

    // The mine is moved off that lane (a static collider, moved by code): the crystal is worth it.
    mine->transform().setPosition({-2.4f, 1.3f, 8});
    Frames(1);
    EXPECT_EQ(bot->ChooseLane(*hero), 1.2f);

    // A moving hazard (a kinematic body) comes onto the lane: it is seen at once.
    GameObject* boulder = Block(Tag::Mine, {2.4f, 1.3f, 6}, false);
    auto* rb = boulder->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    Frames(1);
    EXPECT_EQ(bot->ChooseLane(*hero), 1.2f);
    rb->MovePosition({1.2f, 1.3f, 6});
    Frames(2);
    EXPECT_NE(bot->ChooseLane(*hero), 1.2f);

    // The hero climbs: the eyes follow it, and what is now below them is no longer in the way.
    hero->transform().setPosition({0, 3.0f, 0});
    Frames(1);
    EXPECT_EQ(bot->ChooseLane(*hero), 0.0f);
    for (GameObject* g : {hero, crystal, mine, boulder, &bot->gameObject()}) rs::Destroy(g);
    Frames(1);
}

// A wall in the hero's lane with the tile on one side gone: the bot steps to the side that has
// floor, clear of the wall, well before it (a wall stops even a hero that cannot be hurt).
TEST_F(AutoplayLanes, AWallInTheLaneIsPassedOnTheSideThatHasFloor) {
    Autoplay* bot = SurvivalBot();
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        GameObject* middle = Tile(0, -10, 60);
        GameObject* floor = Tile(2 * side, -10, 60);  // the other side's tile is missing all the way
        GameObject* wall = GameObject::Create("Wall");
        wall->transform().setPosition({0, 1.2f, 14});
        wall->AddComponent<BoxCollider>()->setSize({1, 2.4f, 1});
        Frames(1);
        float lane = bot->ChooseLane(*hero) * side;
        EXPECT_GE(lane, 0.5f + 0.38f) << "clear of the wall, on the floor's side";
        EXPECT_LE(lane, 2.4f);
        for (GameObject* g : {middle, floor, wall}) rs::Destroy(g);
        Frames(1);
    }
}

// A side tile missing from behind the hero to just ahead of it: the floor a little further on
// is whole, but stepping aside now drops the hero into the gap.
TEST_F(AutoplayLanes, AGapBesideTheHeroIsNoWayAsideEvenWhenTheTilesAheadAreWhole) {
    Autoplay* bot = SurvivalBot();
    Tile(0, -10, 60);
    Tile(2, 2.0f, 60);  // the right tile begins 2 ahead of the hero
    Tile(-2, 2.0f, 60);
    Block(Tag::Mine, {0, 1.3f, 9}, true);  // something to leave the middle for
    Frames(1);
    float lane = bot->ChooseLane(*hero);
    EXPECT_LE(std::abs(lane), 0.6f) << "stays over the middle tile, lane " << lane;
}

// Beside a wall that is about to pass, the lanes on its other side are out of reach: crossing in
// front of it pins the hero against its face. Once the wall is further off, crossing is fine.
TEST_F(AutoplayLanes, NoCrossingInFrontOfAWallThatIsAboutToPass) {
    Autoplay* bot = SurvivalBot();
    for (float x : {-2.0f, 0.0f, 2.0f}) Tile(x, -10, 60);
    hero->transform().setPosition({-2.4f, 0.9f, 0});
    for (int i = 0; i < 5; ++i) Block(Tag::Crystal, {1.2f, 1.3f, 4.0f + 3.0f * float(i)}, true);  // worth going for
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().setPosition({0, 1.2f, 1.9f});  // its face 1.4 ahead of the hero's front
    wall->AddComponent<BoxCollider>()->setSize({1, 2.4f, 1});
    Frames(1);
    EXPECT_LE(bot->ChooseLane(*hero), -0.5f - 0.38f) << "stays on its side of the wall";
    wall->transform().setPosition({0, 1.2f, 12});
    Frames(1);
    EXPECT_EQ(bot->ChooseLane(*hero), 1.2f) << "with room to cross, the crystals are worth it";
}

// Held where it stands, the bot steps aside; on the endless road only to a side that has floor,
// else back to the middle lane (which always stays).
TEST_F(AutoplayLanes, AHeldHeroStepsAsideOnlyOntoFloor) {
    struct Row {
        float heroX;
        bool left, right;  // which side tiles are there
        float expected;
    };
    for (const Row& row : {Row{-0.6f, true, false, -2.4f}, Row{-0.6f, false, true, 1.2f}, Row{0.6f, false, false, 0.0f},
                           Row{0.6f, true, true, -1.2f}}) {
        SCOPED_TRACE(row.heroX);
        SCOPED_TRACE(row.left);
        SCOPED_TRACE(row.right);
        Autoplay* bot = SurvivalBot();
        Level::CurrentLevel->SetHero(hero);
        hero->transform().setPosition({row.heroX, 0.9f, 0});
        std::vector<GameObject*> made{hero, &bot->gameObject(), Tile(0, -10, 60)};
        if (row.left) made.push_back(Tile(-2, -10, 60));
        if (row.right) made.push_back(Tile(2, -10, 60));
        Seconds(0.7f);  // it does not move on: held
        EXPECT_FLOAT_EQ(bot->LaneTarget(), row.expected);
        ClearRoad(made);
    }
}

// A gap ends the run, a mine costs a life: with the middle mined twice and gaps on both sides,
// the bot keeps to the middle.
TEST_F(AutoplayLanes, TwoMinesAheadAreBetterThanAGap) {
    Autoplay* bot = SurvivalBot();
    Tile(0, -10, 60);
    Tile(-2, 6, 60);  // both side tiles missing beside the hero and just ahead
    Tile(2, 6, 60);
    Block(Tag::Mine, {0, 1.3f, 7.0f}, true);
    Block(Tag::Mine, {0, 1.3f, 7.5f}, true);
    Frames(1);
    EXPECT_LE(std::abs(bot->ChooseLane(*hero)), 0.6f) << "over the middle tile";
}


// The bot's floor look answers as a ray down does, for every probe: on a strip of tiles with one
// missing and a trigger and a turned block in the gap, a tile moved after it was put in, a scaled
// one, a block turned square, a ball, a body of two boxes (one a trigger), a switched-off tile and one whose top lies
// just past the ray's reach, probed on a grid that runs along the edges (where the exact test's
// own tolerance decides) and off the road, from two heights and with two lengths.
TEST_F(AutoplayLanes, TheFloorLookSaysWhatARayDownSays) {
    for (int row = 0; row < 3; ++row)
        for (int lane = -1; lane <= 1; ++lane)
            if (!(row == 1 && lane == -1)) Tile(2.0f * float(lane), 10.0f * float(row), 10.0f * float(row + 1));
    Block(Tag::Dead, {0, -1.5f, 15}, true)->GetComponent<BoxCollider>()->setSize({6, 0.9f, 30});
    Tile(0, 30, 40)->transform().setPosition({2, -0.5f, 35});
    GameObject* scaled = Tile(-2, 30, 40);
    scaled->transform().setLocalScale({1.0f, 0.5f, 0.5f});
    Block(Tag::Untagged, {-2, -0.6f, 15}, false)->transform().setRotation(glm::angleAxis(0.6f, glm::vec3(0, 1, 0)));
    Block(Tag::Untagged, {0.9f, -0.8f, 38}, false)->transform().setRotation(glm::angleAxis(1.5707964f, glm::vec3(0, 1, 0)));
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().setPosition({1.0f, -0.3f, 27});
    ball->AddComponent<SphereCollider>()->setRadius(0.6f);
    GameObject* body = GameObject::Create("Body");
    body->transform().setPosition({0, 0.2f, 8});
    body->AddComponent<Rigidbody>()->setIsKinematic(true);
    for (float x : {-0.5f, 0.5f}) {
        GameObject* part = GameObject::Create("Part", &body->transform());
        part->transform().setLocalPosition({x, 0, 0});
        part->AddComponent<BoxCollider>()->setSize({1, 1, 1});
        part->GetComponent<BoxCollider>()->setIsTrigger(x > 0);
    }
    Tile(0, 40, 50)->GetComponent<BoxCollider>()->setEnabled(false);
    Tile(-2, 40, 50)->transform().setPosition({-2, -2.2f, 45});
    Frames(2);

    std::vector<glm::vec3> origins;
    for (float y : {0.3f, -0.2f})
        for (float x = -3.2f; x <= 3.25f; x += 0.1f)
            for (float z : {-0.01f, 0.0f, 0.004f, 5.0f, 8.0f, 9.994f, 10.0f, 10.006f, 14.5f, 15.0f, 15.5f, 19.995f, 20.0f, 20.007f, 25.0f, 27.0f,
                            29.99f, 30.0f, 30.01f, 32.4f, 32.6f, 35.0f, 38.0f, 40.02f, 45.0f})
                origins.push_back({x, y, z});
    for (float length : {3.0f, 0.75f}) {
        std::vector<char> look = Autoplay::SolidBelow(origins, length);
        ASSERT_EQ(look.size(), origins.size());
        int hits = 0;
        for (std::size_t i = 0; i < origins.size(); ++i) {
            bool ray = Physics::Raycast(origins[i], {0, -1, 0}, length, Physics::AllLayers, QueryTriggerInteraction::Ignore);
            hits += ray;
            EXPECT_EQ(bool(look[i]), ray) << "x " << origins[i].x << " y " << origins[i].y << " z " << origins[i].z << " length "
                                          << length;
        }
        EXPECT_GT(hits, 0);
        EXPECT_LT(hits, int(origins.size()));
    }
    EXPECT_TRUE(Autoplay::SolidBelow({}, 3).empty());
    for (char c : Autoplay::SolidBelow(origins, 0)) EXPECT_FALSE(c);
}

// On the endless road a sliding block is avoided where it will be when the hero gets there: a
// block now two lanes aside, sliding towards the hero's lane, has reached it by then, so the bot
// leaves that lane; a block now in the hero's lane but sliding away leaves it free. (From where it
// is now, the first looked harmless and the second not.)
TEST_F(AutoplayLanes, ASlidingBlockIsAvoidedWhereItWillBe) {
    struct Row {
        float blockX;
        bool towardsPlusX;
    };
    for (const Row& row : {Row{-2.0f, true}, Row{2.0f, false}, Row{0.3f, true}}) {
        SCOPED_TRACE(row.blockX);
        Autoplay* bot = SurvivalBot();
        Level::CurrentLevel->SetHero(hero);
        std::vector<GameObject*> made{hero, &bot->gameObject(), Tile(0, -10, 60), Tile(-2, -10, 60), Tile(2, -10, 60)};
        GameObject* block = GameObject::Create("SwingBlock");
        block->transform().setPosition({row.blockX, 0, 15});
        auto* slide = block->AddComponent<ObjectMover>();
        slide->_speedMove = 1.6f;
        slide->_diapazon = 2.0f;
        GameObject* zap = GameObject::Create("Zap", &block->transform());
        zap->setTag(Tag::Mine);
        zap->transform().setLocalPosition({0, 1, 0});
        auto* box = zap->AddComponent<BoxCollider>();
        box->setIsTrigger(true);
        box->setSize({1.3f, 2.0f, 0.9f});
        made.push_back(block);
        Frames(1);
        if (!row.towardsPlusX) {
            // Past its turning point it turns back on its next step.
            block->transform().setPosition({2.05f, 0, 15});
            Frames(2);
        }
        const float now = block->transform().position().x;
        const float then = now + (slide->MovingForward() ? 1.6f : -1.6f);  // a second on, when the hero is there
        const float lane = bot->ChooseLane(*hero);
        EXPECT_GT(std::abs(lane - then), 1.0f) << "the block is at " << now << " now and " << then << " when the hero gets there";
        ClearRoad(made);
    }
}

// A laser gate's beam is a thin box across the hero's chest, between the heights the bot's rays
// look along: on the endless road it is seen all the same, and the bot leaves the half of the
// road it covers.
TEST_F(AutoplayLanes, ALaserGatesBeamBetweenTheEyesIsSeen) {
    Autoplay* bot = SurvivalBot();
    Level::CurrentLevel->SetHero(hero);
    hero->transform().setPosition({-1.2f, 0.95f, 0});
    std::vector<GameObject*> made{hero, &bot->gameObject(), Tile(0, -10, 60), Tile(-2, -10, 60), Tile(2, -10, 60)};
    GameObject* beam = Block(Tag::Laser, {-1.7f, 1.1f, 14}, true);
    beam->GetComponent<BoxCollider>()->setSize({3.2f, 0.4f, 0.4f});
    made.push_back(beam);
    Frames(1);
    EXPECT_GT(bot->ChooseLane(*hero), -0.1f + 0.38f) << "clear of the beam's end at x -0.1";
    ClearRoad(made);
}

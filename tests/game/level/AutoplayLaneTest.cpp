// The bot keeps what its lane rays saw between frames; whatever moves must be seen again.
#include "game/enemies/EnemyFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/Autoplay.h"
#include "game/level/Tag.h"

#include <gtest/gtest.h>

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

// The survival run: score and its labels, the best score and the top-score detour, continues,
// music, the distance total; the real "Survival" scene run for several seasons; the top-score
// scene.
#include "../level/LevelFixture.h"
#include "SurvivalRig.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/enemies/DroneMover.h"
#include "game/level/HeroDestroyer.h"
#include "game/survival/SurvivalLogic.h"
#include "game/survival/SurvivalUI.h"
#include "game/survival/TopScoreLogic.h"
#include "game/track/RoadGenerator.h"
#include "game/track/ObjectMover.h"
#include "game/track/RoadPart.h"
#include "game/track/Rotator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderService.h"
#include "engine/io/Assets.h"
#include "game/level/Tag.h"

#include <algorithm>
#include <cmath>

namespace rs::test {
namespace {

TEST(SurvivalScoreText, PadsToSevenDigits) {
    struct Row {
        int value;
        const char* text;
    };
    for (Row r : {Row{0, "0000000"}, Row{123, "0000123"}, Row{999999, "0999999"}, Row{1234567, "1234567"},
                  Row{12345678, "12345678"}})
        EXPECT_EQ(SurvivalUI::ScoreText(r.value), r.text) << r.value;
}

class SurvivalFixture : public LevelFixture {
protected:
    struct Labels {
        Text *score, *finish, *crystals, *electro, *kills, *continues;
    };
    // A survival mini level with the survival controller and its labels, started.
    void StartSurvival(int storedBest) {
        Serializator::Serialize(DataName::MaxScore, storedBest);
        mini = BuildMiniLevel(8, 100000, true);
        SurvivalRig rig = MakeSurvivalRig(*GameObject::Create("Survival"), *mini.finish->GetComponent<Level>(),
                                          *mini.ui->GetComponent<UI>());
        labels = {rig.score, rig.finish, rig.crystals, rig.electro, rig.kills, rig.continues};
        logic = rig.logic;
        continueImage = rig.continueImage;
        continueButton = rig.continueButton;
        StartMiniLevel(mini);
        Frames(1);
    }
    // Puts the hero where the score reads `score`.
    void PlaceHeroAtScore(int score) {
        glm::vec3 p = hero().transform().position();
        hero().transform().setPosition({p.x, p.y, float(score) - logic->DeltaRelocation() + 0.5f});
    }
    std::string PendingOrActiveScene() {
        Frames(1);
        return SceneManager::ActiveName();
    }

    Mini mini;
    Labels labels{};
    SurvivalLogic* logic = nullptr;
    Image* continueImage = nullptr;
    Button* continueButton = nullptr;
};

using SurvivalTest = SurvivalFixture;

TEST_F(SurvivalTest, ScoreIsTheHerosZPlusTheRelocationAndShowsPadded) {
    StartSurvival(100000);
    Frames(30);
    float z = hero().transform().position().z;
    // Scored at the physics step; the hero runs on in the frame's update.
    EXPECT_NEAR(logic->score, z + SurvivalLogic::START_RELOCATION, 1.0) << "the start marker is at 0: score from 65";
    logic->AddDeltaRelocation(1000);
    Frames(1);
    EXPECT_NEAR(logic->score, hero().transform().position().z + 1065, 1.5);
    EXPECT_EQ(labels.score->text, SurvivalUI::ScoreText(logic->score));
    EXPECT_EQ(labels.continues->text, "1/3");
}

struct BestRow {
    int stored;
    int diesAt;
    int storedAfter;
    bool detour;
};
class BestScore : public SurvivalFixture, public ::testing::WithParamInterface<BestRow> {};

TEST_P(BestScore, StoredAtTheDeathThatBeatsItAndNotOtherwise) {
    const BestRow& row = GetParam();
    StartSurvival(row.stored);
    PlaceHeroAtScore(row.diesAt);
    engine->Frame(1.0f / 60.0f);
    // The detour is armed as soon as the best is passed; the best is stored only at the death.
    EXPECT_EQ(Serializator::DeSerializeData(DataName::MaxScore), row.stored);
    PlaceHeroAtScore(row.diesAt);
    KillHero();
    EXPECT_EQ(Serializator::DeSerializeData(DataName::MaxScore), row.storedAfter);
    EXPECT_EQ(labels.finish->text, std::to_string(row.diesAt) + "m");
    EXPECT_EQ(logic->MaxScore(), row.stored) << "the best from the scene's start stays the yardstick";
    if (row.detour) {
        EXPECT_EQ(TopScoreLogic::TopScoreValue, row.diesAt);
    }
    level().LoadMainMenu();
    EXPECT_EQ(PendingOrActiveScene(), row.detour ? "Top Score Scene" : "Menu");
    if (row.detour) {
        EXPECT_TRUE(Level::TopScoreToMenu());
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, BestScore,
                         ::testing::Values(BestRow{2000, 1234, 2000, false}, BestRow{2000, 2500, 2500, true},
                                           BestRow{0, 70, 70, true}, BestRow{2000, 2000, 2000, false}),
                         [](const auto& info) {
                             return "Best" + std::to_string(info.param.stored) + "DiesAt" + std::to_string(info.param.diesAt);
                         });

TEST_F(SurvivalTest, ReplayAfterABeatenBestGoesThroughTheTopScoreSceneBackToSurvival) {
    StartSurvival(0);
    Frames(2);
    level().Restart();
    EXPECT_FALSE(Level::TopScoreToMenu());
    EXPECT_EQ(PendingOrActiveScene(), "Top Score Scene");
}

TEST_F(SurvivalTest, LeavingAliveStoresTheBeatenBestAndAddsTheDistance) {
    StartSurvival(100);
    PlaceHeroAtScore(900);
    Frames(1);
    int run = logic->ScoreNow();
    int before = PlayerData::GetPlayerData().DistanceSum();
    Destroy(&logic->gameObject());
    Frames(1);  // the hero runs on until the end of the frame
    int stored = Serializator::DeSerializeData(DataName::MaxScore);
    EXPECT_NEAR(stored, run, 1);
    EXPECT_EQ(PlayerData::GetPlayerData().DistanceSum(), before + stored);
    EXPECT_EQ(PlayerData::GetPlayerData().DistanceSumDaily(), stored);
    EXPECT_EQ(Serializator::DeSerializeData(DataName::DistanceSum), before + stored) << "saved, not left for a later save";
}

TEST_F(SurvivalTest, ARunThatTakesTheTotalPastFiveThousandMetresAnnouncesStayer) {
    StartSurvival(100000);
    std::vector<std::string> done;
    PlayerData::GetPlayerData().AchieveDoneAction += [&](const std::string& text, int) { done.push_back(text); };
    PlaceHeroAtScore(5200);
    Frames(1);
    Destroy(&logic->gameObject());
    Frames(1);
    EXPECT_NE(std::find(done.begin(), done.end(), "Run throw 5000 m"), done.end());
}

// Soak runs: an invulnerable hero that stood on something under the road and then fell is put
// back on the road's top, not at the height it last stood (under the road it would fall again
// and again, below the volume that builds the road ahead).
TEST_F(SurvivalTest, AnInvulnerableHerosFallEndsOnTheRoadsTop) {
    engine->options().invulnerable = true;
    StartSurvival(100000);
    GameObject* ledge = GameObject::Create("Ledge");
    ledge->transform().setPosition({0, -5, 100});
    ledge->AddComponent<BoxCollider>()->setSize({6, 1, 400});
    glm::vec3 p = hero().transform().position();
    hero().transform().setPosition({0, p.y - 4.5f, p.z});
    Frames(40);
    ASSERT_LT(hero().transform().position().y, -3) << "it stands under the road";
    DestroyImmediate(ledge);
    ASSERT_TRUE(RunUntil([&] { return hero().transform().position().y > 0.5f; }, 5)) << "lifted onto the road";
    Frames(120);
    EXPECT_GT(hero().transform().position().y, 0.5f) << "and it stays there";
    EXPECT_FALSE(level().HeroDestroyer()->IsDie());
}

// Soak runs: an invulnerable hero held by something in its way cannot die of it, so the run
// would stand still for ever; after a second without progress it is put past the obstacle.
TEST_F(SurvivalTest, AnInvulnerableHeroHeldInPlaceIsPutPastWhatHoldsIt) {
    engine->options().invulnerable = true;
    StartSurvival(100000);
    Frames(30);
    glm::vec3 p = hero().transform().position();
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().setPosition({0, p.y + 1, p.z + 4});
    wall->AddComponent<BoxCollider>()->setSize({40, 12, 1});
    Frames(30);
    ASSERT_LT(hero().transform().position().z, p.z + 4) << "the wall holds it";
    EXPECT_TRUE(RunUntil([&] { return hero().transform().position().z > p.z + 5; }, 4)) << "put past the wall";
    EXPECT_FALSE(level().HeroDestroyer()->IsDie());
}

// A hero that runs into a gap left by a missing tile hangs on the face of the next tile (its push
// forward holds it up) and never reaches the fall far below: the gap itself ends the run, as a
// fall would; over whole tiles it runs on. An invulnerable soak hero is lifted out instead.
TEST_F(SurvivalTest, AHeroThatDropsIntoAGapDiesThereInsteadOfHangingOnTheNextTile) {
    for (bool gap : {true, false}) {
        SCOPED_TRACE(gap);
        TearDown();
        SetUp();
        StartSurvival(100000);
        Frames(10);
        glm::vec3 p = hero().transform().position();
        // A survival segment just ahead, high over the test road, the right tile of its first row
        // taken away.
        glm::vec3 at{0, p.y - 0.9f + 10, p.z + 2};
        GameObject* seg = Instantiate(Assets::Prefab("prefabs/survival/MeadowA.json"), at, glm::quat(1, 0, 0, 0));
        Frames(1);
        if (gap) seg->transform().Find("Deck/T0R")->gameObject().SetActive(false);
        hero().transform().setPosition({2, p.y + 10.05f, p.z + 3});
        EXPECT_EQ(RunUntil([&] { return level().HeroDestroyer()->IsDie(); }, 1.5f), gap);
        if (!gap) {
            EXPECT_GT(hero().transform().position().y, at.y) << "it runs on over the tiles";
        }
    }
}

TEST_F(SurvivalTest, ContinuesCountOnTheLabelAndASecondOneGreysTheButton) {
    StartSurvival(100000);
    KillHero();
    level().Contiune();
    Frames(1);
    EXPECT_EQ(labels.continues->text, "2/3");
    EXPECT_FALSE(logic->HeroIsDestroy());
    EXPECT_TRUE(continueButton->interactable);
    // The new hero is the one scored and watched.
    KillHero();
    EXPECT_TRUE(logic->HeroIsDestroy());
    level().Contiune();
    Frames(1);
    EXPECT_EQ(labels.continues->text, "3/3");
    EXPECT_FALSE(continueButton->interactable);
    EXPECT_LT(continueImage->color.r, 0.6f);
}

TEST_F(SurvivalTest, MusicPiecesFollowTheirDurationsAndTheLastLoops) {
    Frames(1);
    Mini m = BuildMiniLevel(8, 100000, true);  // not started: only the music plays
    GameObject* go = GameObject::Create("Music");
    go->SetActive(false);
    SurvivalRig rig = MakeSurvivalRig(*go, *m.finish->GetComponent<Level>(), *m.ui->GetComponent<UI>());
    AudioSource* source = rig.music;
    SurvivalLogic* s = rig.logic;
    s->_levelClipsList = {"MusicMeadow", "MusicDesert", "MusicSnow"};
    s->_levelSoundsDurations = {30, 45};
    go->SetActive(true);
    auto clip = [&] { return source->clip() ? source->clip()->name : std::string(); };
    Frames(29 * 60);
    EXPECT_EQ(clip(), "");
    Frames(2 * 60);
    EXPECT_EQ(clip(), "MusicDesert");
    EXPECT_TRUE(source->loop());
    Frames(43 * 60);
    EXPECT_EQ(clip(), "MusicDesert");
    Frames(2 * 60);
    EXPECT_EQ(clip(), "MusicSnow");
    Frames(120 * 60);
    EXPECT_EQ(clip(), "MusicSnow");
    EXPECT_TRUE(source->loop());
}

// Every segment leaves the hero a way past each solid thing on it (a wall stops even an
// invulnerable hero, and cannot be shot away), whichever side tiles the hardest year removes: a
// lane the hero's width fits beside it with room to spare, over a tile no year takes (squeezing
// between a wall and a gap with centimetres either side is no way a player could take).
TEST_F(SurvivalTest, EverySegmentLeavesAWayPastItsWallsWhateverTilesGo) {
    SceneManager::LoadNow(*SceneManager::Find(std::string("Survival")));
    Frames(1);
    auto* gen = GameObject::Find("RoadGenerator")->GetComponent<RoadGenerator>();
    ASSERT_NE(gen, nullptr);
    ASSERT_FALSE(gen->_roadParts.empty());
    constexpr float HERO_HALF = 0.38f;  // the hero's capsule
    constexpr float SPARE = 0.1f;       // room either side: from the wall, and from the tile's edge
    int walls = 0;
    for (auto& templ : gen->_roadParts) {
        GameObject* root = templ.get();
        ASSERT_NE(root, nullptr);
        auto* part = root->GetComponent<RoadPart>();
        ASSERT_NE(part, nullptr) << root->name();
        std::vector<const GameObject*> removable;
        for (auto& r : part->_platformObjects) removable.push_back(r.get());
        const glm::vec3 origin = root->transform().position();
        // The tiles that always stay, as x/z spans.
        std::vector<std::pair<glm::vec3, glm::vec3>> kept;
        std::vector<std::pair<glm::vec3, glm::vec3>> solids;
        std::vector<Transform*> stack{&root->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            for (Transform* c : t->children()) stack.push_back(c);
            GameObject& o = t->gameObject();
            auto* box = o.GetComponent<BoxCollider>();
            if (!box || box->isTrigger()) continue;
            glm::vec3 c = t->position() - origin + box->center(), h = box->size() * t->lossyScale() * 0.5f;
            if (o.CompareTag(Tag::Road)) {
                if (std::find(removable.begin(), removable.end(), &o) == removable.end()) kept.push_back({c - h, c + h});
            } else if (std::abs(c.x) < 3.0f && h.z < 5.0f) {  // not the rails along the edges
                solids.push_back({c - h, c + h});
            }
        }
        for (const auto& [lo, hi] : solids) {
            ++walls;
            bool passage = false;
            for (float x = -2.7f; x <= 2.7f && !passage; x += 0.05f) {
                if (x + HERO_HALF + SPARE > lo.x && x - HERO_HALF - SPARE < hi.x) continue;  // into it
                // Floor under x from a step before the solid to its far side, tile after tile.
                std::vector<std::pair<float, float>> spans;
                for (const auto& [tlo, thi] : kept)
                    if (x > tlo.x + SPARE && x < thi.x - SPARE) spans.push_back({tlo.z, thi.z});
                std::sort(spans.begin(), spans.end());
                float reached = lo.z - 1.0f;
                for (const auto& [z0, z1] : spans)
                    if (z0 <= reached + 0.01f) reached = std::max(reached, z1);
                passage = reached >= hi.z;
            }
            EXPECT_TRUE(passage) << root->name() << ": no way past the solid at x " << lo.x << ".." << hi.x << ", z "
                                 << lo.z << ".." << hi.z;
        }
    }
    EXPECT_GT(walls, 0) << "the templates carry walls";
}

// How the years get harder, template by template: year 0 takes nothing away; every later year
// takes away at least as many side tiles as the one before, never more than there are, and has
// its own entry however long a run lasts (a year past the list would take none away and be
// easier than the first); the hard obstacles are all shown within the first 10 km; every
// template brings a moving hazard and every season a drone, from year 1.
TEST_F(SurvivalTest, EveryYearOfALongRunIsAtLeastAsHardAsTheOneBefore) {
    SceneManager::LoadNow(*SceneManager::Find(std::string("Survival")));
    Frames(1);
    auto* gen = GameObject::Find("RoadGenerator")->GetComponent<RoadGenerator>();
    ASSERT_NE(gen, nullptr);
    ASSERT_EQ(int(gen->_roadParts.size()), gen->_seasonPartsCount * gen->_seasonsCount);
    // A year's road and the hero's pace give the years a run reaches.
    const float yearMetres = float(gen->_seasonsCount) * (50.0f * float(gen->_seasonRoadLenght) + gen->_seasonCangeDistance.z);
    const int yearsIn10Km = int(10000.0f / yearMetres);
    const int yearsIn4Hours = int(15.0f * 4 * 3600 / yearMetres);
    ASSERT_GE(yearsIn10Km, 3);
    auto carries = [](GameObject* g, auto component) {
        std::vector<Transform*> stack{&g->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (component(t->gameObject())) return true;
            for (Transform* c : t->children()) stack.push_back(c);
        }
        return false;
    };
    for (int season = 0; season < gen->_seasonsCount; ++season) {
        bool drone = false;
        for (int k = 0; k < gen->_seasonPartsCount; ++k) {
            GameObject* root = gen->_roadParts[std::size_t(season * gen->_seasonPartsCount + k)].get();
            ASSERT_NE(root, nullptr);
            auto* part = root->GetComponent<RoadPart>();
            ASSERT_NE(part, nullptr) << root->name();
            ASSERT_TRUE(part->_canPeriodicity) << root->name();
            const auto& p = part->_levelsPeriodicity;
            ASSERT_GT(int(p.size()), yearsIn4Hours) << root->name() << ": a year with no entry takes no tile away";
            EXPECT_EQ(p[0], 0) << root->name() << ": the first year keeps every tile";
            for (std::size_t y = 0; y < p.size(); ++y) {
                EXPECT_LE(p[y], int(part->_platformObjects.size())) << root->name() << " year " << y;
                if (y > 0) {
                    EXPECT_GE(p[y], p[y - 1]) << root->name() << " year " << y << " is easier than the one before";
                }
            }
            EXPECT_GT(p.back(), p[1]) << root->name() << ": later years take more away";
            EXPECT_LE(int(part->_hardPlatformObjects.size()), yearsIn10Km) << root->name() << ": all shown within 10 km";
            bool moving = false;
            for (std::size_t i = 0; i < part->_hardPlatformObjects.size(); ++i) {
                GameObject* h = part->_hardPlatformObjects[i].get();
                ASSERT_NE(h, nullptr) << root->name();
                EXPECT_FALSE(h->activeSelf()) << root->name() << "/" << h->name() << " shows before its year";
                moving |= carries(h, [](GameObject& o) { return o.GetComponent<ObjectMover>() || o.GetComponent<Rotator>(); });
                bool isDrone = carries(h, [](GameObject& o) { return o.GetComponent<DroneMover>() != nullptr; });
                // The drone is year 1's new threat: a long run meets no dearer road than an early one.
                if (isDrone) {
                    EXPECT_EQ(i, 0u) << root->name() << ": its drone waits until year " << i + 1;
                }
                drone |= isDrone;
            }
            EXPECT_TRUE(moving) << root->name() << " has no moving hazard";
        }
        EXPECT_TRUE(drone) << "season " << season + 1 << " has no drone";
    }
}

// ---- the real scene -------------------------------------------------------------------------

// From the first year, and from a late one where every segment carries its moving hazards and a
// drone that leaves its segment to chase the hero.
class EndlessRun : public SurvivalFixture, public ::testing::WithParamInterface<int> {};

TEST_P(EndlessRun, KeepsItsLiveObjectsBounded) {
    engine->options().invulnerable = true;
    engine->options().autoplay = true;
    SceneManager::LoadNow(*SceneManager::Find(std::string("Survival")));
    Frames(2);
    auto* gen = GameObject::Find("RoadGenerator")->GetComponent<RoadGenerator>();
    ASSERT_NE(gen, nullptr);
    gen->_yearsCount = GetParam();
    auto drones = [&] {
        return std::count_if(engine->scene().objects().begin(), engine->scene().objects().end(),
                             [](auto& o) { return o->activeInHierarchy() && !o->isDestroying() && o->template GetComponent<DroneMover>(); });
    };
    long dronesMax = 0;
    // Seasons go by fast when the road is placed directly; the hero keeps its pace meanwhile.
    std::vector<std::size_t> counts;
    int lastSeason = gen->SeasonIndex();
    int seasons = 0;
    for (int frame = 0; frame < 60 * 600 && seasons < 5; ++frame) {
        engine->Frame(1.0f / 60.0f);
        if (gen->SeasonIndex() != lastSeason) {
            lastSeason = gen->SeasonIndex();
            ++seasons;
            counts.push_back(engine->scene().objects().size());
        }
        if (frame % 60 == 0) dronesMax = std::max(dronesMax, long(drones()));
    }
    ASSERT_GE(seasons, 5) << "the bot crossed bridges";
    std::size_t early = *std::max_element(counts.begin(), counts.begin() + 2);
    std::size_t late = *std::max_element(counts.begin() + 2, counts.end());
    EXPECT_LT(late, early * 13 / 10) << "objects grow with the run";
    EXPECT_LT(gen->LiveRoads(), 20u);
    EXPECT_LT(gen->LiveTrash(), 90u);
    EXPECT_GT(engine->report()["distance"].get<int>(), 2000);
    EXPECT_EQ(engine->report()["season"], gen->SeasonIndex());
    if (GetParam() >= 6) {
        EXPECT_GT(dronesMax, 0) << "late years bring drones";
    }
    // At most six start between two shifts; the ones let go at the last shift wait to be pruned.
    EXPECT_LE(dronesMax, 13);
    EXPECT_LE(drones(), 13);
}

INSTANTIATE_TEST_SUITE_P(FromYear, EndlessRun, ::testing::Values(0, 6));

}  // namespace
}  // namespace rs::test

namespace rs::test {
namespace {

// Where a season's last segment meets its bridge and the bridge the next season's first segment,
// the road runs on in every lane with no crack to drop through (or for the bot's floor probes to
// take for a gap) and no step to stumble on: laid out as the road generator lays them.
TEST_F(SurvivalTest, ABridgeJoinsTheSeasonsEitherSideWithoutACrackOrAStep) {
    SceneManager::LoadNow(*SceneManager::Find(std::string("Survival")));
    Frames(1);
    auto* gen = GameObject::Find("RoadGenerator")->GetComponent<RoadGenerator>();
    ASSERT_NE(gen, nullptr);
    const int seasons = gen->_seasonsCount, per = gen->_seasonPartsCount;
    const float len = float(RoadGenerator::SEGMENT_LENGTH);
    const glm::vec3 change = gen->_seasonCangeDistance;
    const float away = 200;  // clear of the live road
    for (int k = 0; k < seasons; ++k) {
        SCOPED_TRACE(k);
        GameObject* last = gen->_roadParts[std::size_t(k * per + per - 1)].get();
        GameObject* next = gen->_roadParts[std::size_t(((k + 1) % seasons) * per)].get();
        float z0 = 1000.0f * float(k + 1);
        Instantiate(*last, {away, 0, z0}, glm::quat(1, 0, 0, 0));
        Instantiate(*gen->_bridge, {away, 0, z0 + len}, glm::quat(1, 0, 0, 0));
        Instantiate(*next, {away, change.y, z0 + len + change.z}, glm::quat(1, 0, 0, 0));
        Frames(1);
        for (float x : {-2.0f, 0.0f, 2.0f}) {
            float prev = 0;
            for (float z = z0 + len - 5; z <= z0 + len + change.z + 5; z += 0.1f) {
                float top = std::nanf("");
                for (const RaycastHit& h : Physics::RaycastAll({away + x, prev + 1.2f, z}, {0, -1, 0}, 3.0f, Physics::AllLayers,
                                                               QueryTriggerInteraction::Ignore))
                    if (h.collider->gameObject().CompareTag(Tag::Road)) {
                        top = h.point.y;
                        break;
                    }
                ASSERT_FALSE(std::isnan(top)) << "no road under x " << x << " at " << z - z0 - len << " past the bridge's start";
                EXPECT_LT(std::abs(top - prev), 0.05f) << "a step at x " << x << ", " << z - z0 - len << " past the bridge's start";
                prev = top;
            }
            EXPECT_NEAR(prev, change.y, 0.05f) << "the next season lies lower by the change";
        }
    }
}

// The road drops at every bridge; the shadows must lie on the road the hero runs on, not float
// at the height of the first season, and the next scene starts with level ground again.
TEST_F(SurvivalTest, ShadowsLieOnTheRoadUnderTheHeroAcrossABridge) {
    engine->options().invulnerable = true;
    SceneManager::LoadNow(*SceneManager::Find(std::string("Survival")));
    auto* gen = GameObject::Find("RoadGenerator")->GetComponent<RoadGenerator>();
    ASSERT_NE(gen, nullptr);
    int checked = 0;
    float lowest = 0;
    for (int i = 0; i < 60 * 60 && !(gen->SeasonIndex() == 2 && lowest < gen->_seasonCangeDistance.y + 0.1f); ++i) {
        Frames(1);
        const glm::vec3 p = hero().transform().position();
        RaycastHit h;
        if (!Physics::Raycast(p, {0, -1, 0}, h, 1.5f, Physics::AllLayers, QueryTriggerInteraction::Ignore) ||
            !h.collider->gameObject().CompareTag(Tag::Road))
            continue;  // in the air or over a gap: the plane may lag
        ASSERT_NEAR(Render::ShadowPlane(), h.point.y, 0.01f) << "at z " << p.z << ", season " << gen->SeasonIndex();
        lowest = std::min(lowest, h.point.y);
        ++checked;
    }
    EXPECT_NEAR(lowest, gen->_seasonCangeDistance.y, 0.1f) << "the run reached the second season's road";
    EXPECT_GT(checked, 1000);
    SceneManager::LoadNow(*SceneManager::Find(0));
    Frames(1);
    EXPECT_EQ(Render::ShadowPlane(), 0.f);
}

TEST_F(SurvivalTest, ARestartAfterABeatenBestPassesThroughTheTopScoreSceneBackToSurvival) {
    Serializator::Serialize(DataName::MaxScore, 50);
    SceneManager::LoadNow(*SceneManager::Find(std::string("Survival")));
    Frames(300);  // past 50 m
    KillHero();
    int best = Serializator::DeSerializeData(DataName::MaxScore);
    EXPECT_GT(best, 50) << "stored at the death";
    Frames(90);  // the death board is up
    Input::QueueClick("UI/Death/Restart");
    Frames(2);
    ASSERT_EQ(SceneManager::ActiveName(), "Top Score Scene");
    EXPECT_EQ(GameObject::Find("Canvas/Board/Value")->GetComponent<Text>()->text, std::to_string(best) + "m");
    auto* logic = GameObject::Find("Canvas/Tap")->GetComponent<TopScoreLogic>();
    ASSERT_TRUE(RunUntil([&] { return logic->CanContinue(); }, 4));
    Input::QueueClick("Canvas/Tap");
    Frames(2);
    EXPECT_EQ(SceneManager::ActiveName(), "Survival") << "replay, not the menu";
}

}  // namespace
}  // namespace rs::test

// The endless road: placements, seasons and years, hardness of the segments, scenery on both
// sides, the world shift and how much stays alive as the run goes on.
#include "../level/LevelFixture.h"
#include "SurvivalRig.h"
#include "../../engine/services/AnalyticsLog.h"

#include "engine/core/Scene.h"
#include "engine/services/Analytics.h"
#include "game/data/PlayerData.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/DroneAnimator.h"
#include "game/enemies/DroneDestroyer.h"
#include "game/enemies/DroneMover.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/Trigger.h"
#include "game/survival/SurvivalLogic.h"
#include "game/track/FonChanger.h"
#include "game/track/RoadGenerator.h"
#include "game/track/RoadPart.h"

#include <algorithm>
#include <fstream>

namespace rs::test {
namespace {

// Templates live in a scene that never runs, as prefab assets do.
class RoadFixture : public LevelFixture {
protected:
    // The template scene is made after the level fixture is set up and released before it is torn
    // down, so what the templates hold can still leave the engine's lists.
    void SetUp() override {
        LevelFixture::SetUp();
        store = std::make_unique<Scene>("Templates", false);
    }
    void TearDown() override {
        store.reset();  // its particles and sounds leave their engine's lists
        LevelFixture::TearDown();
    }
    GameObject* Template(const std::string& name) { return GameObject::Create(*store, name); }

    // A survival mini level with a generator of `seasons` seasons of `length` segments, one
    // template per season. Not started: the test may change the generator first.
    RoadGenerator& BuildRoad(int seasons = 4, int length = 10) {
        mini = BuildMiniLevel(8, 100000, true);
        GameObject* go = GameObject::Create("RoadGenerator");
        auto* g = go->AddComponent<RoadGenerator>();
        for (int s = 1; s <= seasons; ++s) g->_roadParts.emplace_back(Template("Season" + std::to_string(s)));
        // Two trees per season: the first half of the list serves even years, the second half odd
        // ones. With two seasons the second half begins at Tree2.
        for (int i = 0; i < 2 * seasons; ++i) g->_trees.emplace_back(Template("Tree" + std::to_string(i)));
        for (int s = 1; s <= seasons; ++s) g->_decorations.emplace_back(Template("Decoration" + std::to_string(s)));
        GameObject* bridge = Template("Bridge");
        GameObject* crossing = GameObject::Create(*store, "Crossing", &bridge->transform());
        // OnTrigger starts a shift for index 1 only, so the bridge's volume has to carry it.
        crossing->AddComponent<Trigger>()->index = 1;
        g->_bridge = bridge;
        GameObject* fon = GameObject::Create("Fon");
        // Off while the changer is put together, so it does not become active before _animation is
        // set.
        fon->SetActive(false);
        auto* changer = fon->AddComponent<FonChanger>();
        changer->_animation = fon->AddComponent<ClipPlayer>();
        fon->SetActive(true);
        g->_changerFon = changer;
        g->_survivalLogic =
            MakeSurvivalRig(*GameObject::Create("Survival"), *mini.finish->GetComponent<Level>(), *mini.ui->GetComponent<UI>())
                .logic;
        g->_seasonPartsCount = 1;
        g->_seasonRoadLenght = length;
        g->_seasonsCount = seasons;
        // Each season change lowers the road by 4 and moves it on by 40, the length of the bridge.
        g->_seasonCangeDistance = {0, -4, 40};
        return *g;
    }
    // Leaves out entries that are gone or already marked for destruction. The pointers are raw, so
    // they hold only until something removes the objects.
    static std::vector<GameObject*> Live(const std::vector<Ref<GameObject>>& list) {
        std::vector<GameObject*> out;
        for (auto& r : list)
            if (GameObject* g = r.get(); g && !g->isDestroying()) out.push_back(g);
        return out;
    }

    // Starts the level, lays the road from 100 to 700 and runs a frame with the hero at 400 and
    // the camera 8.5 behind it.
    void RunOnLongRoad(RoadGenerator& g) {
        // Needs a season length above 12, which the callers get with BuildRoad(4, 1000): without a
        // bridge the segments start at 100, 150 and so on to 650, and the last ends at 700. The
        // hero and the camera are then moved by hand.
        StartMiniLevel(mini);
        Frames(1);
        for (int n = 0; n < 12; ++n) g.PlaceSegment();
        hero().transform().setPosition({0, 1, 400});
        mini.camera->transform().setPosition({0, 6, 391.5f});
        Frames(1);
    }

    // Gives the first season's template `count` drones waiting over its middle.
    void PutDronesInFirstSeason(RoadGenerator& g, int count) {
        // The drones hang under the template, so each copy of the first season brings its own set.
        // At z 25 they are over the middle of a 50 long segment.
        for (int i = 0; i < count; ++i) {
            GameObject* d = GameObject::Create(*store, "Drone" + std::to_string(i), &g._roadParts[0]->transform());
            d->transform().setLocalPosition({0, 7, 25});
            d->AddComponent<Rigidbody>()->setUseGravity(false);
            d->AddComponent<DroneMover>()->_trigger = GameObject::Create(*store, "Zone", &d->transform());
            auto* anim = d->AddComponent<DroneAnimator>();
            anim->_boomParticles = GameObject::Create(*store, "Boom", &d->transform())->AddComponent<ParticleSystem>();
            anim->_sourseExplouseion = GameObject::Create(*store, "BoomSound", &d->transform())->AddComponent<AudioSource>();
            anim->_destroyObj = d;
            d->AddComponent<DroneDestroyer>()->_animator = anim;
        }
    }
    // Wakes a placed drone with the hero at `offset` from it, as the hero entering its zone does.
    DroneMover& Wake(DroneMover& d, glm::vec3 offset) {
        // A positive z offset puts the drone ahead of the hero, a negative one behind. The handler
        // is called directly with the hero's collider, so waking does not depend on the zone's own
        // volume.
        d.transform().setPosition(hero().transform().position() + offset);
        d.OnTrigger(*hero().GetComponent<Collider>(), 0);
        EXPECT_TRUE(d.CanMove());
        return d;
    }

    std::unique_ptr<Scene> store;
    Mini mini;
};

using RoadTest = RoadFixture;

// Four seasons of ten placements make a year. Every tenth placement adds a bridge and then the
// first segment of the next season, so it puts two entries in the road list and the last one
// already has the new season's name.
TEST_F(RoadTest, BridgesEndEachSeasonAndTheFortiethPlacementStartsYearOne) {
    RoadGenerator& g = BuildRoad(4, 10);
    StartMiniLevel(mini);
    Frames(1);
    std::vector<int> bridgesAt;
    for (int n = 1; n <= 40; ++n) {
        std::size_t before = g._trashRoads.size();
        g.PlaceSegment();
        std::size_t added = g._trashRoads.size() - before;
        if (added == 2) bridgesAt.push_back(n);
        EXPECT_EQ(g._trashRoads.back()->name(), "Season" + std::to_string(g.SeasonIndex())) << n;
        EXPECT_EQ(g._trash.size(), std::size_t(5 * n)) << "three trees and two decorations a placement";
    }
    EXPECT_EQ(bridgesAt, (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(g.SeasonIndex(), 1);
    EXPECT_EQ(g.YearsCount(), 1);
    EXPECT_EQ(g.EntersCount(), 0);
    // Every bridge reports its crossing to this generator alone.
    for (GameObject* r : Live(g._trashRoads)) {
        if (r->name().starts_with("Bridge")) { EXPECT_EQ(r->GetComponentInChildren<Trigger>()->triggerables.front().get(), &g); }
    }
    // Four season changes lowered the road four times and moved it on by the bridges.
    EXPECT_FLOAT_EQ(g._yPosition, -16);
    // The position starts at 50 and grows by 50 before each segment, so the first lies at 100.
    // Here it is 50 + 2000 + 160 = 2210.
    EXPECT_FLOAT_EQ(g._zPosition, 50 + 40 * 50 + 4 * 40);
    // The volume moved before the last bridge pushed the road on.
    EXPECT_FLOAT_EQ(g.transform().position().z, g._zPosition - 40 - RoadGenerator::AHEAD);
}

TEST_F(RoadTest, SegmentsLieEndToEndWithTheBridgeBetweenSeasons) {
    RoadGenerator& g = BuildRoad(2, 3);
    StartMiniLevel(mini);
    Frames(1);
    // With three placements to a season, 1 and 2 add a segment each, 3 adds the bridge and a
    // segment, and 4 one more: five pieces. After the bridge, 200 + 40 gives 240 and another 50
    // gives 290.
    for (int n = 0; n < 4; ++n) g.PlaceSegment();
    std::vector<glm::vec3> at;
    for (GameObject* r : Live(g._trashRoads)) at.push_back(r->transform().position());
    // 100, 150, bridge at 200, the next season's first segment where the bridge ends (and lower).
    ASSERT_EQ(at.size(), 5u);
    EXPECT_EQ(at[0], glm::vec3(0, 0, 100));
    EXPECT_EQ(at[1], glm::vec3(0, 0, 150));
    EXPECT_EQ(at[2], glm::vec3(0, 0, 200));
    EXPECT_EQ(at[3], glm::vec3(0, -4, 240));
    EXPECT_EQ(at[4], glm::vec3(0, -4, 290));
}

TEST_F(RoadTest, TreesAndDecorationsAlternateSidesWithinTheirRanges) {
    RoadGenerator& g = BuildRoad();
    StartMiniLevel(mini);
    Frames(1);
    for (int n = 0; n < 30; ++n) {
        g.PlaceSegment();
        auto live = Live(g._trash);
        ASSERT_GE(live.size(), 5u);
        // _zPosition is now the start of the newest segment, and scenery goes 75 to 125 beyond it.
        // After the first placement it is 100, so z runs from 175 up to but not including 225.
        int z0 = int(g._zPosition) + 75;
        for (int i = 0; i < 5; ++i) {
            GameObject* o = live[live.size() - 5 + std::size_t(i)];
            bool tree = i < 3;
            // The side is counted within the group: trees 0, 1, 2 go right, left, right, and i 3
            // and 4 become decorations 0 and 1, right and left.
            int k = tree ? i : i - 3;
            glm::vec3 p = o->transform().position();
            EXPECT_EQ(p.x > 0, k % 2 == 0) << "the first of a group goes right, the second left";
            float b = std::abs(p.x);
            EXPECT_GE(b, 10);
            EXPECT_LT(b, tree ? 40 : 50);
            EXPECT_GE(p.z, float(z0));
            EXPECT_LT(p.z, float(z0 + 50));
            EXPECT_EQ(o->name().rfind(tree ? "Tree" : "Decoration", 0), 0u) << o->name();
        }
    }
}

TEST_F(RoadTest, EvenAndOddYearsUseTheirOwnTrees) {
    RoadGenerator& g = BuildRoad(2, 2);
    StartMiniLevel(mini);
    Frames(1);
    g.PlaceSegment();
    auto trash = Live(g._trash);
    EXPECT_EQ(trash[0]->name(), "Tree0");
    // Placement 2 brings season 2, and placement 4 wraps to season 1 and raises the year, so the
    // fifth placement is the second one of year 1.
    for (int n = 0; n < 4; ++n) g.PlaceSegment();  // season 1 of year 1
    ASSERT_EQ(g.YearsCount(), 1);
    trash = Live(g._trash);
    // The last five entries belong to the newest placement, trees first. The odd year starts two
    // trees further on, one for each season, while the decoration is still the one for season 1.
    EXPECT_EQ(trash[trash.size() - 5]->name(), "Tree2") << "odd years: the second half of the list";
    EXPECT_EQ(trash.back()->name(), "Decoration1");
}

// One year and what its segments must look like. The obstacles shown are the year limited to 4;
// the platforms removed are the periodicity entry for that year: year 1 takes entry 1, which is 2,
// and year 3 is past the three entries.
struct HardRow {
    int year;
    int hardShown;        // of 4
    int platformsRemoved; // of 6, with periodicity {0, 2, 3}: past its end nothing is removed
};
class Hardness : public RoadFixture, public ::testing::WithParamInterface<HardRow> {};

TEST_P(Hardness, EachYearShowsOneMoreObstacleAndRemovesItsPlatforms) {
    const HardRow& row = GetParam();
    // One season of 1000 placements keeps the same template and the same year for the whole test.
    RoadGenerator& g = BuildRoad(1, 1000);
    GameObject* tpl = Template("Hard");
    auto* part = tpl->AddComponent<RoadPart>();
    for (int i = 0; i < 4; ++i) part->_hardPlatformObjects.emplace_back(GameObject::Create(*store, "H" + std::to_string(i), &tpl->transform()));
    for (int i = 0; i < 6; ++i) part->_platformObjects.emplace_back(GameObject::Create(*store, "P" + std::to_string(i), &tpl->transform()));
    for (int i = 0; i < 3; ++i) part->_randomObjects.emplace_back(GameObject::Create(*store, "R" + std::to_string(i), &tpl->transform()));
    part->_levelsPeriodicity = {0, 2, 3};
    part->_canPeriodicity = true;
    g._roadParts = {tpl};
    g._yearsCount = row.year;
    StartMiniLevel(mini);
    Frames(1);
    for (int n = 0; n < 5; ++n) {
        g.PlaceSegment();
        // The copy is counted after a frame, when it has made its choices of platforms, obstacles
        // and alternative.
        Frames(1);
        GameObject* seg = g._trashRoads.back().get();
        auto* copy = seg->GetComponent<RoadPart>();
        ASSERT_TRUE(copy->IsCopy);
        auto count = [](const std::vector<Ref<GameObject>>& l) {
            return int(std::count_if(l.begin(), l.end(), [](auto& r) { return r->activeSelf(); }));
        };
        EXPECT_EQ(count(copy->_hardPlatformObjects), row.hardShown);
        for (int i = 0; i < row.hardShown; ++i) EXPECT_TRUE(copy->_hardPlatformObjects[std::size_t(i)]->activeSelf()) << "the first ones";
        EXPECT_EQ(6 - count(copy->_platformObjects), row.platformsRemoved);
        EXPECT_EQ(count(copy->_randomObjects), 1) << "exactly one alternative";
    }
}

INSTANTIATE_TEST_SUITE_P(Years, Hardness,
                         ::testing::Values(HardRow{0, 0, 0}, HardRow{1, 1, 2}, HardRow{2, 2, 3}, HardRow{3, 3, 0},
                                           HardRow{7, 4, 0}),
                         [](const auto& info) { return "Year" + std::to_string(info.param.year); });

// Year 1 would pick the second entry and remove 3 platforms. One removed shows that neither call
// took effect and the first entry was used.
TEST_F(RoadTest, ASegmentWithoutPeriodicityAlwaysRemovesTheFirstEntry) {
    Frames(1);
    GameObject* go = GameObject::Create("Seg");
    go->SetActive(false);
    auto* part = go->AddComponent<RoadPart>();
    for (int i = 0; i < 4; ++i) part->_platformObjects.emplace_back(GameObject::Create("P", &go->transform()));
    part->_levelsPeriodicity = {1, 3};
    part->SetPeriodicity(1);  // refused: the segment does not follow the year
    part->SetPeriodicity(-1);
    go->SetActive(true);
    Frames(1);
    int off = int(std::count_if(part->_platformObjects.begin(), part->_platformObjects.end(), [](auto& r) { return !r->activeSelf(); }));
    EXPECT_EQ(off, 1);
}

TEST_F(RoadTest, ACopyKeepsTheChildrenItsOriginalChose) {
    Frames(1);
    GameObject* go = GameObject::Create("Seg");
    auto* part = go->AddComponent<RoadPart>();
    for (int i = 0; i < 3; ++i) part->_randomObjects.emplace_back(GameObject::Create("R", &go->transform()));
    part->_hardPlatformObjects.emplace_back(GameObject::Create("H", &go->transform()));
    Frames(1);
    // A copy that chose again would hide this obstacle, since a part in year 0 shows none; finding
    // it still on shows that the copy kept its state.
    go->transform().Find("H")->gameObject().SetActive(true);  // as a later change would
    GameObject* copy = Instantiate(*go, {0, 0, 50}, glm::quat(1, 0, 0, 0));
    Frames(1);
    EXPECT_TRUE(copy->transform().Find("H")->gameObject().activeSelf());
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(copy->transform().children()[i]->gameObject().activeSelf(), go->transform().children()[i]->gameObject().activeSelf());
}

TEST_F(RoadTest, ShiftMovesHeroCameraAndGeneratorBackByTheHerosZAndKeepsTheScore) {
    RoadGenerator& g = BuildRoad(4, 10);
    SurvivalLogic* logic = g._survivalLogic.get();
    StartMiniLevel(mini);
    Frames(1);
    for (int n = 0; n < 6; ++n) g.PlaceSegment();
    Frames(60);
    GameObject& h = hero();
    GameObject& cam = *mini.camera;
    // The shift moves the world back by the hero's z. It must be above 10 here, so that a missing
    // shift cannot hide in the tolerances below.
    float D = h.transform().position().z;
    ASSERT_GT(D, 10);
    std::vector<float> roadsZ;
    auto roads = Live(g._trashRoads);
    for (GameObject* r : roads) roadsZ.push_back(r->transform().position().z);
    // StartShift only asks for the move; it is carried out in the next frame, which is why a
    // segment placed after this call still goes along.
    g.StartShift();
    // Placed while the shift is running: it must go with the rest.
    g.PlaceSegment();
    GameObject* late = g._trashRoads.back().get();
    float lateZ = late->transform().position().z;
    glm::vec3 heroBefore = h.transform().position(), camBefore = cam.transform().position();
    glm::vec3 genBefore = g.transform().position();
    float zBefore = g._zPosition;
    int scoreBefore = logic->ScoreNow();
    engine->Frame(1.0f / 60.0f);
    // One frame: the hero's own run plus the shift.
    glm::vec3 heroAfter = h.transform().position();
    // Positions are single floats some hundreds of units out: a thousandth is their precision.
    const float run = 0.5f;  // the hero's own run in that frame
    EXPECT_NEAR(heroBefore.z - heroAfter.z, D, run);
    EXPECT_NEAR(genBefore.z - g.transform().position().z, D, 1e-3);
    EXPECT_NEAR(zBefore - g._zPosition, D, 1e-3);
    EXPECT_NEAR(camBefore.z - cam.transform().position().z, D, run);
    // What is taken off the hero's z is added to DeltaRelocation, so the score can go on. It may
    // differ by 1 because the hero also runs in this frame.
    EXPECT_NEAR(logic->DeltaRelocation(), SurvivalLogic::START_RELOCATION + D, 1e-3);
    EXPECT_NEAR(logic->ScoreNow(), scoreBefore, 1) << "the score goes on from where it was";
    // The list holds raw pointers, so this needs the shift to prune none of these six segments,
    // which begin at 100, ahead of a hero who has run for about a second.
    for (std::size_t i = 0; i < roads.size(); ++i) EXPECT_NEAR(roads[i]->transform().position().z, roadsZ[i] - D, 1e-3);
    EXPECT_NEAR(late->transform().position().z, lateZ - D, 1e-3);
    // The hero's distance to the camera and to the road ahead is what it was: no visible jump.
    EXPECT_NEAR(heroAfter.z - cam.transform().position().z, heroBefore.z - camBefore.z, 0.05f);
}

TEST_F(RoadTest, ASecondCrossingWithinTwoSecondsDoesNothing) {
    RoadGenerator& g = BuildRoad();
    StartMiniLevel(mini);
    Frames(60);
    GameObject* pad = GameObject::Create("Pad");
    Collider* heroCollider = hero().GetComponent<Collider>();
    g.OnTrigger(*heroCollider, 1);
    EXPECT_TRUE(g.ShiftInProgress());
    // Two frames let the shift happen before z is read. The hero is then near 0, so another shift
    // would put him back near there instead of half a second further on.
    Frames(2);
    float z = hero().transform().position().z;
    Frames(30);
    g.OnTrigger(*heroCollider, 1);  // within 2 s
    Frames(2);
    EXPECT_GT(hero().transform().position().z, z) << "no second shift: the hero only ran on";
    // Each refused call below is made with the 2 s lock already off, so it is the collider or the
    // index that refuses it.
    RunUntil([&] { return !g.ShiftInProgress(); }, 3);
    g.OnTrigger(*pad->AddComponent<BoxCollider>(), 1);
    EXPECT_FALSE(g.ShiftInProgress()) << "only the player crosses";
    g.OnTrigger(*heroCollider, 0);
    EXPECT_FALSE(g.ShiftInProgress()) << "only the crossing volume (index 1) shifts";
    g.OnTrigger(*heroCollider, 1);
    EXPECT_TRUE(g.ShiftInProgress()) << "after 2 s a crossing shifts again";
}

TEST_F(RoadTest, PruningRemovesOnlyWhatIsBehindTheCamera) {
    RoadGenerator& g = BuildRoad(4, 1000);
    RunOnLongRoad(g);
    float camZ = mini.camera->transform().position().z;
    g.StartShift();
    Frames(2);
    // After the shift everything is D back; what is left reaches from behind the camera on.
    float D = 400;
    // Adding D turns z back into the place before the shift, and 50 more gives the far end. The
    // limit is about 391.5 - 10 = 381.5: a piece from 300 ends at 350 and must be gone, one from
    // 350 ends at 400 and may stay.
    for (GameObject* r : Live(g._trashRoads)) EXPECT_GT(r->transform().position().z + D + 50, camZ - 10);
    for (GameObject* t : Live(g._trash)) EXPECT_GT(t->transform().position().z + D, camZ - 10);
    EXPECT_LT(g.LiveRoads(), 12u);
    EXPECT_LT(g.LiveRoads() * 50, 400u) << "the road ahead is kept whole";
}

// A piece whose far end is well behind the camera can neither be seen nor reach the hero: at the
// next placement it rests (its colliders leave the physics world) and waits for the shift's pruning.
TEST_F(RoadTest, RoadPiecesFarBehindTheCameraRestUntilPruned) {
    RoadGenerator& g = BuildRoad(4, 1000);
    // Added to the template before the road is laid, so each copy gets a collider covering its 50
    // units, which the rays below can find.
    GameObject* tile = GameObject::Create(*store, "Tile", &g._roadParts[0]->transform());
    tile->AddComponent<BoxCollider>()->setSize({4, 1, 50});
    tile->transform().setLocalPosition({0, 0.5f, 25});  // over the mini level's own ground
    RunOnLongRoad(g);
    const float rest = 391.5f - RoadGenerator::BEHIND_CAMERA_REST;
    for (GameObject* r : Live(g._trashRoads)) EXPECT_TRUE(r->activeSelf()) << "nothing rests before the next placement";
    g.PlaceSegment();
    Frames(1);
    int resting = 0;
    for (GameObject* r : Live(g._trashRoads)) {
        const float z = r->transform().position().z;
        // The far end decides, not the start. The piece at 250 ends at 300 and rests; the one at
        // 300 ends at 350 and stays.
        const bool far = z + RoadGenerator::SEGMENT_LENGTH < rest;
        EXPECT_EQ(r->activeSelf(), !far) << "piece at " << z;
        resting += far;
        // The ray falls from y 5 to -5 through the middle of the piece. It may also hit the mini
        // level's ground, so all hits are searched for a collider whose parent is this piece.
        const auto hits = Physics::RaycastAll({0, 5, z + 25}, {0, -1, 0}, 10);
        bool onPiece = std::any_of(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider->transform().parent() == &r->transform(); });
        EXPECT_EQ(onPiece, !far) << "piece at " << z;
    }
    EXPECT_EQ(resting, 4) << "the pieces at 100 to 250";
    // They still go back with the shift and are pruned with what else is behind the camera.
    g.StartShift();
    Frames(2);
    for (GameObject* r : Live(g._trashRoads)) EXPECT_TRUE(r->activeSelf());
}

TEST_F(RoadTest, AtAShiftAWokenDroneBehindTheHeroGoesAndOneAheadMovesWithTheWorld) {
    RoadGenerator& g = BuildRoad(4, 1000);
    PutDronesInFirstSeason(g, 3);
    StartMiniLevel(mini);
    Frames(1);
    for (int n = 0; n < 2; ++n) g.PlaceSegment();  // six drones: as many as may start before a shift
    Frames(60);
    ASSERT_EQ(g.LiveDrones(), 6u);
    auto drones = g._trashRoads.front()->GetComponentsInChildren<DroneMover>(true);
    ASSERT_EQ(drones.size(), 3u);
    int deaths = 0;
    for (DroneMover* d : drones) d->gameObject().GetComponent<DroneDestroyer>()->ActionDie += [&] { ++deaths; };
    const int kills = PlayerData::GetPlayerData().KillsCount();
    // Refs turn null when their object is destroyed, so the removed drone can still be asked about
    // afterwards. One drone is 6 behind the hero, the other 12 ahead; the third is not woken.
    Ref<DroneMover> behind = &Wake(*drones[0], {0, 6, -6});
    Ref<DroneMover> ahead = &Wake(*drones[1], {1, 6, 12});
    DroneMover* waiting = drones[2];
    Frames(5);
    float waitingZ = waiting->transform().position().z;
    float D = hero().transform().position().z;
    glm::vec3 heroBefore = hero().transform().position(), aheadBefore = ahead->transform().position();
    g.StartShift();
    // A single frame, so that a drone's own movement adds little to the D of the shift.
    engine->Frame(1.0f / 60.0f);
    glm::vec3 heroAfter = hero().transform().position(), aheadAfter = ahead->transform().position();
    EXPECT_EQ(behind.get(), nullptr) << "a chasing drone behind the hero is gone";
    ASSERT_NE(ahead.get(), nullptr);
    EXPECT_TRUE(ahead->CanMove()) << "its segment is still there: it chases on";
    EXPECT_NEAR(aheadBefore.z - aheadAfter.z, D, 0.5f) << "moved with the world (plus the frame's run)";
    EXPECT_NEAR(aheadAfter.z - heroAfter.z, aheadBefore.z - heroBefore.z, 1e-3f) << "no jump against the hero";
    EXPECT_NEAR(aheadAfter.x, aheadBefore.x, 0.1f);
    EXPECT_NEAR(waiting->transform().position().z, waitingZ - D, 1e-3f) << "a waiting drone moves with its segment";
    EXPECT_EQ(g.LiveDrones(), 5u);
    EXPECT_EQ(deaths, 0) << "removed, not killed";
    EXPECT_EQ(PlayerData::GetPlayerData().KillsCount(), kills);
}

TEST_F(RoadTest, AChasingDroneWhoseSegmentWasPrunedStopsAndGoesOnceTheCameraHasPassedIt) {
    RoadGenerator& g = BuildRoad(4, 1000);
    PutDronesInFirstSeason(g, 1);
    StartMiniLevel(mini);
    Frames(1);
    for (int n = 0; n < 12; ++n) g.PlaceSegment();  // road from 100 to 700
    Frames(1);
    Ref<GameObject> first = g._trashRoads.front().get();
    Ref<DroneMover> drone = first->GetComponentInChildren<DroneMover>(true);
    ASSERT_NE(drone.get(), nullptr);
    int deaths = 0;
    drone->gameObject().GetComponent<DroneDestroyer>()->ActionDie += [&] { ++deaths; };
    // The first segment, from 100 to 150, is now far behind the camera and will be pruned, while
    // its drone is woken 10 ahead of the hero.
    hero().transform().setPosition({0, 1, 400});
    mini.camera->transform().setPosition({0, 6, 391.5f});
    Frames(1);
    Wake(*drone, {0, 6, 10});
    g.StartShift();  // the first segment is far behind: pruned
    Frames(2);
    EXPECT_EQ(first.get(), nullptr);
    ASSERT_NE(drone.get(), nullptr) << "ahead of the hero it stays";
    EXPECT_FALSE(drone->CanMove());
    EXPECT_TRUE(drone->Released());
    float z = drone->transform().position().z;
    ASSERT_TRUE(RunUntil([&] { return hero().transform().position().z > z + 1; }, 3)) << "the hero passes it";
    ASSERT_NE(drone.get(), nullptr) << "still in view";
    EXPECT_NEAR(drone->transform().position().z, z, 1e-3f) << "it no longer chases";
    // A released drone must not start again, even when the hero's collider enters its zone.
    drone->OnTrigger(*hero().GetComponent<Collider>(), 0);
    EXPECT_FALSE(drone->CanMove()) << "released for good";
    // Being passed by the hero is not enough to remove the drone; it goes when the camera, which
    // follows behind him, has passed it too.
    ASSERT_TRUE(RunUntil([&] { return drone.get() == nullptr; }, 3)) << "out of sight behind the camera, it goes";
    EXPECT_LT(z, mini.camera->transform().position().z);
    EXPECT_EQ(deaths, 0) << "removed, not killed";
}

TEST_F(RoadTest, DeathSendsSeasonAndYearEventsForEveryHero) {
    RoadGenerator& g = BuildRoad(4, 2);
    Analytics::SetAnalyticsCollectionEnabled(true);
    StartMiniLevel(mini);
    Frames(1);
    // Placement 1 is season 1, placement 2 brings the bridge and season 2, and placement 3 stays
    // in it.
    for (int n = 0; n < 3; ++n) g.PlaceSegment();  // season 2
    KillHero();
    auto events = AnalyticsEvents();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "Season_2");
    EXPECT_EQ(events.back(), "Year_0");
    // After a continue the new hero's death is logged too.
    level().Contiune();
    Frames(1);
    KillHero();
    events = AnalyticsEvents();
    EXPECT_EQ(events.back(), "Year_0");
    // One Season_2 for each death: the road was not extended in between, so the season is the same
    // both times.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Season_2"), 2);
}

}  // namespace
}  // namespace rs::test

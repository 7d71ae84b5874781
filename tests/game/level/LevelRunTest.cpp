// Level controller paths, run as real headless frames.
#include "LevelFixture.h"

#include "game/level/Autoplay.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/HeroMover.h"
#include "game/level/ManagerAnimation.h"
#include "game/level/Shield.h"
#include "game/level/Target.h"
#include "engine/audio/AudioClips.h"

#include "engine/core/Log.h"
#include "game/survival/TopScoreLogic.h"

#include <cctype>
#include <fstream>

namespace rs::test {
namespace {

// Drives the level controller through real 1/60 s frames and checks what it leaves in the hero,
// the interface, the saved data, the sounds and the engine report. The usual path is to set saved
// data or settings, build a small level, add pickups or targets, call StartMiniLevel and step
// frames until a condition holds. Player choices go in as queued clicks, which take effect only in
// later frames. Saved data, adverts and audio are reached through static calls, so a test that
// loops over rows runs TearDown and SetUp by hand to give each row a fresh game.
class LevelRunTest : public LevelFixture {
protected:
    // A short level 1 played to its result window, then Next pressed: the advert before level 2.
    ::testing::AssertionResult FinishLevelOneAndPressNext() {
        Mini m = BuildMiniLevel(1, 20);
        StartMiniLevel(m);
        if (!RunUntil([&] { return level().FinishRecord() != nullptr; }, 3))
            return ::testing::AssertionFailure() << "the level did not finish in 3 s";
        Input::QueueClick("UI/Result/Next");
        Frames(2);
        return ::testing::AssertionSuccess();
    }
};

int SavedCurrentLevel() { return Serializator::DeSerializeData(DataName::CurrentLevel); }

// Null when the level has no record or only an empty one. The pointer leads into the list that
// LevelsData() gives, so use it before anything changes that list.
const LevelData* StoredRecord(int index) {
    for (auto& r : Serializator::LevelsData())
        if (r.LevelIndex() == index && !r.NoData()) return &r;
    return nullptr;
}

TEST_F(LevelRunTest, StoryLevelOneStartsRunningWithTheSelectedHero) {
    // Chosen before the load, because the hero is created while the level starts.
    Level::SetHeroIndex(2);
    LoadLevel(1);
    Frames(120);
    ASSERT_NE(level().Hero(), nullptr);
    EXPECT_EQ(level().HeroDestroyer()->GetCountLifes(), HeroData::InitialRoster(true)[2].LifesCount());
    auto* a = hero().transform().Find("Model")->gameObject().GetComponent<Animator>();
    EXPECT_EQ(a->GetInteger("MainLayer"), int(AnimationType::Run)) << "running once it touched the road";
    // 120 frames are 2 s, and 2 s at 15 units a second give 30. The tolerance of 1.5 units is a
    // tenth of a second, which leaves room for the moments before the hero touches the road.
    EXPECT_NEAR(hero().transform().position().z, 30, 1.5);  // 15 units a second
    EXPECT_FLOAT_EQ(a->GetFloat("SpeedShoot"), HeroData::InitialRoster(true)[2].RateCount());
    EXPECT_EQ(GameObject::Find("StartHero"), nullptr) << "the start marker is removed";
}

// A run started straight at a scene (no menu passed) plays the hero selected in the saved
// roster, in a story level as in survival, and so does the top-score scene that follows; a
// selection beyond the level's heroes plays hero 0 and says so.
struct SavedHeroRow {
    std::string scene;  // a build index or a scene name
    int selected;       // -1: none marked
    int rosterSize;
    int plays;
    bool warns;
};

class SavedHero : public LevelFixture, public ::testing::WithParamInterface<SavedHeroRow> {};

TEST_P(SavedHero, AStraightStartPlaysTheHeroSelectedInTheSavedRoster) {
    const SavedHeroRow& row = GetParam();
    // Each hero prefab wears its own head piece, listed here by hero index, so the piece found
    // under the head tells which hero was really built.
    const char* pieces[] = {"Cap", "Helmet", "Crest", "Hat"};
    std::vector<HeroData> roster = HeroData::InitialRoster(true);
    while (int(roster.size()) < row.rosterSize) roster.push_back(roster.back());
    // Sets the flag on every entry, so at most one is selected whatever the initial roster had
    // marked; with -1 no index matches and none is.
    for (int i = 0; i < row.rosterSize; ++i) roster[std::size_t(i)].IsSelect = i == row.selected;
    Serializator::Serialize(roster);
    Log::StartCapture();
    // A leading digit means a build index, anything else a scene name: "1" goes through
    // LoadLevel(1), "Survival" through the lookup by name. The cast is there because isdigit is
    // undefined for negative char values.
    if (std::isdigit(static_cast<unsigned char>(row.scene[0])))
        LoadLevel(std::stoi(row.scene));
    else
        SceneManager::LoadNow(*SceneManager::Find(row.scene));
    Frames(2);
    bool warned = false;
    for (const std::string& line : Log::Captured()) warned = warned || line.find("using hero 0") != std::string::npos;
    Log::StopCapture();
    EXPECT_EQ(warned, row.warns);
    ASSERT_NE(level().Hero(), nullptr);
    // Checks all four pieces, so the expected one must be present and the other three absent.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(hero().transform().Find(std::string("Model/Body/Head/") + pieces[i]) != nullptr, i == row.plays)
            << pieces[i];
    EXPECT_EQ(level().HeroDestroyer()->GetCountLifes(), roster[std::size_t(row.plays)].LifesCount())
        << "the abilities are that hero's too";
    // Rows with a selection out of range end here; the top-score scene is checked only for a
    // selection the level could play.
    if (row.warns) return;
    TopScoreLogic::TopScoreValue = 1200;
    SceneManager::LoadNow(*SceneManager::Find(std::string("Top Score Scene")));
    Frames(2);
    GameObject* standing = GameObject::Find("Hero");
    ASSERT_NE(standing, nullptr);
    EXPECT_NE(standing->transform().Find(std::string("Model/Body/Head/") + pieces[row.plays]), nullptr)
        << "the top-score scene shows the same hero";
}

// With five heroes in the roster and index 4 selected, the level has no such hero, so it plays
// hero 0 and warns. With -1 nothing is selected, and hero 0 is played without a warning.
INSTANTIATE_TEST_SUITE_P(Rows, SavedHero,
                         ::testing::Values(SavedHeroRow{"1", 2, 4, 2, false}, SavedHeroRow{"Survival", 3, 4, 3, false},
                                           SavedHeroRow{"Survival", 1, 4, 1, false}, SavedHeroRow{"1", -1, 4, 0, false},
                                           SavedHeroRow{"1", 4, 5, 0, true}, SavedHeroRow{"Survival", 4, 5, 0, true}));

struct StarRow {
    int kill;        // of two counted targets
    int damage;      // lives taken before the finish (hero 0 has 3)
    int stars;
};

class StarRule : public LevelFixture, public ::testing::WithParamInterface<StarRow> {};

TEST_P(StarRule, FinishStoresTheRecordAndShowsTheResult) {
    const StarRow& row = GetParam();
    Mini m = BuildMiniLevel(2, 30);
    // The road is 6 wide, so it ends at x = 3 on either side and targets at x = 5 and -5 stand
    // beside it. At z = 80 they are also beyond the finish at 30.
    Target* t1 = Put("Target", {-5, 0, 80})->GetComponent<Target>();  // off the road: counted, never in the way
    Target* t2 = Put("Target", {5, 0, 80})->GetComponent<Target>();
    StartMiniLevel(m);
    // Lets the level start and count its targets before any is killed; the count of 2 must be the
    // total, not what is left.
    Frames(10);
    EXPECT_EQ(level().CountAllEnemies(), 2);
    Target* targets[] = {t1, t2};
    for (int i = 0; i < row.kill; ++i) targets[i]->TakeDamage(10);
    // Each shot is a new object handed straight to the trigger handler, so the number of lives
    // lost does not depend on bullets flying or hitting. Two shots leave hero 0 with 3 - 2 = 1
    // life.
    for (int i = 0; i < row.damage; ++i) {
        GameObject* shot = GameObject::Create("Shot");
        shot->setTag("EnemyBullet");
        Collider* c = shot->AddComponent<BoxCollider>();
        level().HeroDestroyer()->OnTriggerEnter(*c);
        Destroy(shot);
    }
    ASSERT_TRUE(RunUntil([&] { return level().FinishRecord() != nullptr; }, 5));
    const LevelData* stored = StoredRecord(2);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->CountStar(), row.stars);
    EXPECT_EQ(stored->_countKills, row.kill);
    EXPECT_EQ(stored->_importantCountKills, 2);
    EXPECT_EQ(stored->_remaningLifes, 3 - row.damage);
    EXPECT_EQ(stored->_importantRemainingLifes, 3);
    EXPECT_FALSE(level().Hero()->activeSelf()) << "the hero is gone into the black hole";
    EXPECT_EQ(m.ui->GetComponent<UI>()->OpenWindow(), "result");
    // The report is read one frame after the record appears, so that it has been brought up to
    // date.
    Frames(1);
    EXPECT_EQ(engine->report()["result"], "finished");
    EXPECT_EQ(engine->report()["stars"], row.stars);
    EXPECT_EQ(engine->report()["kills"], row.kill);
}

// Three stars need both targets killed and no life lost. Missing a kill costs one star and losing
// lives costs one, so no kills with two lives lost still gives 1.
INSTANTIATE_TEST_SUITE_P(Table, StarRule,
                         ::testing::Values(StarRow{2, 0, 3}, StarRow{1, 0, 2}, StarRow{2, 1, 2}, StarRow{0, 2, 1}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // names such as Kills2Damage0.
                             return "Kills" + std::to_string(info.param.kill) + "Damage" +
                                    std::to_string(info.param.damage);
                         });

// With no sound device nothing needs samples: the sources know their clips' lengths, and
// synthesis (most of a level's first load) never runs.
TEST_F(LevelRunTest, SilentAudioSynthesizesNoClip) {
    // Clips rendered by an earlier test in the same process would make the check below fail, so
    // the cache starts empty.
    AudioClips::Clear();
    LoadLevel(6);
    Frames(120);
    EXPECT_GT(Audio::Silent()->playCount(), 0u) << "the level plays sounds";
    for (const auto& n : AudioClips::Names()) {
        // Loading a clip must give its length without producing samples, so this loop does not
        // itself cause the rendering it checks for.
        AudioClipPtr c = AudioClips::Load(n);
        EXPECT_FALSE(c->rendered()) << n;
        EXPECT_GT(c->length(), 0.f) << n;
    }
    AudioClips::Clear();
}

TEST_F(LevelRunTest, ZeroLivesKillTheHeroOnceAndTheDeathBoardOpens) {
    // With the finish 500 units away, over half a minute of running, the level cannot end by
    // itself during the test.
    Mini m = BuildMiniLevel(2, 500);
    StartMiniLevel(m);
    Frames(30);
    HeroDestroyer* d = level().HeroDestroyer();
    int deaths = 0, damageCalls = 0;
    d->DieAction += [&] { ++deaths; };
    d->GetDamageAction += [&](int) { ++damageCalls; };
    GameObject* pit = GameObject::Create("Pit");
    pit->setTag("Dead");
    Collider* c = pit->AddComponent<BoxCollider>();
    d->OnTriggerEnter(*c);
    d->OnTriggerEnter(*c);  // a second contact after death
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(damageCalls, 1) << "damage after death lowers the count silently";
    EXPECT_EQ(d->GetCountLifes(), 3 - 100);
    EXPECT_EQ(hero().tag(), "Bullet") << "the dead hero no longer triggers what waits for the player";
    Frames(2);
    EXPECT_EQ(m.ui->GetComponent<UI>()->OpenWindow(), "death");
    EXPECT_EQ(engine->report()["result"], "died");
    auto* rb = hero().GetComponent<Rigidbody>();
    // Stops the body first, so that any forward speed seen 30 frames later must have been added
    // after death. A running hero would be back near 15.
    rb->setVelocity({0, 0, 0});
    Frames(30);
    EXPECT_LT(rb->velocity().z, 0.5f) << "a dead hero is not driven forward any more";
}

TEST_F(LevelRunTest, ContinueRebuildsTheHeroBehindTheDeathPlaceWithOneLifeAndATwoSecondShield) {
    Mini m = BuildMiniLevel(2, 500);
    StartMiniLevel(m);
    Frames(60);
    GameObject* first = level().Hero();
    int continues = 0;
    level().ContiuneAction += [&] { ++continues; };
    KillHero();
    // Copied before Continue, because the first hero is replaced. After that its pointer is only
    // compared, never followed.
    glm::vec3 died = first->transform().position();
    Frames(2);
    // The player presses Continue on the death board; the advert plays and closes.
    Input::QueueClick("UI/Death/Continue");
    ASSERT_TRUE(RunUntil([&] { return level().Hero() != first; }, 5));
    GameObject& h = hero();
    // The new hero appears 6 above and 35 behind the place of death, and the camera 10 units
    // further back. This is checked as soon as the hero changes, before it has run on.
    EXPECT_NEAR(glm::distance(h.transform().position(), died + glm::vec3(0, 6, -35)), 0, 0.01);
    EXPECT_NEAR(glm::distance(m.camera->transform().position(), died + glm::vec3(0, 6, -45)), 0, 0.01);
    EXPECT_EQ(level().HeroDestroyer()->GetCountLifes(), 1);
    Shield* s = h.GetComponent<Shield>();
    EXPECT_TRUE(s->ShieldIsActive());
    EXPECT_TRUE(level().HeroDestroyer()->IsIgnoreDamage());
    EXPECT_EQ(continues, 1);
    EXPECT_EQ(PlayerData::GetPlayerData().ContinueCount(), 1);
    Frames(2);
    EXPECT_EQ(s->ShieldTimeActive(), 4) << "the started shield takes the hero's own duration for later pickups";
    // With the 2 frames above this is about 110 frames, or 1.83 s, so the shield must still hold.
    // The next 18 frames bring it to about 2.13 s, past the two seconds.
    Frames(int(1.8f * 60));
    EXPECT_TRUE(level().HeroDestroyer()->IsIgnoreDamage());
    Frames(int(0.3f * 60));
    EXPECT_FALSE(level().HeroDestroyer()->IsIgnoreDamage()) << "the free shield lasts two seconds";
    EXPECT_TRUE(s->Shrinking());
    EXPECT_EQ(m.ui->GetComponent<UI>()->OpenWindow(), "");
    EXPECT_FALSE(m.ui->GetComponent<UI>()->ContinueOffered()) << "one continue per scene";
}

// ShieldRequest gives 1 when there is no electro crystal to pay with, -1 when it starts the shield
// and 0 when one is already running. Only the -1 case spends a crystal and counts as a use, so
// from 2 crystals one remains after both later calls.
TEST_F(LevelRunTest, ShieldRequestAnswersAndSpendsOneElectroCrystal) {
    Mini m = BuildMiniLevel(2, 500);
    StartMiniLevel(m);
    Frames(5);
    PlayerData& p = PlayerData::GetPlayerData();
    p.SpendElectroCrystals(p.CountElectroCrystals());
    EXPECT_EQ(level().ShieldRequest(), 1) << "no electro crystal";
    p.AddElectroCrystal(2);
    EXPECT_EQ(level().ShieldRequest(), -1);
    EXPECT_EQ(p.CountElectroCrystals(), 1);
    EXPECT_EQ(level().ShieldRequest(), 0) << "already on";
    EXPECT_EQ(p.CountElectroCrystals(), 1);
    EXPECT_EQ(p.ShieldUseCount(), 1);
}

TEST_F(LevelRunTest, ElectroCrystalsAreTakenBackOnRestartAndExitButOrdinaryOnesStay) {
    struct Row {
        const char* how;
        bool finished;
        bool survival;
        int electroLeft;  // of 5 at the start plus 2 picked up
    };
    // A restart takes the two picked-up electro crystals back in every case, leaving 5. An exit
    // does so only from an unfinished story run; after a finish, or in survival, the player keeps
    // all 7.
    for (Row row : {Row{"restart", false, false, 5}, Row{"exit", false, false, 5}, Row{"exit", true, false, 7},
                    Row{"restart", true, false, 5}, Row{"exit", false, true, 7}, Row{"restart", false, true, 5}}) {
        SCOPED_TRACE(std::string(row.how) + (row.finished ? " finished" : "") + (row.survival ? " survival" : ""));
        TearDown();
        SetUp();
        PlayerData& p = PlayerData::GetPlayerData();
        p.SpendElectroCrystals(p.CountElectroCrystals());
        p.AddElectroCrystal(5);
        int usual = p.CountUsualCrystals();
        Mini m = BuildMiniLevel(1, 30, row.survival);
        // All three lie on the hero's line, with the ordinary crystal last. Once that one is
        // caught, both electro crystals have been passed already.
        Put("ElectroCrystal", {0, 1, 8});
        Put("ElectroCrystal", {0, 1, 12});
        Put("Crystal", {0, 1, 16});
        StartMiniLevel(m);
        ASSERT_TRUE(RunUntil([&] { return level().CatchedCrystals() == 1; }, 3));
        // Mind the names: CatchedCrystals() counts the one ordinary crystal, while
        // CatchedUsualCrystals() gives 2, the number of electro crystals picked up.
        EXPECT_EQ(level().CatchedUsualCrystals(), 2);
        EXPECT_EQ(p.CountElectroCrystals(), 7);
        if (row.finished) {
            ASSERT_TRUE(RunUntil([&] { return level().FinishRecord() != nullptr; }, 3));
        }
        if (std::string(row.how) == "restart") Input::QueueClick(row.finished ? "UI/Result/Restart" : "UI/Pause/Restart");
        else Input::QueueClick(row.finished ? "UI/Result/Menu" : "UI/Pause/Exit");
        // Opens the pause window directly instead of pausing. The click above is only queued, so
        // the button is active by the time the next frames handle it.
        if (!row.finished) m.ui->transform().Find("Pause")->gameObject().SetActive(true);
        Frames(3);
        EXPECT_EQ(PlayerData::GetPlayerData().CountElectroCrystals(), row.electroLeft);
        EXPECT_EQ(PlayerData::GetPlayerData().CountUsualCrystals(), usual + 1) << "ordinary crystals stay";
    }
}

// Starting a level moves the saved current level only if it is a story level with no record yet.
// So 1 becomes 3 for a new level 3, while a replay of level 2 leaves 5 and survival leaves 4.
TEST_F(LevelRunTest, SavedCurrentLevelIsSetOnlyForALevelWithoutARecord) {
    struct Row {
        const char* what;
        int saved, level;
        bool recorded, survival;
        int expected;
    } rows[] = {
        {"a new level", 1, 3, false, false, 3},
        {"a replay from the levels list", 5, 2, true, false, 5},
        {"the survival scene", 4, 9, false, true, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TearDown();
        SetUp();
        Serializator::Serialize(DataName::CurrentLevel, r.saved);
        if (r.recorded) Serializator::SaveLevelData(LevelData(0, 3, false, 0, 3, 2));
        Mini m = BuildMiniLevel(r.level, 60, r.survival);
        StartMiniLevel(m);
        Frames(1);
        EXPECT_EQ(SavedCurrentLevel(), r.expected);
    }
}

TEST_F(LevelRunTest, SoundsPlayAtTheVolumesTheSettingsGive) {
    // The settings are changed through the returned pointer and not serialized; the level started
    // later reads the same object. They are set before the start, when the sources get their
    // volumes.
    auto settings = Serializator::DeSerializeSettings();
    settings->SoundValue = 0.5f;
    settings->LevelSoundValue = 0.25f;
    Audio::Init(Audio::Mode::Silent);
    Mini m = BuildMiniLevel(2, 500);
    Put("Crystal", {0, 1, 6});
    StartMiniLevel(m);
    Frames(2);
    auto* sources = m.audio->GetComponent<AudioSourses>();
    // The music follows LevelSoundValue, 0.4 * 0.25 = 0.1, and the other sources follow
    // SoundValue, 0.7 * 0.5 = 0.35. This is why the music must stay out of AllSources.
    EXPECT_FLOAT_EQ(sources->SourceLevel->volume(), 0.4f * 0.25f);
    EXPECT_FLOAT_EQ(sources->SourceCrystal->volume(), 0.7f * 0.5f);
    for (auto& r : sources->AllSources()) EXPECT_NE(r.get(), sources->SourceLevel.get()) << "the music is never in AllSources";
    // Forgets the sounds of the start, so the plays searched below come from the run to the
    // crystal.
    Audio::Silent()->ClearPlays();
    ASSERT_TRUE(RunUntil([&] { return level().CatchedCrystals() == 1; }, 2));
    Frames(1);
    bool crush = false;
    for (auto& play : Audio::Silent()->plays())
        if (play.clip == "CrystalCrush") {
            crush = true;
            EXPECT_FLOAT_EQ(play.volume, 0.7f * 0.5f);
        }
    EXPECT_TRUE(crush);
}

TEST_F(LevelRunTest, SourcesCreatedLaterGetTheSoundSettingToo) {
    // Zero is the telling case: a source that missed the setting would be heard at its full
    // authored volume.
    for (float sound : {0.0f, 0.5f}) {
        SCOPED_TRACE(sound);
        TearDown();
        SetUp();
        Serializator::DeSerializeSettings()->SoundValue = sound;
        Mini m = BuildMiniLevel(2, 500);
        StartMiniLevel(m);
        Frames(30);
        auto soundOf = [](GameObject& h, const char* child) {
            return h.transform().Find(child)->gameObject().GetComponent<AudioSource>();
        };
        ASSERT_NEAR(soundOf(hero(), "RunSound")->volume(), 0.35f * sound, 1e-6);
        ASSERT_TRUE(DieAndContinue());
        Frames(1);
        // The continued hero's run loop and gun, like every source of the first hero.
        for (AudioSource* a : {soundOf(hero(), "RunSound"), soundOf(hero(), "GunSound")})
            EXPECT_NEAR(a->volume(), (a->loop() ? 0.35f : 0.45f) * sound, 1e-6) << a->gameObject().name();
        auto* sources = m.audio->GetComponent<AudioSourses>();
        EXPECT_NE(std::find_if(sources->AllSources().begin(), sources->AllSources().end(),
                               [&](const Ref<AudioSource>& r) { return r.get() == soundOf(hero(), "RunSound"); }),
                  sources->AllSources().end());
        // The new hero's sources must not cause the old ones to be scaled again. At 0.5 the
        // crystal stays at 0.35; a second scaling would make it 0.175.
        EXPECT_FLOAT_EQ(sources->SourceCrystal->volume(), 0.7f * sound) << "the first sources are scaled once";
    }
}

// Sources that come and go all run long (the endless road's segments) do not pile up in the
// list: it holds about what is alive, however many have been made.
TEST_F(LevelRunTest, SourcesThatAreGoneLeaveTheListOfAllSources) {
    Mini m = BuildMiniLevel(2, 500);
    StartMiniLevel(m);
    Frames(2);
    auto* sources = m.audio->GetComponent<AudioSourses>();
    const std::size_t before = sources->AllSources().size();
    GameObject* alive = GameObject::Create("Keeps");
    alive->AddComponent<AudioSource>();
    for (int i = 0; i < 600; ++i) {
        GameObject* g = GameObject::Create("Passing");
        g->AddComponent<AudioSource>();
        // The frame between creating and destroying lets each source live long enough to be
        // entered in the list.
        Frames(1);
        Destroy(g);
    }
    Frames(2);
    // The bound is loose because gone sources need not leave at once. A list that kept them all
    // would have grown by 600, well over the 200 allowed.
    EXPECT_LT(sources->AllSources().size(), before + 200) << "gone sources are forgotten";
    EXPECT_NE(std::find_if(sources->AllSources().begin(), sources->AllSources().end(),
                           [&](const Ref<AudioSource>& r) { return r.get() == alive->GetComponent<AudioSource>(); }),
              sources->AllSources().end())
        << "a live one stays";
}

TEST_F(LevelRunTest, UpgradeOfferOnLevelsFourToSixOnlyTheFirstAffordable) {
    struct Row {
        int index;
        int crystals;
        std::string text;
    };
    // The offers are tried in the order rate, damage, lives. 800 would pay for any of the three
    // and gets rate at 750; 560 is short of that and gets damage at 550; 400 reaches only lives at
    // 350. Levels 3 and 7 offer nothing even with 5000, nor does level 4 with 100.
    for (const Row& row : {Row{4, 800, "You can upgrade a level of shoot RATE! for 750"},
                           Row{5, 560, "You can upgrade a level of DAMAGE! for 550"},
                           Row{6, 400, "You can upgrade a level of count LIFES! for 350"}, Row{3, 5000, ""},
                           Row{7, 5000, ""}, Row{4, 100, ""}}) {
        SCOPED_TRACE(row.index);
        TearDown();
        SetUp();
        PlayerData& p = PlayerData::GetPlayerData();
        p.SpendUsualCrystals(p.CountUsualCrystals());
        p.AddUsualCrystals(row.crystals);
        Mini m = BuildMiniLevel(row.index, 500);
        StartMiniLevel(m);
        // 55 frames are 0.92 s and the 10 after them make 1.08 s, so the two checks stand on
        // either side of the one-second delay.
        Frames(55);
        EXPECT_FALSE(m.ui->GetComponent<UI>()->NotificationOut()) << "not before 1 s";
        Frames(10);
        EXPECT_EQ(m.ui->GetComponent<UI>()->NotificationOut(), !row.text.empty());
        if (!row.text.empty()) {
            EXPECT_EQ(NotificationText(), row.text);
        }
    }
}

TEST_F(LevelRunTest, NextLevelIsReachedWithAndWithoutAnAdvert) {
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "no advert" : "advert");
        TearDown();
        SetUp();
        Analytics::SetAnalyticsCollectionEnabled(true);
        Adverts::Settings().offline = offline;
        ASSERT_TRUE(FinishLevelOneAndPressNext());
        // Offline, no overlay may appear, yet the next level must still load; the show_ad event is
        // logged only when an advert was shown.
        EXPECT_EQ(Adverts::CurrentOverlay().visible, !offline);
        ASSERT_TRUE(RunUntil([&] { return engine->scene().name() == "Level 2"; }, 4));
        std::ifstream log(Analytics::LogPath());
        std::string all((std::istreambuf_iterator<char>(log)), {});
        EXPECT_EQ(all.find("\"show_ad\"") != std::string::npos, !offline) << all;
    }
}

TEST_F(LevelRunTest, NextWaitsForALongAdvertToCloseAndGivesUpOnlyOnAStalledOne) {
    Adverts::Settings().showSeconds = 15;
    ASSERT_TRUE(FinishLevelOneAndPressNext());
    ASSERT_TRUE(Adverts::CurrentOverlay().visible);
    // With the 2 frames of the helper this is just over 14 s of a 15 s advert, so it is still open
    // and no load may have been requested. The last second then fits in the 2 s allowed below.
    Frames(14 * 60);  // past the old ten-second cut, the advert still on screen
    EXPECT_TRUE(Adverts::CurrentOverlay().visible);
    EXPECT_EQ(engine->scene().name(), "Mini");
    EXPECT_FALSE(SceneManager::LoadPending());
    ASSERT_TRUE(RunUntil([&] { return engine->scene().name() == "Level 2"; }, 2));
}

TEST_F(LevelRunTest, NextGivesUpOnAnAdvertServiceThatStopsAnswering) {
    ASSERT_TRUE(FinishLevelOneAndPressNext());
    ASSERT_TRUE(Adverts::CurrentOverlay().visible);
    Adverts::LoseAdverts();  // no overlay, no closed notification ever
    // Without a closing notification only a time limit can free the player. It must lie beyond
    // these 20 s and within the 12 s that follow.
    Frames(20 * 60);
    EXPECT_EQ(engine->scene().name(), "Mini") << "a short stall is waited out";
    ASSERT_TRUE(RunUntil([&] { return engine->scene().name() == "Level 2"; }, 12));
}

TEST_F(LevelRunTest, NextAfterTheLastStoryLevelGoesToTheMenu) {
    // The story count serves as the build index of the last story level, as story levels are
    // numbered from 1 and the menu is 0.
    Mini m = BuildMiniLevel(SceneManager::StoryCount(), 20);
    Adverts::Settings().offline = true;
    StartMiniLevel(m);
    ASSERT_TRUE(RunUntil([&] { return level().FinishRecord() != nullptr; }, 3));
    level().LoadNextScene();
    ASSERT_TRUE(RunUntil([&] { return engine->scene().buildIndex() == 0; }, 2));
}

// Drops the timing and memory figures, which vary with the machine from run to run, so that two
// reports can be compared as a whole. It works on a copy and leaves the caller's report as it was.
Json Summary(Json r) {
    r.erase("sim_ms_per_frame");
    r.erase("bot_ms");
    r.erase("peak_rss_mb");
    return r;
}

TEST_F(LevelRunTest, LevelThreesFinishAsksForAReviewAndTheBotAnswersIt) {
    engine->options().autoplay = true;
    LoadLevel(3);
    Frames(30);
    GameObject& h = hero();
    // Skips most of the long level by placing the hero shortly before the review zone, centred on
    // the road and at its present height.
    h.transform().setPosition({0, h.transform().position().y, 840});
    GameObject* question = GameObject::Find("ReviewZone/Canvas/Question");
    ASSERT_NE(question, nullptr) << "level 3 places the review zone";
    int before = PlayerData::GetPlayerData().CountUsualCrystals();
    // RunUntil counts frames, not scaled game time, so its limits still work while the question
    // holds timeScale at 0.
    ASSERT_TRUE(RunUntil([&] { return question->activeInHierarchy(); }, 3));
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_EQ(Serializator::DeSerializeData(DataName::IsReview), 1);
    // The bot says yes, the local review flow completes and pays, and the bot closes the window.
    ASSERT_TRUE(RunUntil([&] { return !question->activeInHierarchy(); }, 6));
    EXPECT_EQ(Time::timeScale, 1.f);
    ASSERT_TRUE(RunUntil([&] { return level().FinishRecord() != nullptr; }, 2)) << "the run goes on to the result";
    // At least 100 more, not exactly, since crystals caught on the way count too.
    EXPECT_TRUE(RunUntil([&] { return PlayerData::GetPlayerData().CountUsualCrystals() >= before + 100; }, 5));
}

TEST_F(LevelRunTest, AutoplayFinishesLevelOneTheSameWayForOneSeed) {
    Json first;
    for (int run = 0; run < 2; ++run) {
        // Each run starts from a fresh game; progress saved by the first would otherwise show up
        // in the second report.
        TearDown();
        SetUp();
        engine->options().autoplay = true;
        LoadLevel(1);
        ASSERT_TRUE(RunUntil([&] { return engine->report().value("autoplay_done", false); }, 90));
        Json r = Summary(engine->report());
        EXPECT_EQ(r["result"], "finished");
        EXPECT_EQ(r["level"], 1);
        EXPECT_GE(r["stars"].get<int>(), 2);
        EXPECT_GT(r["crystals"].get<int>(), 40);
        // The first report becomes the reference, and the second must equal it in every remaining
        // field, not only in those checked above.
        if (run == 0) first = r;
        else EXPECT_EQ(r, first);
    }
}

}  // namespace
}  // namespace rs::test

// The review zone prefab as a level places it: it loads, starts hidden and its buttons work.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/DataDir.h"
#include "engine/services/Prefs.h"
#include "engine/services/Review.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Ui.h"
#include "game/GameStatics.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"
#include "game/services/InUpReview.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rs::test {
namespace {

// Loads the real prefab and takes it through one full visit: hidden after the first frame, shown,
// Yes clicked, the reward paid, the close button checked against its neighbours, then Close.
// Clicks go through the event system by object path, so the prefab's names and nesting are part of
// what is tested. The engine lives in an inner block, so it is gone before the statics and the
// temporary folder are cleared.
TEST(ReviewZone, PrefabLoadsHiddenAndTheYesPathPays) {
    rs::ResetStatics();
    std::string dir = DataDir::UseTempDir();
    {
        Engine engine;
        ui::Install(engine);
        PhysicsSystem::Get();
        Input::SetScreenSize({720, 1280});
        Review::Settings().latency = 0;
        Review::Settings().promptSeconds = 0.2f;
        GameObject* zone = Instantiate(Assets::Prefab("prefabs/menu/ReviewZone.json"));
        engine.Frame(1.f / 60);
        auto* review = zone->GetComponent<InUpReview>();
        ASSERT_TRUE(review);
        ASSERT_TRUE(review->_questionObj);
        EXPECT_FALSE(review->_questionObj->activeInHierarchy());
        review->ShowQuestion();
        engine.Frame(1.f / 60);
        ASSERT_TRUE(review->_questionObj->activeInHierarchy());
        EXPECT_TRUE(EventSystem::ClickPath("ReviewZone/Canvas/Question/Panel/Yes"));
        // 30 frames make 0.5 s, enough for the 0.2 s prompt with no request latency.
        for (int i = 0; i < 30; ++i) engine.Frame(1.f / 60);
        EXPECT_EQ(PlayerData::GetPlayerData().CountUsualCrystals(), 1100);
        // Moved below the middle, the close button covers nothing the window still shows.
        zone->transform().Find("Canvas")->gameObject().GetComponent<Canvas>()->Layout({720, 1280});
        auto screen = [&](const char* rel) {
            return zone->transform().Find(std::string("Canvas/Question/Panel/") + rel)->gameObject().GetComponent<RectLayout>()->screenRect();
        };
        Rect close = screen("Close");
        for (const char* other : {"Title", "Gem", "Body"}) {
            Rect o = screen(other);
            // Two rectangles overlap when their spans cross on both axes. The comparison is
            // strict, so edges that only touch do not count: for spans 100 to 200 and 200 to 300,
            // 200 > 200 is false.
            bool overlap = std::min(close.max.x, o.max.x) > std::max(close.min.x, o.min.x) &&
                           std::min(close.max.y, o.max.y) > std::max(close.min.y, o.min.y);
            EXPECT_FALSE(overlap) << "the close button covers " << other;
        }
        EXPECT_TRUE(EventSystem::ClickPath("ReviewZone/Canvas/Question/Panel/Close"));
        EXPECT_EQ(Time::timeScale, 1);
        EXPECT_FALSE(review->_questionObj->activeInHierarchy());
    }
    rs::ResetStatics();
    DataDir::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace rs::test

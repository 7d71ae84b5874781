// The interface prefab laid out on the screens it must fit: 16:9 and 20:9 phones and a 4:3
// tablet. Nothing of the HUD overlaps, banners come out clear of it, windows stay on screen and
// their buttons are thumb-sized and apart.
#include "game/level/LevelFixture.h"

#include "engine/core/Log.h"
#include "engine/io/SceneLoader.h"
#include "game/ui/level/UI.h"

#include <fstream>
#include <iterator>
#include <utility>

namespace rs::test {
namespace {

// Lays the interface prefab out at several screen sizes and checks the rectangles that result.
// SetUp creates the prefab for the screen under test; a test then turns on the pieces it needs,
// moves banners and windows to their marker positions, and calls Layout. That order matters,
// because the rectangles and the draw list are read as the last Layout left them. The closing test
// needs no screen size: it loads the prefab once whole and once with a required reference removed.
struct Screen {
    const char* name;
    glm::vec2 size;
};

class LevelUiLayout : public LevelFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Set before the prefab is created, so code that reads the screen size while being built
        // gets the one under test.
        Input::SetScreenSize(GetParam().size);
        root = Instantiate(Assets::Prefab("prefabs/ui/LevelUI.json"));
        // Get looks everything up by paths that begin with UI/, so the root must have this name.
        root->setName("UI");
        canvas = root->GetComponent<Canvas>();
    }
    GameObject* Get(const std::string& rel) {
        GameObject* g = GameObject::Find("UI/" + rel);
        EXPECT_NE(g, nullptr) << rel;
        return g;
    }
    void Show(const std::string& rel) { Get(rel)->SetActive(true); }
    // Copies the marker's anchored position directly, which stands in for the slide animation; it
    // shows in the rectangles only after the next Layout.
    void Place(const std::string& rel, const std::string& marker) {
        Get(rel)->GetComponent<RectLayout>()->anchoredPosition = Get(marker)->GetComponent<RectLayout>()->anchoredPosition;
    }
    void Layout() { canvas->Layout(GetParam().size); }
    Rect ScreenRect(const std::string& rel) { return Get(rel)->GetComponent<RectLayout>()->screenRect(); }

    // Rectangles overlap only if they share more than half a unit on both axes. One ending at x
    // 100 and another starting at 99.7 count as touching, so rounding in the layout doesn't fail
    // the test.
    static bool Overlap(const Rect& a, const Rect& b) {
        return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > 0.5f &&
               std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > 0.5f;
    }
    bool OnScreen(const Rect& r) const {
        glm::vec2 s = GetParam().size;
        return r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= s.x + 0.5f && r.max.y <= s.y + 0.5f;
    }
    void ExpectApart(const std::vector<std::string>& names) {
        for (const auto& n : names) {
            Rect r = ScreenRect(n);
            // A piece that was never laid out would have an empty rectangle, which overlaps
            // nothing and would pass the pair checks below unnoticed.
            EXPECT_GT(r.size().x * r.size().y, 100.f) << n << " was not laid out";
            EXPECT_TRUE(OnScreen(r)) << n << " leaves the screen";
        }
        for (std::size_t i = 0; i < names.size(); ++i)
            for (std::size_t j = i + 1; j < names.size(); ++j)
                EXPECT_FALSE(Overlap(ScreenRect(names[i]), ScreenRect(names[j]))) << names[i] << " overlaps " << names[j];
    }

    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
};

TEST_P(LevelUiLayout, HudPiecesAndShownBannersDoNotOverlap) {
    // The optional pieces and both banners are turned on together, so the check covers the crowded
    // case.
    for (const char* n : {"HUD/Rate2X", "HUD/Upgrade", "HUD/Shield/Backing", "HUD/Shield/Ring", "HUD/Shield/Time",
                          "Notification", "Achieve"})
        Show(n);
    Place("Notification", "NotificationShown");
    Place("Achieve", "AchieveShown");
    Layout();
    ExpectApart({"HUD/PauseButton", "HUD/Lifes", "HUD/Crystals", "HUD/Electro", "HUD/Rate2X", "HUD/Upgrade", "HUD/Shield",
                 "HUD/Shield/Time", "HUD/Fps", "Notification", "Achieve"});
}

TEST_P(LevelUiLayout, BannersDrawOverEveryWindowAndLetTapsThrough) {
    for (const char* w : {"Pause", "Death", "Result"}) {
        SCOPED_TRACE(w);
        Show(w);
        Show("Notification");
        Show("Achieve");
        Place(w, "FinishPosition");
        Place("Notification", "NotificationShown");
        Place("Achieve", "AchieveShown");
        Layout();
        // Gives the position in the canvas's node list, or -1 if the object isn't in it. A later
        // position is taken as drawn on top.
        auto drawn = [&](const std::string& rel) {
            GameObject* g = Get(rel);
            const auto& nodes = canvas->nodes();
            for (std::size_t i = 0; i < nodes.size(); ++i)
                if (nodes[i].go == g) return int(i);
            return -1;
        };
        // A window missing from the list would give -1, which a listed banner would beat without
        // proving anything.
        ASSERT_GE(drawn(w), 0);
        EXPECT_GT(drawn("Notification"), drawn(w));
        EXPECT_GT(drawn("Achieve"), drawn(w));
        // A tap on a banner reaches the window below it, not the banner.
        for (const char* b : {"Notification", "Achieve"}) {
            GameObject* hit = canvas->Raycast(ScreenRect(b).center());
            // The tap may land on a child of the banner, such as its text, so the whole parent
            // chain is searched. No hit at all passes too.
            for (GameObject* g = hit; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
                EXPECT_NE(g, Get(b)) << b << " takes taps";
        }
        // Hidden again so that the next window is checked alone.
        Get(w)->SetActive(false);
    }
}

TEST_P(LevelUiLayout, ButtonIconsKeepClearOfTheirCaptions) {
    for (const char* n : {"HUD/Upgrade", "Pause", "Death", "Result"}) Show(n);
    Layout();
    int checked = 0;
    // Walks the whole tree with an explicit stack. Children are pushed before the filter below, so
    // buttons nested under objects that aren't buttons are still reached.
    std::vector<Transform*> open{&root->transform()};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        for (Transform* c : t->children()) open.push_back(c);
        Transform* icon = t->Find("Icon");
        Transform* label = t->Find("Label");
        if (!icon || !label || !t->gameObject().GetComponent<Button>()) continue;
        ++checked;
        Rect a = icon->gameObject().GetComponent<RectLayout>()->screenRect();
        Rect b = label->gameObject().GetComponent<RectLayout>()->screenRect();
        EXPECT_FALSE(Overlap(a, b)) << t->gameObject().name() << ": its icon touches its caption";
    }
    // Guards against a test that checks nothing: if the Icon or Label children were renamed, the
    // loop would skip every button and still pass.
    EXPECT_GE(checked, 4);
}

TEST_P(LevelUiLayout, WindowsFitTheScreenWithThumbSizedButtonsApart) {
    const std::pair<const char*, std::vector<std::string>> windows[] = {
        {"Pause", {"Pause/Resume", "Pause/Restart", "Pause/Exit", "Pause/QuestItem"}},
        {"Death", {"Death/Continue", "Death/Restart"}},
        {"Result", {"Result/Add100Crystals", "Result/AddECrystal", "Result/Next", "Result/Restart", "Result/Menu",
                    "Result/Crystals", "Result/Electro", "Result/Kills", "Result/Lifes"}},
    };
    for (const auto& [window, parts] : windows) {
        SCOPED_TRACE(window);
        Show(window);
        Place(window, "FinishPosition");
        Layout();
        Rect w = ScreenRect(window);
        EXPECT_TRUE(OnScreen(w));
        ExpectApart(parts);
        for (const auto& p : parts) {
            Rect r = ScreenRect(p);
            // Unlike the screen check, this one has no half unit of slack: a part may touch its
            // window's edge but not cross it.
            EXPECT_TRUE(r.min.x >= w.min.x && r.max.x <= w.max.x && r.min.y >= w.min.y && r.max.y <= w.max.y)
                << p << " sticks out of its window";
            // The height limit holds for buttons only; parts without a Button just have to fit and
            // keep apart.
            if (Get(p)->GetComponent<Button>()) {
                EXPECT_GE(Get(p)->GetComponent<RectLayout>()->size().y, 120.f) << p << " is under thumb size";
            }
        }
        Get(window)->SetActive(false);
    }
}

// The first and last screens have the same shape, 1080 by 1920 being 1.5 times 720 by 1280, so
// they test scaling alone, while the other two are narrower and wider.
INSTANTIATE_TEST_SUITE_P(Screens, LevelUiLayout,
                         ::testing::Values(Screen{"phone_16x9", {720, 1280}}, Screen{"phone_20x9", {1080, 2400}},
                                           Screen{"tablet_4x3", {1536, 2048}}, Screen{"reference", {1080, 1920}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rs::test

namespace rs::test {
namespace {

using LevelUiScene = LevelFixture;

TEST_F(LevelUiScene, TheShippedPrefabIsCompleteAndOneWithoutAWindowFailsToLoad) {
    // Started before the prefab is created, because the complaints looked for are logged while
    // it's being built.
    Log::StartCapture();
    Instantiate(Assets::Prefab("prefabs/ui/LevelUI.json"))->setName("UI");
    std::vector<std::string> lines = Log::Captured();
    Log::StopCapture();
    for (const std::string& line : lines) EXPECT_EQ(line.find("UI on '"), std::string::npos) << line;

    // The same prefab with its death board left out: the load names the field, not a later crash.
    std::ifstream in(Assets::Path("prefabs/ui/LevelUI.json"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = "\"_looseBoard\": \"UI/Death\"";
    // The key must match the file's text to the space; if it didn't, replace would be given an
    // invalid position and throw.
    ASSERT_NE(text.find(key), std::string::npos);
    text.replace(text.find(key), key.size(), "\"_looseBoard\": null");
    // A separate scene keeps whatever the failed load has already built out of the running one.
    Scene scratch("Broken", false);
    try {
        SceneLoader::BuildPrefab(scratch, JsonDoc::Parse(text, "prefabs/ui/LevelUI.json"));
        FAIL() << "loaded without its death board";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("prefabs/ui/LevelUI.json:29:"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("UI._looseBoard is required"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace rs::test

/*
 * Checks the layout arithmetic from anchors to screen pixels. One test calls PlaceRect on bare
 * numbers; the others build widgets under the fixture's canvas, call ui::BuildDrawList and then
 * read the rectangles, because that call lays the widgets out as well as collecting what to draw.
 * Canvas positions count y up from the bottom while screen rectangles count y down from the top,
 * so many expected values subtract from the screen height. At 1080×1920 one canvas unit is one
 * pixel.
 */
#include "UiFixture.h"

namespace rs::test {
namespace {

struct LayoutCase {
    const char* name;
    glm::vec2 screen;
    RectAnchors anchors;
    Rect expected;  // screen pixels, y down
};

TEST(LayoutMath, PlaceRectFollowsAnchorsPivotAndOffset) {
    Rect parent{{-100, -50}, {100, 50}};  // 200 × 100 around the parent's pivot
    RectAnchors s;
    s.anchorMin = {0, 0};
    s.anchorMax = {1, 1};
    s.sizeDelta = {-20, -10};
    s.anchoredPosition = {5, 0};
    RectPlacement p = PlaceRect(s, parent);
    // The anchors span the whole 200 × 100 parent and sizeDelta is added to that span: 200 - 20 =
    // 180 and 100 - 10 = 90.
    EXPECT_EQ(p.size, glm::vec2(180, 90));
    EXPECT_EQ(p.localPosition, glm::vec2(5, 0));
    s = {};
    // Both anchors sit on the parent's lower-right corner (100, -50) and the pivot is the box's
    // own lower-right corner, so with no offset the pivot lands exactly there.
    s.anchorMin = s.anchorMax = {1, 0};
    s.pivot = {1, 0};
    s.sizeDelta = {40, 30};
    p = PlaceRect(s, parent);
    EXPECT_EQ(p.localPosition, glm::vec2(100, -50));
    EXPECT_EQ(p.size, glm::vec2(40, 30));
    s.sizeDelta = {-500, -500};  // never negative
    EXPECT_EQ(PlaceRect(s, parent).size, glm::vec2(0, 0));
}

struct LayoutTable : UiFixture, ::testing::WithParamInterface<LayoutCase> {};

// BottomButton at 720 × 1280 shows the sum: 600 units at scale 2/3 are 400 pixels, centred on 360,
// giving x 160 to 560. Its bottom is 200 units or 133.33 pixels above the screen's, so y 1146.67,
// and its top 360 units or 240 pixels, so y 1040.
TEST_P(LayoutTable, ScreenRectAtScreenSize) {
    const LayoutCase& c = GetParam();
    Input::SetScreenSize(c.screen);
    GameObject* go = GameObject::Create("Box", &canvas->transform());
    auto* r = go->AddComponent<RectLayout>();
    r->SetAnchors(c.anchors);
    go->AddComponent<Image>();
    DrawList2D list;
    ui::BuildDrawList(list, c.screen);
    EXPECT_NEAR(r->screenRect().min.x, c.expected.min.x, 0.01f);
    EXPECT_NEAR(r->screenRect().min.y, c.expected.min.y, 0.01f);
    EXPECT_NEAR(r->screenRect().max.x, c.expected.max.x, 0.01f);
    EXPECT_NEAR(r->screenRect().max.y, c.expected.max.y, 0.01f);
    // Stops here unless the single Image gave exactly one command, since the next line indexes the
    // first.
    ASSERT_EQ(list.cmds.size(), 1u);
    EXPECT_EQ(list.cmds[0].quad.min, r->screenRect().min);
}

RectAnchors Anchors(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
    return {aMin, aMax, pivot, pos, size};
}

// 720×1280 (16:9, scale 2/3), 1080×2400 (20:9, canvas 1080×2400), 1536×2048 (4:3, canvas 1440×1920).
INSTANTIATE_TEST_SUITE_P(
    ThreeScreens, LayoutTable,
    ::testing::Values(
        // A 600×160 button 200 units above the bottom centre.
        LayoutCase{"BottomButton_720x1280", {720, 1280}, Anchors({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 200}, {600, 160}), {{160, 1040}, {560, 1146.6667f}}},
        LayoutCase{"BottomButton_1080x2400", {1080, 2400}, Anchors({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 200}, {600, 160}), {{240, 2040}, {840, 2200}}},
        LayoutCase{"BottomButton_1536x2048", {1536, 2048}, Anchors({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 200}, {600, 160}),
                   {{420 * 2048.f / 1920, 2048 - 360 * 2048.f / 1920}, {1020 * 2048.f / 1920, 2048 - 200 * 2048.f / 1920}}},
        // A top bar stretched across with 20 units of margin, 120 high, pinned to the top.
        LayoutCase{"TopBar_720x1280", {720, 1280}, Anchors({0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 120}), {{13.3333f, 13.3333f}, {706.6667f, 93.3333f}}},
        LayoutCase{"TopBar_1080x2400", {1080, 2400}, Anchors({0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 120}), {{20, 20}, {1060, 140}}},
        LayoutCase{"TopBar_1536x2048", {1536, 2048}, Anchors({0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 120}),
                   {{20 * 2048.f / 1920, 20 * 2048.f / 1920}, {1536 - 20 * 2048.f / 1920, 140 * 2048.f / 1920}}},
        // A 100×100 icon in the top-right corner, pivot at its own top-right.
        LayoutCase{"CornerIcon_720x1280", {720, 1280}, Anchors({1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}), {{653.3333f, 0}, {720, 66.6667f}}},
        LayoutCase{"CornerIcon_1080x2400", {1080, 2400}, Anchors({1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}), {{980, 0}, {1080, 100}}},
        LayoutCase{"CornerIcon_1536x2048", {1536, 2048}, Anchors({1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}), {{1536 - 100 * 2048.f / 1920, 0}, {1536, 100 * 2048.f / 1920}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, NestedRectsAndTransformMovesAreReadBack) {
    RectLayout* panel = Box("Panel", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {800, 600});
    RectLayout* child = Box("Child", panel->transform(), {0, 0}, {0, 0}, {100, 100});
    child->pivot = {0, 0};
    DrawList2D list;
    ui::BuildDrawList(list, {1080, 1920});
    // Panel spans x 140..940, y (canvas) 660..1260; the child sits at its lower-left corner.
    EXPECT_EQ(child->screenRect().min, glm::vec2(140, 1920 - 660 - 100));
    // World positions of interface objects are canvas positions: moving the Transform moves the widget.
    EXPECT_EQ(glm::vec2(child->transform().position()), glm::vec2(140, 660));
    // The child's anchor is the panel's lower-left corner (140, 660), so the new place reads back
    // as offset (540 - 140, 960 - 660) = (400, 300) at the next build.
    child->transform().setPosition({540, 960, 0});
    ui::BuildDrawList(list, {1080, 1920});
    EXPECT_EQ(child->anchoredPosition, glm::vec2(400, 300));
    EXPECT_EQ(child->screenRect().min, glm::vec2(540, 960 - 100));
    // Resizing the screen keeps the anchored offset, not the stale transform.
    ui::BuildDrawList(list, {1080, 2400});
    // On the taller canvas the panel's corner rises to y 1200 - 300 = 900. Had the old position y
    // 960 been read back again, the offset would be 60 instead of 300.
    EXPECT_EQ(child->anchoredPosition, glm::vec2(400, 300));
}

TEST_F(UiFixture, InactiveObjectsAreNotLaidOutOrDrawn) {
    RectLayout* a = Box("A", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    a->gameObject().AddComponent<Image>();
    RectLayout* b = Box("B", a->transform(), {0.5f, 0.5f}, {0, 0}, {50, 50});
    b->gameObject().AddComponent<Image>();
    DrawList2D list;
    ui::BuildDrawList(list, {720, 1280});
    EXPECT_EQ(list.cmds.size(), 2u);
    // Only A is switched off; B keeps its own flag but has to vanish with its parent.
    a->gameObject().SetActive(false);
    list.Clear();
    ui::BuildDrawList(list, {720, 1280});
    EXPECT_TRUE(list.cmds.empty());
}

TEST_F(UiFixture, VerticalListStacksRowsAndFitsHeight) {
    // Top-centre anchor and pivot pin the upper edge, so a fitted height grows downward from y 0,
    // and the 600 width spans x 240 to 840.
    RectLayout* content = Box("Content", canvas->transform(), {0.5f, 1}, {0, 0}, {600, 0});
    content->pivot = {0.5f, 1};
    auto* vl = content->gameObject().AddComponent<VerticalLayout>();
    vl->padding = {10, 10, 10, 10};
    vl->spacing = 20;
    vl->fitHeight = true;
    std::vector<RectLayout*> rows;
    // The rows start with width 0; the 580 checked below comes from the list, 600 less 10 of
    // padding on each side.
    for (int i = 0; i < 3; ++i) rows.push_back(Box("Row" + std::to_string(i), content->transform(), {0, 0}, {0, 0}, {0, 100}));
    rows[1]->gameObject().SetActive(false);  // hidden rows take no room
    DrawList2D list;
    ui::BuildDrawList(list, {1080, 1920});
    EXPECT_EQ(content->size().y, 10 + 100 + 20 + 100 + 10);
    EXPECT_EQ(rows[0]->screenRect().min, glm::vec2(240 + 10, 10));
    EXPECT_EQ(rows[2]->screenRect().min, glm::vec2(250, 10 + 100 + 20));
    EXPECT_EQ(rows[2]->screenRect().size(), glm::vec2(580, 100));
}

}  // namespace
}  // namespace rs::test

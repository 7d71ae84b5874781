/*
 * Drives the interface widgets through a live engine and compares values, callbacks and draw
 * commands with hand-worked figures. Input tests queue pointer, key or text events, which take
 * effect when a frame runs, so one frame comes before the input to lay the widgets out and another
 * before the result is read. Drawing tests skip the frame and call ui::BuildDrawList with a screen
 * size of their own. The remaining tests call the atlas, text and tween code directly.
 */
#include "UiFixture.h"

#include "engine/ui/UiAtlas.h"

#include <cmath>

namespace rs::test {
namespace {

// The slider spans x 140 to 940, so 240 / 800 is 0.3 of the range 0 to 10, giving 3, and 640 / 800
// gives 8. The point at 2000 lies past the end and is held at 10.
TEST_F(UiFixture, SliderDragSetsValueAndMovesFill) {
    RectLayout* r = Box("Slider", canvas->transform(), {0, 0}, {540, 960}, {800, 60});
    auto* s = r->gameObject().AddComponent<Slider>();
    r->gameObject().AddComponent<Image>();
    RectLayout* fill = Box("Fill", r->transform(), {0, 0}, {0, 0}, {0, 0});
    fill->gameObject().AddComponent<Image>();
    s->fillRect = fill;
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    std::vector<float> seen;
    s->onValueChanged += [&](float v) { seen.push_back(v); };
    Frame();
    // 140..940 in canvas x: press at 30 %, drag to 80 %, then past the end.
    Input::QueuePointer(PointerPhase::Down, 0, CanvasPx({140 + 240, 960}));
    Frame();
    Input::QueuePointer(PointerPhase::Move, 0, CanvasPx({140 + 640, 960}));
    Frame();
    Input::QueuePointer(PointerPhase::Move, 0, CanvasPx({2000, 960}));
    Input::QueuePointer(PointerPhase::Up, 0, CanvasPx({2000, 960}));
    Frame();
    EXPECT_EQ(seen, (std::vector<float>{3, 8, 10}));
    // Changes the value without a callback, so seen keeps its three entries while the fill still
    // moves to 5 / 10 of the width after a frame.
    s->SetValueWithoutNotify(5);
    Frame();
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_NEAR(fill->screenRect().size().x, r->screenRect().size().x * 0.5f, 0.01f);
}

TEST_F(UiFixture, ToggleFlipsAndShowsCheckmark) {
    RectLayout* r = Box("Toggle", canvas->transform(), {0, 0}, {300, 300}, {120, 120});
    r->gameObject().AddComponent<Image>();
    auto* t = r->gameObject().AddComponent<Toggle>();
    RectLayout* check = Box("Check", r->transform(), {0.5f, 0.5f}, {0, 0}, {80, 80});
    t->checkmark = &check->gameObject();
    t->isOn = false;
    std::vector<bool> seen;
    t->onValueChanged += [&](bool v) { seen.push_back(v); };
    Frame();
    EXPECT_FALSE(check->gameObject().activeSelf());
    Tap(CanvasPx({300, 300}));
    EXPECT_TRUE(t->isOn);
    EXPECT_TRUE(check->gameObject().activeSelf());
    t->SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen, std::vector<bool>{true});
}

TEST_F(UiFixture, JoystickDirectionIsClampedAndZeroWhenReleased) {
    RectLayout* r = Box("Joystick", canvas->transform(), {0, 0}, {300, 300}, {300, 300});
    r->gameObject().AddComponent<Image>()->sprite = "Ring";
    auto* j = r->gameObject().AddComponent<Joystick>();
    Frame();
    EXPECT_EQ(j->Direction(), glm::vec2(0));
    Input::QueuePointer(PointerPhase::Down, 0, CanvasPx({300 + 75, 300}));  // half the radius right
    Frame();
    EXPECT_NEAR(j->Direction().x, 0.5f, 1e-3f);
    EXPECT_NEAR(j->Direction().y, 0.f, 1e-3f);
    Input::QueuePointer(PointerPhase::Move, 0, CanvasPx({300, 300 + 1000}));  // far above
    Frame();
    EXPECT_NEAR(j->Direction().y, 1.f, 1e-3f);
    // The offset is 500 / 150, about 3.33 radii, on both axes. Limiting each axis alone would give
    // (-1, -1) with length 1.41, so the length itself must be what is limited.
    Input::QueuePointer(PointerPhase::Move, 0, CanvasPx({300 - 500, 300 - 500}));
    Frame();
    EXPECT_NEAR(glm::length(j->Direction()), 1.f, 1e-3f);
    EXPECT_LT(j->Direction().x, 0);
    Input::QueuePointer(PointerPhase::Up, 0, CanvasPx({0, 0}));
    Frame();
    EXPECT_EQ(j->Direction(), glm::vec2(0));
    // Desktop: the arrow keys steer it while no finger does.
    Input::QueueKey("Up", true);
    Frame();
    EXPECT_EQ(j->Direction(), glm::vec2(0, 1));
    // The Up key is still held here, so the zero must come from the joystick being inactive, and
    // it is read without another frame.
    r->gameObject().SetActive(false);
    EXPECT_EQ(j->Direction(), glm::vec2(0));
}

TEST_F(UiFixture, DropdownOpensChoosesAndCloses) {
    RectLayout* r = Box("Quality", canvas->transform(), {0, 0}, {540, 1200}, {600, 120});
    r->gameObject().AddComponent<Image>();
    auto* d = r->gameObject().AddComponent<Dropdown>();
    RectLayout* cap = Box("Label", r->transform(), {0.5f, 0.5f}, {0, 0}, {500, 100});
    d->captionText = cap->gameObject().AddComponent<Text>();
    d->options = {"Low", "Medium", "High"};
    std::vector<int> seen;
    d->onValueChanged += [&](int v) { seen.push_back(v); };
    Frame();
    EXPECT_EQ(d->captionText->text, "Low");
    Tap(CanvasPx({540, 1200}));
    ASSERT_TRUE(d->expanded());
    // The tap opened the list; this frame lays its rows out, so that screenRect gives a usable
    // centre to tap.
    Frame();
    // Rows open below, itemHeight apart: the third is "High".
    auto* item = d->list()->transform().Find("Panel/Item 2");
    // Item names count from 0, so Item 2 is the third option and the callback reports index 2.
    ASSERT_NE(item, nullptr);
    Tap(item->gameObject().GetComponent<RectLayout>()->screenRect().center());
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(seen, std::vector<int>{2});
    Frame();
    EXPECT_EQ(d->captionText->text, "High");
    // A tap outside the open list closes it unchanged.
    Tap(CanvasPx({540, 1200}));
    Frame();
    ASSERT_TRUE(d->expanded());
    Tap(CanvasPx({100, 100}));
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(seen, std::vector<int>{2});
}

TEST_F(UiFixture, InputFieldTypesFiltersAndEndsEdit) {
    RectLayout* r = Box("Fps", canvas->transform(), {0, 0}, {540, 900}, {400, 120});
    r->gameObject().AddComponent<Image>();
    auto* f = r->gameObject().AddComponent<InputField>();
    RectLayout* tr = Box("Text", r->transform(), {0.5f, 0.5f}, {0, 0}, {380, 100});
    f->textComponent = tr->gameObject().AddComponent<Text>();
    f->contentType = InputField::ContentType::IntegerNumber;
    f->characterLimit = 3;
    std::vector<std::string> ended;
    f->onEndEdit += [&](const std::string& s) { ended.push_back(s); };
    Frame();
    Tap(CanvasPx({540, 900}));
    ASSERT_TRUE(f->isFocused());
    // Letters and the dot are dropped, which leaves 6059, and the limit of three then refuses the
    // 9.
    Input::QueueText("6a0.5x9");
    Frame();
    EXPECT_EQ(f->text, "605");  // digits only, at most three
    EXPECT_EQ(f->textComponent->text, "605");
    EXPECT_NE(tr->transform().Find("Caret"), nullptr);
    Input::QueueKey("Backspace", true);
    Frame();
    EXPECT_EQ(f->text, "60");
    Input::QueueKey("Return", true);
    Frame();
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"60"});
    // A tap elsewhere also ends an edit.
    Tap(CanvasPx({540, 900}));
    Tap(CanvasPx({100, 100}));
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(UiFixture, RadialFillCoversItsShareOfTheArea) {
    RectLayout* r = Box("Ring", canvas->transform(), {0, 0}, {540, 960}, {200, 200});
    auto* img = r->gameObject().AddComponent<Image>();
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    for (float f : {0.1f, 0.25f, 0.6f, 0.99f}) {
        img->fillAmount = f;
        DrawList2D list;
        ui::BuildDrawList(list, {1080, 1920});
        float area = 0;
        for (auto& c : list.cmds) {
            // Must hold before c.tri is read; a radial fill is made of triangles, unlike the
            // single quad of the horizontal fill below.
            ASSERT_TRUE(c.isTri);
            const auto& p = c.tri.pos;
            area += std::abs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y)) / 2;
        }
        // A square's area swept by angle is not linear in the angle, but agrees at the quarters.
        if (f == 0.25f) {
            // A quarter turn covers 200 × 200 × 0.25 = 10000 wherever it starts, as the square
            // repeats every 90 degrees.
            EXPECT_NEAR(area, 200 * 200 * 0.25f, 1.f);
        }
        EXPECT_GT(area, 0);
        EXPECT_LE(area, 200 * 200 + 1);
    }
    img->fillAmount = 0;
    DrawList2D list;
    ui::BuildDrawList(list, {1080, 1920});
    EXPECT_TRUE(list.cmds.empty());
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillAmount = 0.3f;
    ui::BuildDrawList(list, {1080, 1920});
    ASSERT_EQ(list.cmds.size(), 1u);
    EXPECT_NEAR(list.cmds[0].quad.max.x - list.cmds[0].quad.min.x, 60, 1e-3f);
}

TEST_F(UiFixture, SlicedPanelKeepsCornersAtAnySize) {
    RectLayout* r = Box("Panel", canvas->transform(), {0, 0}, {540, 960}, {600, 300});
    auto* img = r->gameObject().AddComponent<Image>();
    img->sprite = "Panel";
    img->type = Image::Type::Sliced;
    DrawList2D list;
    ui::BuildDrawList(list, {1080, 1920});
    // Three columns by three rows of pieces. The first is a corner, drawn at the sprite's border
    // size although the panel is 600 × 300.
    ASSERT_EQ(list.cmds.size(), 9u);
    const Sprite* sp = UiAtlas::Get().Find("Panel");
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(list.cmds[0].quad.max - list.cmds[0].quad.min, glm::vec2(sp->border.x, sp->border.y));
}

// The atlas holds no texels; painting them ahead on another thread gives the same bytes as
// painting on the spot, and asking again paints them again.
TEST(UiAtlasTexels, PaintedAheadOrOnTheSpotTheyAreTheSame) {
    UiAtlas now;
    EXPECT_TRUE(now.image()->rgba.empty());
    const std::vector<std::uint8_t> texels = now.image()->pixels();
    ASSERT_EQ(texels.size(), std::size_t(now.image()->width) * std::size_t(now.image()->height) * 4);
    const Sprite* panel = now.Find("Panel");
    ASSERT_NE(panel, nullptr);
    const glm::ivec2 mid = panel->pos + panel->size / 2;
    // Row times width plus column, times 4, finds the texel; + 3 is its alpha byte, so the panel's
    // middle is opaque.
    EXPECT_EQ(texels[(std::size_t(mid.y) * std::size_t(now.image()->width) + std::size_t(mid.x)) * 4 + 3], 255);
    UiAtlas ahead;
    ahead.PaintAhead();
    ahead.PaintAhead();  // once is enough
    EXPECT_EQ(ahead.image()->pixels(), texels);
    EXPECT_EQ(ahead.image()->pixels(), texels);
}

TEST_F(UiFixture, TextWrapsAlignsAndDecodesUtf8) {
    // C3 A9 carries the bits of E9, and E2 82 AC those of 20AC, so two and three bytes become one
    // character each.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::u32string{U'a', U'é', U'€'}));
    // FF can never occur in UTF-8 and C3 lacks its second byte; each bad byte gives one U+FFFD
    // instead of ending the decode.
    EXPECT_EQ(DecodeUtf8("x\xFF\xC3"), (std::u32string{U'x', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong '/'
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("Crystals: 100 💎")), "Crystals: 100 💎");
    Font& font = Font::Default();
    TextSettings s;
    s.pixelSize = 40;
    s.alignment = TextAnchor::MiddleCenter;
    TextLayoutResult one = LayoutText(font, "No enought crystals", s, {2000, 200});
    EXPECT_EQ(one.lineCount, 1);
    TextLayoutResult wrapped = LayoutText(font, "No enought crystals", s, {one.size.x * 0.6f, 400});
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.size.x, one.size.x * 0.6f + 0.5f);
    // Centred: equal margins left and right within a pixel.
    float minX = 1e9f, maxX = -1e9f;
    for (auto& g : one.glyphs) {
        minX = std::min(minX, g.min.x);
        maxX = std::max(maxX, g.max.x);
    }
    EXPECT_NEAR(minX, 2000 - maxX, 4.f);
    s.wrap = false;
    // With wrapping off even a width of 10 breaks nothing; a newline in the text still starts
    // another line, as the next check shows.
    EXPECT_EQ(LayoutText(font, "No enought crystals", s, {10, 10}).lineCount, 1);
    EXPECT_EQ(LayoutText(font, "a\nb", s, {10, 10}).lineCount, 2);
}

TEST_F(UiFixture, TextRastersAtDrawnPixelSizeWithOutline) {
    RectLayout* r = Box("Label", canvas->transform(), {0, 0}, {540, 960}, {600, 100});
    auto* t = r->gameObject().AddComponent<Text>();
    t->text = "START";
    t->fontSize = 60;
    DrawList2D list;
    ui::BuildDrawList(list, {720, 1280});
    EXPECT_EQ(t->lastPixelSize(), 40);  // 60 reference units at scale 2/3
    EXPECT_EQ(list.cmds.size(), 5u);
    t->outline = true;
    list.Clear();
    ui::BuildDrawList(list, {720, 1280});
    // With the outline each of the 5 glyphs takes nine quads instead of one, 45 in all.
    EXPECT_EQ(list.cmds.size(), 5u * 9);
    for (auto& c : list.cmds) EXPECT_EQ(c.quad.min, glm::round(c.quad.min)) << "glyphs sit on whole pixels";
}

TEST_F(UiFixture, FadeAndTransformTweensFollowEngineTime) {
    RectLayout* r = Box("Window", canvas->transform(), {0, 0}, {540, 960}, {600, 400});
    auto* img = r->gameObject().AddComponent<Image>();
    // Both tweens last 0.5 s and start from the current values. 15 frames of 1/60 s are 0.25 s, so
    // the fade is halfway at 0.5, while the move stays at y 960 with time stopped.
    img->color.a = 0;
    ui::Fade(*img, 1, 0.5f).SetEase(Ease::Linear).SetIgnoreTimeScale();
    Tween::Move(r->transform(), {540, 1500, 0}, 0.5f).SetEase(Ease::Linear);
    Time::timeScale = 0;  // paused: the window still fades in, the move holds
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_NEAR(img->color.a, 0.5f, 0.02f);
    EXPECT_NEAR(r->transform().position().y, 960, 1e-3f);
    Time::timeScale = 1;
    // 40 frames are about 0.67 s, more than the move's 0.5 s, so it ends exactly on its target.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(img->color.a, 1.f);
    EXPECT_EQ(r->transform().position().y, 1500);
    // One more frame lets the layout read the moved transform; with the anchor at (0, 0) the
    // offset equals the canvas position.
    Frame();
    EXPECT_EQ(r->anchoredPosition, glm::vec2(540, 1500));  // the layout took the tweened place
    // A tween on a destroyed object dies quietly.
    bool done = false;
    Tween::Move(r->transform(), {0, 0, 0}, 1).OnComplete([&] { done = true; });
    Destroy(&r->gameObject());
    // 70 frames are about 1.17 s, longer than the 1 s tween, so OnComplete would have run by now
    // had the tween outlived its object.
    for (int i = 0; i < 70; ++i) Frame();
    EXPECT_FALSE(done);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

}  // namespace
}  // namespace rs::test

/*
 * Tests how queued pointer and key input reaches buttons, lists and world objects. A test builds
 * widgets on the fixture's canvas, queues events in screen pixels and runs a frame to have them
 * handled, then looks at click counters, tints, scroll offsets or the callback log of DragSurface.
 * Events queued together are handled in order within one frame. The replay test builds its own
 * engine and takes its input from a script instead.
 */
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace rs::test {
namespace {

// A world object (outside every canvas) that takes drags, like the hero's drag panel.
class DragSurface : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    RS_COMPONENT(DragSurface)
public:
    // Callback names in the order they arrived, so a test can check the whole sequence at once.
    std::vector<std::string> log;
    // Horizontal travel in screen pixels since the drag began, not since the press; zero again
    // once it ends.
    float relativeX = 0;
    float startX = 0;
    void OnBeginDrag(PointerEventData& e) override {
        log.push_back("begin");
        startX = e.position.x;
    }
    void OnDrag(PointerEventData& e) override {
        log.push_back("drag");
        relativeX = e.position.x - startX;
    }
    void OnEndDrag(PointerEventData&) override {
        log.push_back("end");
        relativeX = 0;
    }
};
RS_REGISTER(DragSurface)

struct ClickCase {
    // Also becomes part of the generated test's name, with spaces turned into underscores.
    const char* name;
    bool topActive, topInteractable;
    // Clicks expected from the one tap where the buttons overlap.
    int expectTop, expectBottom;
};

class ClickRouting : public UiFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickRouting, OverlappingButtons) {
    const ClickCase& c = GetParam();
    int bottom = 0, top = 0;
    // Positions are top-left corners: this button covers x 100 to 500 and y 100 to 300, the next
    // one x 300 to 700 and y 150 to 350. The later one is drawn in front.
    MakeButton("Bottom", {100, 100}, {400, 200})->onClick += [&] { ++bottom; };
    Button* t = MakeButton("Top", {300, 150}, {400, 200});
    t->onClick += [&] { ++top; };
    t->interactable = c.topInteractable;
    t->gameObject().SetActive(c.topActive);
    Tap(CanvasPx({350, 200}));  // inside both
    EXPECT_EQ(top, c.expectTop) << c.name;
    EXPECT_EQ(bottom, c.expectBottom) << c.name;
    // The extra click shows that the upper button's state affects only the area it covers.
    Tap(CanvasPx({150, 150}));  // only the bottom one
    EXPECT_EQ(bottom, c.expectBottom + 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ClickRouting,
                         ::testing::Values(ClickCase{"top takes it", true, true, 1, 0},
                                           // A disabled button still covers what is under it.
                                           ClickCase{"disabled blocks", true, false, 0, 0},
                                           ClickCase{"hidden lets through", false, true, 0, 1}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names.
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST_F(UiFixture, PressThatDragsOffIsNoClickButSmallMoveIs) {
    int clicks = 0;
    MakeButton("B", {100, 100}, {400, 200})->onClick += [&] { ++clicks; };
    glm::vec2 in = CanvasPx({300, 200});
    Input::QueuePointer(PointerPhase::Down, 0, in);
    Frame();
    // The release happens far outside the button, so the press is dropped even though it began on
    // it.
    Input::QueuePointer(PointerPhase::Move, 0, CanvasPx({900, 900}));
    Frame();
    Input::QueuePointer(PointerPhase::Up, 0, CanvasPx({900, 900}));
    Frame();
    EXPECT_EQ(clicks, 0);
    // Wobbling and releasing back over it still clicks.
    Input::QueuePointer(PointerPhase::Down, 0, in);
    // The pointer moves 30 screen pixels but stays on the button. All three events are handled in
    // a single frame.
    Input::QueuePointer(PointerPhase::Move, 0, in + glm::vec2(30, 0));
    Input::QueuePointer(PointerPhase::Up, 0, in + glm::vec2(30, 0));
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, PressedTintShowsWhileHeld) {
    Button* b = MakeButton("B", {100, 100}, {400, 200});
    // Without a fade the tint reaches its target within one frame, so exact comparison works.
    b->fadeDuration = 0;
    b->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    Frame();
    auto* img = b->gameObject().GetComponent<Image>();
    EXPECT_EQ(img->_tint, glm::vec4(1));
    Input::QueuePointer(PointerPhase::Down, 0, CanvasPx({300, 200}));
    Frame();
    EXPECT_EQ(img->_tint, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    // The pointer is still down here, so the disabled colour must win over the pressed one.
    b->interactable = false;
    Frame();
    EXPECT_EQ(img->_tint, b->disabledColor);
}

TEST_F(UiFixture, DragOutsideWidgetsReachesTheWorldSurface) {
    auto* surface = GameObject::Create("DragPanel")->AddComponent<DragSurface>();
    int clicks = 0;
    MakeButton("B", {100, 100}, {400, 200})->onClick += [&] { ++clicks; };
    // On the button: the world surface hears nothing.
    Input::QueuePointer(PointerPhase::Down, 0, CanvasPx({300, 200}));
    // Moves while still on the button. The button takes no drags, yet the movement must not fall
    // through to the world object behind it.
    Input::QueuePointer(PointerPhase::Move, 0, CanvasPx({350, 200}));
    Input::QueuePointer(PointerPhase::Up, 0, CanvasPx({350, 200}));
    Frame();
    EXPECT_TRUE(surface->log.empty());
    // Elsewhere: begin, drag with the travel since the press, end.
    glm::vec2 p = CanvasPx({540, 1200});
    Input::QueuePointer(PointerPhase::Down, 0, p);
    Frame();
    // Far enough to cross the drag threshold, so this one move gives both "begin" and the first
    // "drag".
    Input::QueuePointer(PointerPhase::Move, 0, p + glm::vec2(100, 0));
    Frame();
    // The drag begins where the finger is when it crosses the threshold.
    EXPECT_EQ(surface->startX, p.x + 100);
    Input::QueuePointer(PointerPhase::Move, 0, p + glm::vec2(250, 5));
    Frame();
    // The pointer is 250 from the press, but the drag began at 100, which leaves 150.
    EXPECT_EQ(surface->relativeX, 150);
    Input::QueuePointer(PointerPhase::Up, 0, p + glm::vec2(250, 5));
    Frame();
    EXPECT_EQ(surface->log, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    EXPECT_EQ(surface->relativeX, 0);
    // The one click comes from the press on the button; the drag elsewhere adds none.
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, ListTakesTheDragFromItsRowsAndCancelsTheirClick) {
    RectLayout* view = Box("List", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {600, 400});
    view->gameObject().AddComponent<Image>();
    view->gameObject().AddComponent<Mask>();
    RectLayout* content = Box("Content", view->transform(), {0.5f, 1}, {0, 0}, {600, 0});
    // With the pivot at the top the content grows downwards, so its anchored y starts at 0 and
    // equals the scroll offset.
    content->pivot = {0.5f, 1};
    auto* vl = content->gameObject().AddComponent<VerticalLayout>();
    // Makes the content as tall as its rows: ten of 120 give the 1200 checked below, although it
    // was created with height 0.
    vl->fitHeight = true;
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->content = content;
    int clicks = 0;
    for (int i = 0; i < 10; ++i) MakeButton("Row" + std::to_string(i), {0, 0}, {600, 120}, &content->transform())->onClick += [&] { ++clicks; };
    // The layout needs a frame before sizes and row positions can be read.
    Frame();
    EXPECT_EQ(content->size().y, 1200);
    RectLayout* row0 = content->transform().GetChild(0)->gameObject().GetComponent<RectLayout>();
    glm::vec2 p = row0->screenRect().center();
    Input::QueuePointer(PointerPhase::Down, 0, p);
    Frame();
    for (int k = 1; k <= 5; ++k) {
        // Screen y grows downwards, so subtracting moves the finger up, 40 pixels a frame and 200
        // in all.
        Input::QueuePointer(PointerPhase::Move, 0, p - glm::vec2(0, 40.f * float(k)));
        Frame();
    }
    // Finger up 200 screen pixels: the content follows it exactly while held.
    EXPECT_NEAR(content->anchoredPosition.y, 200 / canvas->scale(), 0.01f);
    Input::QueuePointer(PointerPhase::Up, 0, p - glm::vec2(0, 200));
    Frame();
    // The finger went down on a row, but the list took over the drag and the row's press ended
    // without a click.
    EXPECT_EQ(clicks, 0);
    float scrolled = content->anchoredPosition.y;
    // Inertia carries it on after release, slowing down, never past the end.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_GT(content->anchoredPosition.y, scrolled);
    // The furthest offset is the content height less the viewport height, 800.
    EXPECT_LE(content->anchoredPosition.y, 1200 - 400);
    // Exact zero: the movement has to come to rest, not merely become small.
    EXPECT_EQ(scroll->velocity(), glm::vec2(0));
    // Rows scrolled out of the viewport are clipped, so they take no taps there.
    EXPECT_EQ(EventSystem::RaycastUi(view->screenRect().min - glm::vec2(0, 5)), nullptr);
}

TEST_F(UiFixture, SubmitPressesSelectedOrFrontmostButton) {
    int a = 0, b = 0;
    MakeButton("A", {100, 100}, {300, 150})->onClick += [&] { ++a; };
    // Created after A and therefore drawn last, which makes it the frontmost.
    Button* bb = MakeButton("B", {100, 400}, {300, 150});
    bb->onClick += [&] { ++b; };
    Frame();
    Input::QueueKey("Return", true);
    Input::QueueKey("Return", false);
    Frame();
    EXPECT_EQ(b, 1);  // nothing selected: the frontmost (last drawn) button
    EventSystem::SetSelected(GameObject::Find("Canvas/A"));
    // A is not the frontmost button, so a click on it shows that the selection takes precedence.
    Input::QueueKey("Space", true);
    Frame();
    EXPECT_EQ(a, 1);
}

TEST(UiReplay, ScriptedInputReplaysIdentically) {
    // Each run in a fresh engine: script frames count from its start.
    auto run = [] {
        std::vector<std::string> events;
        Engine eng;
        ui::Install(eng);
        Input::SetScreenSize({1080, 2400});
        Canvas* cv = GameObject::Create("Canvas")->AddComponent<Canvas>();
        RectLayout* r = UiFixture::Box("Play", cv->transform(), {0.5f, 0}, {0, 300}, {600, 160});
        r->gameObject().AddComponent<Image>();
        auto* btn = r->gameObject().AddComponent<Button>();
        // The frame number is part of the entry, so a click that comes one frame later in the
        // second run breaks the comparison.
        btn->onClick += [&] { events.push_back("click@" + std::to_string(Time::frameCount)); };
        auto* surface = GameObject::Create("World")->AddComponent<DragSurface>();
        // Reference pixels, y down: on a 20:9 screen the canvas is 2400 high, so the button spans
        // y 1940..2100.
        Input::SetScript(ParseInputScript(
            "{\"frame\":2,\"type\":\"down\",\"x\":540,\"y\":2020}\n"
            "{\"frame\":3,\"type\":\"up\",\"x\":540,\"y\":2020}\n"
            "{\"frame\":4,\"type\":\"down\",\"x\":200,\"y\":500}\n"
            "{\"frame\":5,\"type\":\"move\",\"x\":300,\"y\":500}\n"
            "{\"frame\":6,\"type\":\"up\",\"x\":300,\"y\":500}\n"
            "{\"frame\":7,\"click\":\"Play\"}\n"
            "{\"frame\":8,\"click\":\"Nope/Missing\"}\n",
            "replay.jsonl"));
        // Ten frames reach past the last scripted one, frame 8.
        for (int i = 0; i < 10; ++i) eng.Frame(1.f / 60);
        // Appended after the clicks, so the list is not in time order: the drag of frames 4 to 6
        // follows "click@7". Copied before the surface is destroyed.
        for (auto& s : surface->log) events.push_back(s);
        Destroy(&r->gameObject());
        Destroy(&surface->gameObject());
        eng.Frame(1.f / 60);
        return events;
    };
    Log::StartCapture();
    auto first = run();
    // A scripted click on a path that does not exist is logged, and the run carries on.
    EXPECT_TRUE(Log::ContainsCaptured("Nope/Missing"));
    Log::StopCapture();
    auto second = run();
    EXPECT_EQ(first, second);
    // Comparing the runs alone would also pass if both recorded nothing, so the exact events are
    // checked too.
    EXPECT_EQ(first, (std::vector<std::string>{"click@3", "click@7", "begin", "drag", "end"}));
}

}  // namespace
}  // namespace rs::test

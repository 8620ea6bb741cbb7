/*
 * Checks how UiSystem turns raw pointer input into enter, down, up, click and exit hooks on scene
 * objects. A test queues pointer events on Input, then calls frame() to start the input frame and
 * step the scene; probes on the objects write the hooks they receive into one shared log. take()
 * returns that log and empties it, so an expectation covers just the hooks since the last look, in
 * exact order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "engine/view/Screen.h"

using namespace ft;

namespace {

// Logs the pointer hooks its object receives as "name:hook".
struct PointerProbe : Component {
    std::vector<std::string>* log;
    std::string name;
    PointerProbe(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void onPointerDown(const PointerEvent&) { log->push_back(name + ":down"); }
    void onPointerUp(const PointerEvent&) { log->push_back(name + ":up"); }
    void onPointerClick(const PointerEvent&) { log->push_back(name + ":click"); }
    void onPointerEnter(const PointerEvent&) { log->push_back(name + ":enter"); }
    void onPointerExit(const PointerEvent&) { log->push_back(name + ":exit"); }
};

// A 1000 x 1000 screen: a full-screen catcher first, then a button at 100..300 x 100..200 with a
// label over it that does not take hits.
struct UiEventsTest : ::testing::Test {
    std::vector<std::string> log;
    // These members build on each other in this order: the scene takes the services, and `input`
    // and `ui` are references obtained from the two, so neither may be declared earlier.
    Services services;
    Scene scene{services};
    Input& input = services.get<Input>();
    UiSystem& ui = scene.addSystem<UiSystem>();
    SceneObject* catcher = nullptr;
    SceneObject* button = nullptr;

    void SetUp() override {
        services.get<Screen>() = {1000, 1000, 1};
        auto& root = scene.create("canvas");
        // Reference and screen have the same size, so the canvas factor is 1 and widget units
        // equal the pixels fed to Input.
        root.add<Canvas>().referenceResolution = {1000, 1000};
        root.add<Widget>().raycastTarget = false;
        catcher = &place(root, "catcher", {0, 0}, {1000, 1000});
        button = &place(root, "button", {100, 100}, {200, 100});
        // The label has a probe like the others, so a hook wrongly given to it would show up in
        // the log under its name.
        place(*button, "label", {0, 0}, {200, 100}).get<Widget>()->raycastTarget = false;
    }

    SceneObject& place(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size) {
        auto& o = scene.create(name, &parent);
        auto& w = o.add<Widget>();
        // Anchors and pivot in the lower-left corner make `at` the offset from the parent's corner
        // and `size` the whole size.
        w.anchorMin = w.anchorMax = w.pivot = {0, 0};
        w.anchoredPosition = at;
        w.sizeDelta = size;
        o.add<PointerProbe>(&log, name);
        return o;
    }

    void frame() {
        input.beginFrame();
        scene.step(0.02f);
    }
    // Leaves an empty log behind, so the next expectation starts afresh.
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(UiEventsTest, TopmostWidgetGetsDownUpAndClick) {
    input.pointerDown(1, 150, 150);
    frame();
    EXPECT_EQ(take(), (Log{"button:enter", "button:down"}));
    EXPECT_EQ(ui.pressed(), button->get<Widget>());
    // Ten pixels of travel still end on the button, so this counts as a click.
    input.pointerUp(1, 160, 150);
    frame();
    EXPECT_EQ(take(), (Log{"button:up", "button:click", "button:exit"}));  // the finger has left
}

TEST_F(UiEventsTest, PressAndReleaseWithinOneFrameIsAWholeClick) {
    input.pointerDown(1, 150, 150);
    input.pointerUp(1, 150, 150);
    frame();
    EXPECT_EQ(take(), (Log{"button:enter", "button:down", "button:up", "button:click", "button:exit"}));
}

TEST_F(UiEventsTest, ReleaseElsewhereGivesUpToThePressedWidgetButNoClick) {
    input.pointerDown(1, 150, 150);
    frame();
    input.pointerMove(1, 600, 600);
    frame();
    EXPECT_EQ(take(), (Log{"button:enter", "button:down", "button:exit", "catcher:enter"}));
    // The press belongs to the button until release: it gets the up although the finger is over
    // the catcher, which had no down and so gets no click.
    input.pointerUp(1, 600, 600);
    frame();
    EXPECT_EQ(take(), (Log{"button:up", "catcher:exit"}));
}

TEST_F(UiEventsTest, MouseHoverEntersAndExitsAsItMovesBetweenWidgets) {
    input.pointerMove(0, 600, 600);
    frame();
    input.pointerMove(0, 150, 150);
    frame();
    EXPECT_TRUE(ui.isPointerOverWidget());
    // The old widget's exit comes before the new one's enter.
    EXPECT_EQ(take(), (Log{"catcher:enter", "catcher:exit", "button:enter"}));
    input.pointerMove(0, 150, 160);
    frame();
    EXPECT_TRUE(take().empty());  // moving within a widget says nothing
}

TEST_F(UiEventsTest, CatcherGetsOnlyPressesThatMissEveryOtherWidget) {
    struct Case {
        Vec2 at;
        std::string receiver;
    };
    // (299, 199) lies one pixel inside the button's far corner at (300, 200), and (301, 150) one
    // pixel past its right edge.
    for (Case c : {Case{{150, 150}, "button"}, Case{{600, 600}, "catcher"}, Case{{299, 199}, "button"},
                   Case{{301, 150}, "catcher"}}) {
        input.pointerDown(1, c.at.x, c.at.y);
        input.pointerUp(1, c.at.x, c.at.y);
        frame();
        Log got = take();
        // A tap logs enter, down, up, click and exit, so index 1 is the down and index 3 the
        // click.
        EXPECT_EQ(got[1], c.receiver + ":down") << c.at.x << "," << c.at.y;
        EXPECT_EQ(got[3], c.receiver + ":click");
    }
    button->setActive(false);  // a hidden button no longer shields the play area
    input.pointerDown(1, 150, 150);
    frame();
    EXPECT_EQ(take(), (Log{"catcher:enter", "catcher:down"}));
}

TEST_F(UiEventsTest, ButtonRaisesOnClickOnlyWhileInteractable) {
    auto& b = button->add<Button>();
    int clicks = 0;
    // The listeners add different amounts so the total tells which ran: 11 is one click heard by
    // both, while 22 would mean the disabled button fired too.
    b.onClick.add([&] { ++clicks; });
    b.onClick.add([&] { clicks += 10; });
    for (bool interactable : {true, false}) {
        b.interactable = interactable;
        input.pointerDown(1, 150, 150);
        input.pointerUp(1, 150, 150);
        frame();
    }
    EXPECT_EQ(clicks, 11);
    EXPECT_EQ(take()[1], "button:down");  // other components still hear a disabled button's gestures
}

TEST_F(UiEventsTest, WidgetDestroyedByItsOwnDownHandlerIsNotTouchedAgain) {
    struct SelfDestruct : Component {
        void onPointerDown(const PointerEvent&) { scene().destroyNow(object()); }
    };
    button->add<SelfDestruct>();
    input.pointerDown(1, 150, 150);
    frame();
    // The pressed widget is gone by now. The release must reach neither it nor the catcher that
    // now lies under the finger, so the log ends at the down.
    input.pointerUp(1, 150, 150);
    frame();
    EXPECT_EQ(take(), (Log{"button:enter", "button:down"}));
}

// Gesture listeners on buttons, the play area's catcher and the tap ripple, through the pointer.
#include "GameFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "game/input/ButtonListeners.h"
#include "game/input/displayClicks.h"

using fixture::GameFixture;

namespace {

const ft::Vec2 kCentre{640, 360};     // on the test's button, over the ground
const ft::Vec2 kSky{100, 360};        // beside the ground: a ray there hits nothing
const ft::Vec2 kElsewhere{640, 100};  // off the button

class GestureTest : public GameFixture {
protected:
    int raised = 0;

    void SetUp() override {
        build({}, [](ft::Scene& s, game::GameController&) { ground(s); });
        step();
    }
    // A 100-pixel button in the middle of the screen carrying listener L.
    template <class L>
    L& listenerOn(bool interactable) {
        auto& o = scene->create("Button");
        o.add<ft::Widget>().sizeDelta = {100, 100};
        o.add<ft::Button>().interactable = interactable;
        return o.add<L>();
    }
    std::function<void()> count() {
        return [this] { ++raised; };
    }
    // The play area's catcher: a widget over the whole screen.
    void catcher() {
        auto& o = scene->create("PlayArea");
        auto& w = o.add<ft::Widget>();
        w.anchorMin = {0, 0};
        w.anchorMax = {1, 1};
        w.sizeDelta = {0, 0};
        o.add<game::displayClicks>();
    }
    void clickThenWait(float seconds) {
        tapAt(kCentre);
        run(seconds - fixture::kDt);
    }
};

TEST_F(GestureTest, DoubleClickRaisesOnlyWithinTheWindowAndOnlyWhenInteractable) {
    struct Case {
        float gap;
        bool interactable;
        int raised, clicksAfter;
    } cases[] = {
        {0.3f, true, 1, 0},
        {0.5f, true, 0, 1},   // the first window closed after 0.4 s; the second click opens a new one
        {0.2f, false, 0, 0},  // used up without effect
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        auto& l = listenerOn<game::ButtonDoubleClickListener>(c.interactable);
        l.onDoubleClick.add(count());
        raised = 0;
        clickThenWait(c.gap);
        tapAt(kCentre);
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(l.clicks, c.clicksAfter);
        if (c.raised) {
            tapAt(kCentre);  // a third click opens a new window
            EXPECT_EQ(raised, 1);
            EXPECT_EQ(l.clicks, 1);
        }
        scene->destroy(l.object());
        run(1);
    }
}

TEST_F(GestureTest, LongPressRaisesOncePerPress) {
    auto& l = listenerOn<game::ButtonLongPressListener>(true);
    l.onLongPress.add(count());
    fingerDown(kCentre);
    run(0.45f);
    EXPECT_EQ(raised, 0);
    run(0.1f);
    EXPECT_EQ(raised, 1);
    fingerMove(kElsewhere);  // leaving the button cancels nothing
    run(2);
    EXPECT_EQ(raised, 1);
    fingerUp(kElsewhere);
    step();
    EXPECT_FALSE(l.isPointerDown);

    // A release before the hold time raises nothing, and the next press times from 0.
    fingerDown(kCentre);
    run(0.3f);
    fingerUp(kCentre);
    step();
    fingerDown(kCentre);
    run(0.45f);
    EXPECT_EQ(raised, 1);
    run(0.1f);
    EXPECT_EQ(raised, 2);
    fingerUp(kCentre);
    step();
}

TEST_F(GestureTest, LongPressOnAButtonThatIsNotInteractableRaisesNothing) {
    auto& l = listenerOn<game::ButtonLongPressListener>(false);
    l.onLongPress.add(count());
    fingerDown(kCentre);
    run(1);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(l.isLongPressed);
}

TEST_F(GestureTest, SimpleListenersAnswerTheirGestureOnlyWhileInteractable) {
    // The mouse hovers in, presses, releases and hovers out: one of each gesture.
    auto gestures = [&] {
        input().pointerMove(0, kCentre.x, kCentre.y);
        step();
        input().pointerDown(0, kCentre.x, kCentre.y);
        step();
        input().pointerUp(0, kCentre.x, kCentre.y);
        step();
        input().pointerMove(0, kElsewhere.x, kElsewhere.y);
        step();
    };
    auto check = [&](auto& listener, ft::EventList& events, bool interactable) {
        events.add(count());
        raised = 0;
        gestures();
        EXPECT_EQ(raised, interactable ? 1 : 0);
        scene->destroy(listener.object());
        step();
    };
    for (bool interactable : {false, true}) {
        SCOPED_TRACE(interactable);
        auto& down = listenerOn<game::ButtonPointerDownListener>(interactable);
        check(down, down.onPointerDownEvent, interactable);
        auto& up = listenerOn<game::ButtonPointerUpListener>(interactable);
        check(up, up.onPointerUpEvent, interactable);
        auto& enter = listenerOn<game::ButtonPointerEnterListener>(interactable);
        check(enter, enter.onPointerEnterEvent, interactable);
        auto& exit = listenerOn<game::ButtonPointerExitListener>(interactable);
        check(exit, exit.onPointerExitEvent, interactable);
    }
}

TEST_F(GestureTest, PressesOnThePlayAreaSpeedUpToJustPastTwoPointOne) {
    catcher();
    gc->setEnabled(false);  // no decay in between: only the presses count
    for (int i = 0; i < 11; ++i) {
        fingerDown(kSky);
        step();
        EXPECT_TRUE(gc->canDrag);
        fingerUp(kSky);
        step();
        EXPECT_FALSE(gc->canDrag);
    }
    EXPECT_NEAR(gc->currentScale, 2.1f, 1e-5f);
    for (auto [before, after] : {std::pair{2.1f, 2.1f}, {2.5f, 2.5f}, {2.09f, 2.19f}}) {
        gc->currentScale = before;
        tapAt(kSky);
        EXPECT_FLOAT_EQ(gc->currentScale, after);
    }
}

TEST_F(GestureTest, TheSpeedUpDecaysBetweenQuickPresses) {
    catcher();
    for (int i = 0; i < 11; ++i) tapAt(kSky);
    EXPECT_LT(gc->currentScale, 2.1f);
    EXPECT_GT(gc->currentScale, 2.1f - 11 * 0.3f * 2.2f * fixture::kDt);
}

TEST_F(GestureTest, ClickLeavesARippleOnTheTownForOneSecond) {
    catcher();
    tapAt(kSky);
    EXPECT_TRUE(scene->findAll("Ripple").empty());

    std::vector<ft::Ref<ft::SceneObject>> ripples;
    std::vector<double> born;
    for (float x : {600.0f, 640.0f, 680.0f}) {
        tapAt({x, 300});
        for (ft::SceneObject* r : scene->findAll("Ripple"))
            if (std::find(ripples.begin(), ripples.end(), ft::Ref<ft::SceneObject>(*r)) == ripples.end()) {
                ripples.emplace_back(*r);
                born.push_back(scene->time().time);
                ft::Ray ray = ft::Camera::main(*scene)->screenPointToRay({x, 300});
                ft::Vec3 under = ray.point(-ray.origin.y / ray.direction.y);  // on the ground
                EXPECT_NEAR(ft::distance(r->position(), under), 0, 0.1f);
                ft::Quat flat = ft::Quat::axisAngle({1, 0, 0}, 90 * ft::kDegToRad);
                EXPECT_NEAR(ft::distance(r->rotation() * ft::Vec3{0, 0, 1}, flat * ft::Vec3{0, 0, 1}), 0, 1e-4f);
            }
        step(6);
    }
    ASSERT_EQ(ripples.size(), 3u);
    EXPECT_EQ(scene->findAll("Ripple").size(), 3u);  // all three at once
    for (size_t i = 0; i < ripples.size(); ++i) {
        stepUntil([&] { return !ripples[i]; }, 120);
        EXPECT_NEAR(scene->time().time - born[i], 1, 2.5 * fixture::kDt);  // game time, sped up by the taps
    }
}

}  // namespace

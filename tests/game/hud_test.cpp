// The HUD's own answers to the player: the pause, the buttons' pressed and hover looks, the
// camera shown to a free car or a new one.
#include "GameFixture.h"
#include "content/ButtonLook.h"
#include "content/Hud.h"
#include "engine/nav/NavAgent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/core/CameraFocus.h"
#include "game/frontend/PauseControl.h"
#include "game/vehicles/carController.h"

using fixture::GameFixture;

namespace {

class HudTest : public GameFixture {
protected:
    void start(const fixture::Stage& stage = {}) {
        build(stage, [](ft::Scene& s, game::GameController& g) { content::buildHud(s, g); });
        step(2);
        // The stage's one reset point lets a fleet of several in one by one.
        EXPECT_GE(stepUntil([&] { return gc->carEntry().waiting() == 0; }, 10 * 60), 0);
        step();
    }
    ft::SceneObject& widget(const char* name) { return *scene->find(name); }
    ft::Vec2 centreOf(const char* name) { return widget(name).get<ft::Widget>()->rect().centre(); }
    void click(const char* name) { tapAt(centreOf(name)); }
    ft::Color colorOf(const char* name) { return widget(name).get<ft::Image>()->color; }
    ft::Vec3 viewCentre() {
        ft::Vec3 c;
        EXPECT_TRUE(game::viewCentre(*scene, c));
        return c;
    }
    // The cars the controller spawned, parked where the test puts them: still, and free.
    std::vector<game::carController*> parkCars(std::vector<ft::Vec3> where) {
        auto cars = all<game::carController>();
        EXPECT_EQ(cars.size(), where.size());
        for (size_t i = 0; i < cars.size() && i < where.size(); ++i) {
            cars[i]->object().get<ft::NavAgent>()->setEnabled(false);
            cars[i]->object().setPosition(where[i]);
        }
        return cars;
    }
};

TEST_F(HudTest, PauseStandsTheTownStillUntilResume) {
    start({.taxis = 1});
    auto* car = all<game::carController>()[0];
    run(1);
    ft::SceneObject& menu = widget("PauseMenu");
    EXPECT_FALSE(menu.activeSelf());

    click("PauseButton");
    ASSERT_TRUE(menu.activeSelf());
    step();  // the pause holds from the frame after the click
    const double time = scene->time().time;
    const ft::Vec3 at = car->object().position();
    const float money = gc->wallet().balance(), scale = gc->currentScale;
    tapAt({20, 20});  // on the backdrop, not on the play area behind it
    run(5);
    EXPECT_EQ(scene->time().time, time);
    EXPECT_EQ(car->object().position(), at);
    EXPECT_EQ(gc->wallet().balance(), money);
    EXPECT_EQ(gc->currentScale, scale);
    EXPECT_FALSE(gc->canDrag);

    click("ResumeButton");  // answers while everything else stands still
    EXPECT_FALSE(menu.activeSelf());
    run(1);
    EXPECT_NEAR(scene->time().time - time, 1, 2 * fixture::kDt);
    EXPECT_NE(car->object().position(), at);
}

TEST_F(HudTest, TheRecordOpensFromThePauseMenuWithItsCountsAndGoesBackToIt) {
    start({.taxis = 1});
    gc->AddMoney(45);
    gc->AddMoney(20);
    run(61);  // the first minute of play is over
    click("PauseButton");
    step();
    click("RecordButton");
    ft::SceneObject& panel = widget("RecordPanel");
    ASSERT_TRUE(panel.activeSelf());
    EXPECT_TRUE(scene->paused());
    EXPECT_FALSE(widget("PauseCard").activeSelf());
    auto text = [&](const char* name) { return widget(name).get<ft::Text>()->text; };
    EXPECT_EQ(text("RecordRides"), "2");
    EXPECT_EQ(text("RecordEarned"), "$65");
    EXPECT_EQ(text("RecordBestFare"), "$45");
    EXPECT_EQ(text("RecordPlayed"), "1 min");
    // The first minute's bar is the tallest; the minute now running has nothing yet.
    EXPECT_EQ(widget("RecordBar58").get<ft::Image>()->fillAmount, 1);
    EXPECT_EQ(widget("RecordBar59").get<ft::Image>()->fillAmount, 0);
    EXPECT_EQ(text("RecordChartScale"), "Best minute $65");
    click("RecordBackButton");
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(widget("PauseCard").activeInHierarchy());
    click("ResumeButton");
    EXPECT_FALSE(widget("PauseMenu").activeSelf());
}

TEST_F(HudTest, ATapOutsideTheLeaderboardClosesItAndGoesNoFurther) {
    prefs().setFloat("totalMoney", 1000);  // the taxi button could buy
    start({.taxis = 1});
    ft::SceneObject& board = widget("LeaderboardPanel");
    const ft::Rect inside = board.get<ft::Widget>()->rect();
    struct Case {
        const char* where;
        bool closes;
    };
    for (Case c : {Case{"TaxiButton", true}, Case{"MoneyPanel", true}, Case{"town", true},
                   Case{"LeaderboardPanel", false}, Case{"LeaderboardButton", true}}) {
        SCOPED_TRACE(c.where);
        click("LeaderboardButton");
        ASSERT_TRUE(board.activeSelf());
        const float money = gc->wallet().balance(), scale = gc->currentScale;
        const size_t taxis = all<game::carController>().size();
        // The town: below the board, above the shop.
        ft::Vec2 at = std::string(c.where) == "town" ? ft::Vec2{inside.centre().x, inside.y - 10} : centreOf(c.where);
        tapAt(at);
        EXPECT_EQ(board.activeSelf(), !c.closes);
        EXPECT_EQ(gc->wallet().balance(), money);  // the taxi under the tap is not bought
        EXPECT_EQ(gc->currentScale, scale);        // nor is the town sped up
        EXPECT_EQ(all<game::carController>().size(), taxis);
        if (board.activeSelf()) click("LeaderboardButton");
        EXPECT_FALSE(widget("LeaderboardBackdrop").activeSelf());
    }
}

TEST_F(HudTest, ButtonsLookPressedWhileHeldAndLitUnderTheMouse) {
    start();
    for (const char* name : {"PauseButton", "LeaderboardButton", "MoneyPanel"}) {
        SCOPED_TRACE(name);
        const ft::Color base = colorOf(name);
        input().pointerMove(0, centreOf(name).x, centreOf(name).y);  // the mouse, no button held
        step();
        EXPECT_TRUE(widget(name).get<content::ButtonLook>()->hovered());
        EXPECT_NE(colorOf(name), base);
        input().pointerMove(0, 640, 360);
        step();
        EXPECT_EQ(colorOf(name), base);

        // A finger: pressed while down, released as it lifts.
        fingerDown(centreOf(name));
        step();
        EXPECT_TRUE(widget(name).get<content::ButtonLook>()->pressed());
        EXPECT_LT(colorOf(name).r + colorOf(name).g + colorOf(name).b, base.r + base.g + base.b);
        fingerUp(centreOf(name));
        step();
        EXPECT_FALSE(widget(name).get<content::ButtonLook>()->pressed());
        if (widget("PauseMenu").activeSelf()) click("ResumeButton");
        if (widget("LeaderboardPanel").activeSelf()) click("LeaderboardButton");
    }
}

TEST_F(HudTest, AButtonThatCannotBePressedShowsNoPress) {
    start();
    gc->wallet().setBalance(0);  // nothing in the shop is affordable
    step();
    const ft::Color base = colorOf("TaxiButton");
    fingerDown(centreOf("TaxiButton"));
    step();
    EXPECT_EQ(colorOf("TaxiButton"), base);
    EXPECT_FALSE(widget("TaxiButton").get<content::ButtonLook>()->pressed());
    fingerUp(centreOf("TaxiButton"));
    step();
}

TEST_F(HudTest, DoubleClickOnTheMoneyGlidesToTheNearestFreeCar) {
    start({.taxis = 3});
    ASSERT_TRUE(enterFleet(3));
    auto cars = parkCars({{40, 0, 0}, {-150, 0, 5}, {120, 0, -5}});
    cars[0]->carMode = game::carController::CarControlMode::Booked;  // nearest, but carrying
    click("MoneyPanel");
    run(0.1f);
    click("MoneyPanel");
    run(0.7f);
    ft::Vec3 c = viewCentre();
    EXPECT_NEAR(c.x, 120, 0.5f);
    EXPECT_NEAR(c.z, -5, 0.5f);

    click("MoneyPanel");  // one click alone glides nowhere
    run(0.7f);
    EXPECT_NEAR(viewCentre().x, 120, 0.5f);
}

TEST_F(HudTest, APurchaseShowsTheNewCar) {
    start();
    gc->wallet().setBalance(1000);
    step();
    click("VanButton");
    ASSERT_GE(stepUntil([&] { return static_cast<bool>(gc->fleet().boughtCar); }, 60), 0);  // its turn into the town
    const ft::Vec3 placed = gc->fleet().boughtCar->position();
    gc->fleet().boughtCar->get<ft::NavAgent>()->setEnabled(false);
    run(0.7f);
    ft::Vec3 c = viewCentre();
    EXPECT_NEAR(c.x, placed.x, 0.5f);
    EXPECT_NEAR(c.z, placed.z, 0.5f);
}

TEST_F(HudTest, ANewCarIsShownOnlyOnceTheFingerLifts) {
    start();
    gc->wallet().setBalance(1000);
    step();
    fingerDown({640, 300});  // drawing a path or panning: the view must stay under the finger
    step();
    const ft::Vec3 before = viewCentre();
    gc->AddVans();  // a van bought while the finger is down
    ASSERT_GE(stepUntil([&] { return static_cast<bool>(gc->fleet().boughtCar); }, 60), 0);
    gc->fleet().boughtCar->get<ft::NavAgent>()->setEnabled(false);
    run(0.7f);
    EXPECT_NEAR(ft::distance(viewCentre(), before), 0, 0.01f);

    fingerUp({640, 300});
    step();  // the glide starts towards where the car is now
    const ft::Vec3 placed = gc->fleet().boughtCar->position();
    run(0.7f);
    ft::Vec3 c = viewCentre();
    EXPECT_NEAR(c.x, placed.x, 0.5f);
    EXPECT_NEAR(c.z, placed.z, 0.5f);
}

}  // namespace

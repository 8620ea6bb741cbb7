// The HUD laid out on phones and tablets, portrait and landscape, with and without a notch.
#include "GameFixture.h"
#include "RideFixture.h"
#include "game/guide/FirstRide.h"
#include "content/Hud.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "engine/view/MarkerLayout.h"

using fixture::GameFixture;

namespace {

// Lays the real HUD over a stage. Tests change the screen and measure the widgets' rectangles.
class HudLayoutTest : public GameFixture {
protected:
    void SetUp() override {
        build({}, [](ft::Scene& s, game::GameController& gc) { content::buildHud(s, gc); });
        step(2);
    }
    // The name must exist and carry a widget, because neither lookup is checked.
    ft::Rect rectOf(const char* name) { return scene->find(name)->get<ft::Widget>()->rect(); }
};

// The comparisons are strict, so rectangles that only share an edge do not overlap: with x = 0,
// width 10 and x = 10, 10 < 10 is false.
bool overlap(const ft::Rect& a, const ft::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(HudLayoutTest, EveryButtonFitsInsideTheSafeAreaAndUnderAFingertip) {
    struct Case {
        float cssWidth, cssHeight, ratio;
        ft::Screen::Insets safe;  // CSS pixels
    } cases[] = {
        {320, 568, 2, {}}, {320, 568, 3, {}},   {390, 844, 3, {0, 47, 0, 34}}, {844, 390, 3, {47, 0, 47, 21}},
        {568, 320, 2, {}}, {1024, 1366, 2, {}}, {1366, 1024, 2, {}},
    };
    const char* buttons[] = {"TaxiButton",   "VanButton",         "BusButton",
                             "PeopleButton", "LeaderboardButton", "PauseButton"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cssWidth << "x" << c.cssHeight);
        auto& screen = services.get<ft::Screen>();
        screen.width = c.cssWidth * c.ratio;
        screen.height = c.cssHeight * c.ratio;
        screen.dpiScale = c.ratio;
        screen.safeArea = {c.safe.left * c.ratio, c.safe.top * c.ratio, c.safe.right * c.ratio, c.safe.bottom * c.ratio};
        step(2);
        ft::Rect safe{screen.safeArea.left, screen.safeArea.bottom,
                      screen.width - screen.safeArea.left - screen.safeArea.right,
                      screen.height - screen.safeArea.top - screen.safeArea.bottom};
        for (int b = 0; b < 6; ++b) {
            const char* name = buttons[b];
            SCOPED_TRACE(name);
            ft::Rect r = rectOf(name);
            EXPECT_GE(r.x, safe.x);
            EXPECT_GE(r.y, safe.y);
            EXPECT_LE(r.x + r.width, safe.x + safe.width + 0.5f);
            EXPECT_LE(r.y + r.height, safe.y + safe.height + 0.5f);
            // A pulsing shop button shrinks to 0.7 of this; the corner buttons do not pulse.
            float pulse = b < 4 ? 0.7f : 1;
            EXPECT_GE(pulse * std::min(r.width, r.height) / c.ratio, 44);
            EXPECT_FALSE(overlap(r, rectOf("MoneyPanel")));
        }
        EXPECT_FALSE(overlap(rectOf("LeaderboardButton"), rectOf("TaxiButton")));
        // The guide's line sits clear of the panels and inside the safe area.
        const ft::Rect caption = rectOf("GuideCaption");
        for (const char* panel : {"MoneyPanel", "PauseButton", "LeaderboardButton", "TaxiButton", "PeopleButton"})
            EXPECT_FALSE(overlap(caption, rectOf(panel))) << panel;
        EXPECT_GE(caption.x, safe.x);
        EXPECT_LE(caption.x + caption.width, safe.x + safe.width + 0.5f);
        // A passenger's panel (at its smallest, 64 x 28 CSS pixels) anywhere along the top or the
        // bottom of the town finds a place clear of the HUD, where the town's panels are drawn.
        std::vector<ft::Rect> hudRects;
        for (const char* part : {"MoneyPanel", "PauseButton", "LeaderboardButton", "GuideCaption", "TaxiButton",
                                 "VanButton", "BusButton", "PeopleButton"})
            hudRects.push_back(rectOf(part));
        const ft::Vec2 panelSize{64 * c.ratio, 28 * c.ratio};
        for (float x = 0; x + panelSize.x <= screen.width; x += 8 * c.ratio) {
            for (float y : {screen.height - panelSize.y - safe.y, safe.y}) {
                ft::Rect panel{x, y, panelSize.x, panelSize.y};
                const ft::Vec2 move = ft::clearingMove(panel, hudRects, {screen.width, screen.height});
                panel.x += move.x;
                panel.y += move.y;
                for (const ft::Rect& r : hudRects) EXPECT_FALSE(panel.overlaps(r)) << "a panel at x " << x;
            }
        }
        // Landscape stands the shop on the right, where it leaves the bottom of the town free.
        bool landscape = c.cssWidth > c.cssHeight;
        ft::Rect taxi = rectOf("TaxiButton"), people = rectOf("PeopleButton");
        EXPECT_EQ(landscape, taxi.x == people.x);
        // The open leaderboard stays clear of the money.
        scene->find("LeaderboardPanel")->setActive(true);
        step();
        ft::Rect board = rectOf("LeaderboardPanel");
        EXPECT_FALSE(overlap(board, rectOf("MoneyPanel")));
        EXPECT_FALSE(overlap(board, rectOf("GuideCaption")));
        EXPECT_GE(board.y, 0);
        EXPECT_GE(board.x, 0);
        EXPECT_LE(board.x + board.width, screen.width);
        scene->find("LeaderboardPanel")->setActive(false);
    }
}

}  // namespace

namespace {

class GuideTest : public GameFixture {
protected:
    game::FirstRideGuide* guide() { return all<game::FirstRideGuide>()[0]; }
    void start() {
        build({1, 0, 0}, [](ft::Scene& s, game::GameController& gc) {
            ground(s);
            cameraInput(s);
            content::buildHud(s, gc);
        });
        step(2);
    }
};

TEST_F(GuideTest, TheFirstFarePaidEndsTheGuideForGood) {
    start();
    EXPECT_NE(guide()->stage(), game::FirstRideGuide::Stage::Done);
    gc->tapIcone->setActive(true);
    gc->AddMoney(20);
    step();
    EXPECT_EQ(guide()->stage(), game::FirstRideGuide::Stage::Done);
    EXPECT_EQ(prefs().getInt(game::kGuideDoneKey, 0), 1);
    EXPECT_FALSE(scene->find("GuideFinger")->activeSelf());
    EXPECT_TRUE(gc->tapIcone->activeSelf());  // the guide never hides the tap hint

    scene->unload();
    start();  // the same save: no guide
    EXPECT_EQ(guide()->stage(), game::FirstRideGuide::Stage::Done);
    EXPECT_FALSE(scene->find("GuideFinger")->activeInHierarchy());
}

TEST_F(GuideTest, APurchaseIsNotAFare) {
    start();
    gc->wallet().setBalance(gc->wallet().balance() - 10);  // what a purchase does to the money
    step();
    EXPECT_NE(guide()->stage(), game::FirstRideGuide::Stage::Done);
    EXPECT_FALSE(prefs().hasKey(game::kGuideDoneKey));
}

}  // namespace

namespace {

// The ride fixture adds waiting passengers and hiring, which the route test needs.
class GuideRideTest : public fixture::RideFixture {};

TEST_F(GuideRideTest, TheWayToTheDropOffEndsAtTheRidersDropLocation) {
    build({}, [](ft::Scene& s, game::GameController& gc) {
        ground(s);
        cameraInput(s);
        content::buildHud(s, gc);
    });
    step();
    game::OPController* p = &waitingPassenger();
    for (int tries = 0; tries < 30 && p->wantedClass != fixture::Choice::Taxi; ++tries) {
        scene->destroy(p->object());
        spotCollider().setEnabled(true);
        p = &waitingPassenger();
    }
    game::carController& car = spawnCar(0);
    step(2);
    auto* guide = all<game::FirstRideGuide>()[0];
    ASSERT_EQ(guide->car(), &car);
    hire(car, *p);
    // The parking spot the car was roaming to is no drop location.
    car.targetNumber = (car.crtDistanceNumber + 1) % static_cast<int>(gc->places().drops.size());
    step(2);
    ASSERT_EQ(guide->stage(), game::FirstRideGuide::Stage::ToDrop);
    ASSERT_FALSE(guide->trace().empty());
    ft::Vec3 end = guide->trace().back(), drop = dropOf(car).position();
    EXPECT_LT(ft::Vec2(end.x - drop.x, end.z - drop.z).length(), 10);
}

}  // namespace

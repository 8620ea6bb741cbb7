// Cars that touch are wrecked and removed; the repair panel brings them back one by one.
#include "GameFixture.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/view/Polyline.h"
#include "game/vehicles/CarPathDraw.h"
#include "game/vehicles/RepairController.h"
#include "game/vehicles/carController.h"

using fixture::GameFixture;
using game::carController;

namespace {

// Stages wrecks and repairs in a running scene and checks their timing, order and leftovers. SetUp
// hangs a RepairController with its bar and label on a panel and hands that panel to the game
// controller. Tests place cars with carAt, which parks them with their agents off, then move one
// to within 3 units of another and step, so a collision happens exactly when wanted. Cars are told
// apart by name: carAt records its own in known, and newCars reports those that have appeared
// since.
class CrashTest : public GameFixture {
protected:
    ft::SceneObject* panel = nullptr;
    ft::Image* bar = nullptr;
    ft::Text* count = nullptr;
    std::vector<std::string> known;  // names of the cars the test has seen, so new ones stand out

    void SetUp() override {
        build({}, [&](ft::Scene& s, game::GameController& g) {
            panel = &s.create("RepairPanel");
            bar = &s.create("Bar", panel).add<ft::Image>();
            count = &s.create("Count", panel).add<ft::Text>();
            auto& rc = panel->add<game::RepairController>();
            rc.slider = bar;
            rc.rapairTxt = count;
            g.repairPanel = *panel;
        });
        step();
    }

    double now() const { return scene->time().time; }

    // A started car of this class, standing at `at` with its agent off.
    carController& carAt(int number, ft::Vec3 at) {
        auto& cc = *scene->spawn(gc->fleet().carTemplate, gc->object().position()).get<carController>();
        // Set before the step below, which starts the car, so that it starts under this number.
        cc.currentCarNumber = number;
        step();
        park(cc, at);
        known.push_back(cc.object().name);
        return cc;
    }
    static void park(carController& cc, ft::Vec3 at) {
        // The agent goes off first, so that it cannot drive the car away from the spot it is put
        // on.
        cc._agent->setEnabled(false);
        cc.object().setPosition(at);
    }
    // Cars spawned since the test last looked.
    std::vector<carController*> newCars() {
        // A name joins known as soon as it is reported, so a later call does not return the same
        // car again. This relies on each spawned car having a name of its own.
        std::vector<carController*> fresh;
        for (auto* c : all<carController>())
            if (std::find(known.begin(), known.end(), c->object().name) == known.end()) {
                fresh.push_back(c);
                known.push_back(c->object().name);
            }
        return fresh;
    }
    // A wreck shows by its first child being switched off; the car object itself stays until its
    // removal.
    static bool wrecked(const carController& c) { return !c.object().child(0)->activeSelf(); }
    size_t effects(const char* name) { return scene->findAll(name).size(); }
};

TEST_F(CrashTest, TouchingCarsAreBothWreckedAndComeBackInTheOrderOfRemoval) {
    carController& taxi = carAt(0, {-60, 0, 0});
    carController& van = carAt(1, {60, 0, 0});
    // These turn false once the cars are destroyed, so the loop below can watch for the removal
    // without using taxi and van, which dangle by then.
    ft::Ref<ft::SceneObject> refs[] = {taxi.object(), van.object()};
    van.object().setPosition({-60, 0, 3});
    ASSERT_GE(stepUntil([&] { return wrecked(taxi) || wrecked(van); }, 5), 0);
    double crash = now();
    for (carController* c : {&taxi, &van}) {  // each by its own collision callback
        EXPECT_TRUE(wrecked(*c));
        EXPECT_FALSE(c->_agent->enabled());
        EXPECT_FALSE(c->drawPath->enabled());
        EXPECT_FALSE(c->object().get<ft::Polyline>()->enabled());
        EXPECT_FALSE(c->selectIcon->activeSelf());
        EXPECT_TRUE(c->isInvoking("ResetPosition"));
    }
    EXPECT_EQ(effects("Hit"), 2u);
    EXPECT_EQ(effects("Smoke"), 2u);
    EXPECT_EQ(scene->find("Hit")->localScale(), ft::Vec3::uniform(10));
    EXPECT_TRUE(all<game::OPController>().empty());  // empty cars leave no passenger behind

    std::vector<int> removed;
    // The limit lies a second past the latest removal allowed, so a car that never goes fails the
    // size check below instead of hanging the test.
    while (removed.size() < 2 && now() - crash < 4) {
        step();
        for (int i = 0; i < 2; ++i)
            if (!refs[i] && std::find(removed.begin(), removed.end(), i) == removed.end()) {
                removed.push_back(i);
                // A car goes between 2 and 3 seconds after the crash, give or take the frames in
                // which the crash and the removal are noticed.
                EXPECT_GE(now() - crash, 2 - fixture::kDt);
                EXPECT_LE(now() - crash, 3 + 2 * fixture::kDt);
            }
    }
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(gc->fleet().repairQueue(), (std::vector<int>{removed[0], removed[1]}));  // car number = index here
    EXPECT_EQ(effects("Hit"), 0u);                                                     // the effects go with the cars

    for (int k = 0; k < 2; ++k) {
        std::vector<carController*> back;
        ASSERT_GE(stepUntil([&] { return !(back = newCars()).empty(); }, 12 * 60), 0);
        ASSERT_EQ(back.size(), 1u);
        step();  // it starts
        // If the van went first, removed is {1, 0} and the first car back must be number 1.
        EXPECT_EQ(back[0]->currentCarNumber, removed[k]);
        EXPECT_EQ(back[0]->carClass, static_cast<game::CarClass>(removed[k]));
        EXPECT_FALSE(wrecked(*back[0]));
        EXPECT_NEAR(ft::distance(back[0]->object().position(), gc->places().resetPoints[0]->position()), 0, 1);
        scene->destroy(back[0]->object());  // out of the way of the next one
    }
}

TEST_F(CrashTest, RepairsComeFiveSecondsAfterThePanelShowsThenEverySixCountingDown) {
    // Neither ascending nor descending, so repairs made in order of class number could not pass
    // for the order of the queue.
    gc->fleet().stageRepairs({2, 0, 1});
    step();
    ASSERT_TRUE(panel->activeSelf());
    double shown = now();
    std::vector<std::string> labels;
    std::vector<double> repairs;
    std::vector<int> classes;
    bool halfFilled = false;
    // The last repair is due 5 + 6 + 6 = 17 seconds after the panel shows; 20 leaves room and
    // still ends the loop on a failure.
    while (repairs.size() < 3 && now() - shown < 20) {
        step();
        // Only changes of the label are kept, so over all three repairs it has to read 3, 2, 1
        // just once.
        if (!count->text.empty() && (labels.empty() || labels.back() != count->text)) labels.push_back(count->text);
        // Catches the bar on its way, which a jump straight from empty to full would not satisfy.
        halfFilled |= bar->fillAmount > 0.3f && bar->fillAmount < 0.9f;
        for (auto* c : newCars()) {
            repairs.push_back(now());
            classes.push_back(c->currentCarNumber);
            step();  // it starts at the reset point; send it away from the next one
            // The size already counts this car, so the three go to x = -210, -170 and -130, clear
            // of one another.
            park(*c, {-250.0f + 40 * repairs.size(), 0, 0});
        }
    }
    ASSERT_EQ(repairs.size(), 3u);
    EXPECT_NEAR(repairs[0] - shown, 5, 1.5 * fixture::kDt);
    EXPECT_NEAR(repairs[1] - repairs[0], 6, 1.5 * fixture::kDt);
    EXPECT_NEAR(repairs[2] - repairs[1], 6, 1.5 * fixture::kDt);
    EXPECT_EQ(classes, (std::vector<int>{2, 0, 1}));
    EXPECT_TRUE(halfFilled);
    step(2);
    EXPECT_EQ(labels, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(gc->fleet().repairQueue().empty());
    EXPECT_EQ(gc->fleet().repairCursor(), 0);
    // Longer than the 5 and 6 second waits, so a surplus repair would show itself.
    run(8);
    EXPECT_TRUE(newCars().empty());
}

TEST_F(CrashTest, HidingThePanelMidFillStopsItWithoutARepair) {
    gc->fleet().stageRepairs({1});
    step();
    ASSERT_TRUE(panel->activeSelf());
    // Two of the 5 seconds before a repair, so the bar is partly filled and no car is due yet.
    run(2);
    float fill = bar->fillAmount;
    EXPECT_GT(fill, 0);
    panel->setActive(false);
    // No step comes between: the queue and the cursor are reset within the setActive call itself.
    EXPECT_TRUE(gc->fleet().repairQueue().empty());
    EXPECT_EQ(gc->fleet().repairCursor(), 0);
    run(10);
    EXPECT_TRUE(all<carController>().empty());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(bar->fillAmount, fill);
}

TEST_F(CrashTest, WreckWhileCarryingLosesThePassengerAndFreesTheDropAtOnce) {
    carController& taxi = carAt(0, {-60, 0, 0});
    carController& other = carAt(1, {60, 0, 0});
    ft::SceneObject& rider = scene->spawn(gc->femaleOPC, {-60, 0, 0});
    step();
    // Puts the passenger aboard by hand: hidden, a child of the car and set as its rider, all
    // before SetDestination books the drop.
    rider.setActive(false);
    rider.setParent(&taxi.object());
    taxi.rider = rider;
    taxi.SetDestination();
    ASSERT_EQ(taxi.carMode, carController::CarControlMode::Booked);
    // Taken before the crash, so the check afterwards looks at this same drop whatever number the
    // car holds by then.
    ft::SceneObject& drop = *gc->places().drops[taxi.crtDistanceNumber];
    ASSERT_TRUE(drop.activeSelf());
    ft::Ref<ft::SceneObject> riderRef(rider);
    size_t passengers = all<game::OPController>().size();

    other.object().setPosition({-60, 0, 3});
    step();
    double crash = now();
    ASSERT_TRUE(wrecked(taxi));
    EXPECT_FALSE(drop.activeSelf());                              // another car may take it from now on
    EXPECT_EQ(all<game::OPController>().size(), passengers + 1);  // one new passenger, the rider still there
    EXPECT_TRUE(riderRef);
    EXPECT_FALSE(taxi.infoPanel->activeSelf());
    // The rider outlives the crash by about 0.1 seconds, so the passenger count rises by one at
    // first and then falls back.
    ASSERT_GE(stepUntil([&] { return !riderRef; }, 60), 0);
    EXPECT_NEAR(now() - crash, 0.1, 1.5 * fixture::kDt);
    EXPECT_EQ(all<game::OPController>().size(), passengers);
}

TEST_F(CrashTest, OnlyTheFirstContactWrecksAndOtherLayersDoNothing) {
    carController& a = carAt(0, {-60, 0, 0});
    auto& walker = scene->create("Walker");
    // The walker stands right on the car with a body and a collider of its own, so the layer is
    // what sets it apart from a car here.
    walker.setLayer(10);
    walker.add<ft::RigidBody>();
    walker.add<ft::SphereCollider>(2.0f);
    walker.setPosition({-60, 0, 0});
    step(3);
    EXPECT_FALSE(wrecked(a));
    scene->destroy(walker);

    // Two more cars onto the first in one step: each is wrecked once, however many it touches.
    carController& b = carAt(1, {0, 0, 60});
    carController& c = carAt(2, {60, 0, 0});
    b.object().setPosition({-60, 0, 3});
    c.object().setPosition({-60, 0, -3});
    step();
    for (carController* car : {&a, &b, &c}) EXPECT_TRUE(wrecked(*car));
    EXPECT_EQ(effects("Hit"), 3u);
    EXPECT_EQ(effects("Smoke"), 3u);
    // Just past the 3 seconds by which a wrecked car is gone, so all three are in the queue.
    run(3.2f);
    std::vector<int> queued = gc->fleet().repairQueue();
    // The order of removal is not fixed, so only the set of numbers is compared.
    std::sort(queued.begin(), queued.end());
    EXPECT_EQ(queued, (std::vector<int>{0, 1, 2}));
}

}  // namespace

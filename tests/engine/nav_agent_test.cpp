#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/Scene.h"
#include "tests/engine/nav_town.h"

using namespace ft;

namespace {

constexpr float kDt = 1.0f / 60;

// A car in the test road's lane, heading along it.
NavAgent& laneCar(Scene& s, Vec3 at) {
    SceneObject& o = s.create("car");
    o.setPosition(at);
    o.setRotation(Quat::euler(0, 90, 0));
    return o.add<NavAgent>();
}

struct NavAgentTest : ::testing::Test {
    Services services;
    Scene scene{services};
    NavSystem* nav = nullptr;

    void town(const NavSurfaceDesc& desc) { nav = &scene.addSystem<NavSystem>(NavSurface::build(desc)); }

    NavAgent& car(Vec3 at, float yawDeg, float speed) {
        SceneObject& o = scene.create("car");
        o.setPosition(at);
        o.setRotation(Quat::euler(0, yawDeg, 0));
        NavAgent& a = o.add<NavAgent>();
        a.speed = speed;
        return a;
    }

    // Steps frames until `done` holds or `seconds` pass; returns the seconds stepped.
    float runUntil(float seconds, const std::function<bool()>& done, const std::function<void()>& eachFrame = {}) {
        float t = 0;
        while (t < seconds && !done()) {
            if (eachFrame) eachFrame();
            scene.step(kDt);
            t += kDt;
        }
        return t;
    }

    static bool arrived(const NavAgent& a) { return a.planCount() > 0 && !a.hasPath(); }
};

float gap(const NavAgent& a, const NavAgent& b) { return distance(a.object().position(), b.object().position()); }

}  // namespace

TEST_F(NavAgentTest, ReachesTheDestinationInAboutTheTimeItsSpeedAllows) {
    town(navtown::road(400, 24));
    struct Case {
        float speed, acceleration;
    } cases[] = {{15, 60}, {40, 60}, {10, 5}};
    for (const Case& c : cases) {
        NavAgent& a = car({10, 0, 0}, 90, c.speed);
        a.acceleration = c.acceleration;
        a.setDestination({310, 0, 0});
        float took = runUntil(60, [&] { return arrived(a); });
        // Cruising 300 units, plus half the time to speed up and half the time to brake.
        float expected = 300 / c.speed + c.speed / c.acceleration;
        EXPECT_GT(took, expected - 0.1f) << "speed " << c.speed;
        EXPECT_LT(took, expected * 1.05f + 0.2f) << "speed " << c.speed;
        EXPECT_LT(distance(a.object().position(), {310, 0, 0}), 0.1f);
        EXPECT_EQ(a.velocity(), (Vec3{}));
        scene.destroyNow(a.object());
    }
}

TEST_F(NavAgentTest, KeepsItsHeightFacesWhereItDrivesAndTurnsNoFasterThanAllowed) {
    town(navtown::road(400, 24));
    NavAgent& a = car({200, 1.5f, 0}, 90, 15);  // facing +x
    a.angularSpeed = 90;
    a.setDestination({20, 0, 0});  // behind it
    float yaw0 = 0;
    runUntil(0.5f, [] { return false; });
    Vec3 f = a.object().rotation().forward();
    float turned = std::abs(std::atan2(f.x, f.z) - yaw0 - kPi / 2) / kDegToRad;
    EXPECT_NEAR(turned, 45, 3);  // half a second at 90 degrees a second
    runUntil(30, [&] { return arrived(a); });
    EXPECT_FLOAT_EQ(a.object().position().y, 1.5f);
    EXPECT_LT(a.object().rotation().forward().x, -0.9f);  // arrived heading -x
}

TEST_F(NavAgentTest, SettingTheSameDestinationEveryFramePlansOnce) {
    town(navtown::road(400, 24));
    NavAgent& a = car({10, 0, 0}, 90, 15);
    Vec3 target{300, 0, 5};
    runUntil(
        1, [] { return false; }, [&] { a.setDestination(target); });
    EXPECT_EQ(a.planCount(), 1);
    target.x += 0.8f;  // a small wobble is not worth a new route
    runUntil(
        0.5f, [] { return false; }, [&] { a.setDestination(target); });
    EXPECT_EQ(a.planCount(), 1);
    target.x += 3;
    runUntil(
        0.5f, [] { return false; }, [&] { a.setDestination(target); });
    EXPECT_EQ(a.planCount(), 2);
    EXPECT_EQ(nav->stats().pathsPlanned, 2);
    EXPECT_EQ(a.destination(), target);
}

TEST_F(NavAgentTest, DisabledAgentStandsAndOnEnableAttachesWhereItWasMoved) {
    town(navtown::road(400, 24));
    NavAgent& a = car({10, 0, 0}, 90, 15);
    a.setDestination({300, 0, 0});
    runUntil(2, [] { return false; });
    ASSERT_TRUE(a.hasPath());
    a.setEnabled(false);
    Vec3 stoodAt = a.object().position();
    runUntil(1, [] { return false; });
    EXPECT_EQ(a.object().position(), stoodAt);
    EXPECT_EQ(a.velocity(), (Vec3{}));

    a.object().setPosition({50, 0, 40});  // off the road, 28 beyond its kerb
    a.setEnabled(true);
    EXPECT_EQ(a.object().position(), (Vec3{50, 0, 12}));
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.hasDestination());
    a.setDestination({60, 0, 0});
    runUntil(10, [&] { return !a.hasPath() && a.planCount() == 2; });
    EXPECT_LT(distance(a.object().position(), {60, 0, 0}), 0.1f);
}

TEST_F(NavAgentTest, SleepingAgentIsSeenWhereItWasPushedAndWakesWhenGivenADestination) {
    town(navtown::road(400, 24));
    NavAgent& parked = laneCar(scene, {150, 0, -6});
    NavAgent& passing = laneCar(scene, {20, 0, -6});
    passing.speed = 15;
    passing.setDestination({300, 0, -6});
    runUntil(0.2f, [] { return false; });
    ASSERT_TRUE(parked.asleep());
    EXPECT_FALSE(passing.asleep());

    // Pushed into the lane ahead while it sleeps: the other car meets it there, not where it lay.
    parked.object().setPosition({80, 0, -6});
    float closest = std::numeric_limits<float>::max();
    runUntil(
        20, [&] { return arrived(passing); }, [&] { closest = std::min(closest, gap(passing, parked)); });
    EXPECT_TRUE(arrived(passing));
    EXPECT_GT(closest, passing.radius + parked.radius);
    EXPECT_EQ(parked.object().position(), (Vec3{80, 0, -6}));
    EXPECT_TRUE(passing.asleep());

    parked.setDestination({300, 0, -6});
    EXPECT_FALSE(parked.asleep());
    runUntil(2, [] { return false; });
    EXPECT_GT(parked.object().position().x, 90);
    EXPECT_GT(parked.velocity().length(), 5);
}

TEST_F(NavAgentTest, TwoAgentsHeadOnAlongOneRoadKeepRightAndPass) {
    town(navtown::road(400, 24));
    NavAgent& a = car({20, 0, 0}, 90, 15);
    NavAgent& b = car({380, 0, 0}, -90, 15);
    a.setDestination({380, 0, 0});
    b.setDestination({20, 0, 0});
    float closest = std::numeric_limits<float>::max();
    runUntil(
        40, [&] { return arrived(a) && arrived(b); }, [&] { closest = std::min(closest, gap(a, b)); });
    EXPECT_TRUE(arrived(a) && arrived(b));
    EXPECT_GT(closest, a.radius + b.radius);
}

TEST_F(NavAgentTest, AgentBehindASlowerOrStandingOneDoesNotRunIntoIt) {
    struct Case {
        const char* name;
        float leaderSpeed;
        bool leaderEnabled;
    } cases[] = {{"standing", 0, false}, {"slower", 5, true}};
    for (const Case& c : cases) {
        Scene s(services);
        nav = &s.addSystem<NavSystem>(NavSurface::build(navtown::road(400, 24)));
        auto make = [&](Vec3 at, float speed) -> NavAgent& {
            SceneObject& o = s.create("car");
            o.setPosition(at);
            o.setRotation(Quat::euler(0, 90, 0));
            NavAgent& a = o.add<NavAgent>();
            a.speed = speed;
            return a;
        };
        NavAgent& follower = make({20, 0, -6}, 15);  // both in the +x lane (z = -6)
        NavAgent& leader = make({90, 0, -6}, c.leaderSpeed);
        follower.setDestination({380, 0, -6});
        leader.setDestination({380, 0, -6});
        leader.setEnabled(c.leaderEnabled);
        float closest = std::numeric_limits<float>::max();
        for (float t = 0; t < 20; t += kDt) {
            s.step(kDt);
            closest = std::min(closest, distance(follower.object().position(), leader.object().position()));
        }
        EXPECT_GT(closest, follower.radius + leader.radius) << c.name;
        if (c.leaderEnabled) {
            // Caught up and following: no faster than the leader, a little way behind it.
            EXPECT_LT(follower.object().position().x, leader.object().position().x) << c.name;
            EXPECT_NEAR(follower.velocity().length(), c.leaderSpeed, 1.0f) << c.name;
        } else {
            EXPECT_GT(follower.object().position().x, leader.object().position().x) << c.name << ": went round it";
        }
    }
}

TEST_F(NavAgentTest, SentIntoAStandingAgentAFastOneHitsItASlowOneWaitsThenCreepsOn) {
    // Avoidance brakes within a few radii only, no harder than the agent accelerates, and gives up
    // after a while: it makes contact rare, not impossible.
    struct Case {
        float speed;
        float seconds;
        bool touches;
    } cases[] = {
        {40, 6, true},    // a path drawn through a standing car at speed: too late to stop
        {15, 12, false},  // roaming speed: stops behind it and waits...
        {15, 20, true},   // ...and after 5 s held up creeps on, so no car waits for good
    };
    for (const Case& c : cases) {
        Scene s(services);
        s.addSystem<NavSystem>(NavSurface::build(navtown::road(400, 24)));
        auto make = [&](Vec3 at) -> NavAgent& { return laneCar(s, at); };
        NavAgent& standing = make({150, 0, -6});
        standing.setEnabled(false);
        NavAgent& sent = make({20, 0, -6});
        sent.speed = c.speed;
        sent.setDestination({150, 0, -6});
        float closest = std::numeric_limits<float>::max();
        for (float t = 0; t < c.seconds; t += kDt) {
            s.step(kDt);
            closest = std::min(closest, distance(sent.object().position(), standing.object().position()));
        }
        EXPECT_EQ(closest < sent.radius + standing.radius, c.touches)
            << "speed " << c.speed << " after " << c.seconds << " s: closest " << closest;
    }
}

TEST_F(NavAgentTest, CarefulAgentHeldUpBehindAnotherNeverKnocksItsBody) {
    // A roaming car queued behind one parked in its lane: it waits, and creeping on after a while
    // must not close the last gap, measured by the bodies' length when they are longer than wide.
    struct Case {
        float halfLength;  // of both bodies
        float behind;      // where the careful one stops, at the latest, behind the standing one
    } cases[] = {{0, 10}, {7.2f, 14.4f}};
    for (const Case& c : cases) {
        Scene s(services);
        s.addSystem<NavSystem>(NavSurface::build(navtown::road(400, 24)));
        auto make = [&](Vec3 at) -> NavAgent& {
            NavAgent& a = laneCar(s, at);
            a.radius = 5;
            a.halfLength = c.halfLength;
            return a;
        };
        NavAgent& standing = make({150, 0, -6});
        standing.setEnabled(false);
        NavAgent& careful = make({20, 0, -6});
        careful.speed = 15;
        careful.keepClear = true;
        careful.setDestination({150, 0, -6});
        float closest = std::numeric_limits<float>::max();
        for (float t = 0; t < 30; t += kDt) {
            s.step(kDt);
            closest = std::min(closest, distance(careful.object().position(), standing.object().position()));
        }
        EXPECT_GT(closest, c.behind) << "half length " << c.halfLength;
        EXPECT_LT(closest, c.behind + 3) << "half length " << c.halfLength << ": it still drives up";
    }
}

TEST_F(NavAgentTest, AgentsMeetingAtACrossingDoNotTouch) {
    NavSurfaceDesc d;
    d.areas = {NavArea::rect(0, -12, 400, 12), NavArea::rect(188, -200, 212, 200)};
    d.edgeMargin = 3;
    d.laneOffset = 6;
    town(d);
    // Both reach the middle of the crossing together: without giving way they would pass 3 apart.
    NavAgent& east = car({52, 0, -6}, 90, 15);
    NavAgent& north = car({206, 0, -166}, 0, 15);
    east.setDestination({390, 0, -6});
    north.setDestination({206, 0, 190});
    float closest = std::numeric_limits<float>::max();
    runUntil(
        40, [&] { return arrived(east) && arrived(north); }, [&] { closest = std::min(closest, gap(east, north)); });
    EXPECT_TRUE(arrived(east) && arrived(north));
    EXPECT_GT(closest, east.radius + north.radius);
}

namespace {

// Roams like the game's cars: to a random parking point, stands there 3 s with the agent off.
struct Roamer : Component {
    NavAgent* agent = nullptr;
    const std::vector<Vec3>* parking = nullptr;
    size_t target = 0;
    float standing = 0;
    int trips = 0;
    void onFrame() {
        if (standing > 0) {
            standing -= scene().deltaTime();
            if (standing <= 0) {
                agent->setEnabled(true);
                target = scene().random().integer(0, static_cast<int>(parking->size()));
            }
            return;
        }
        agent->setDestination((*parking)[target]);
        if (distance(object().position(), (*parking)[target]) < 6.116973f) {
            agent->setEnabled(false);
            standing = 3;
            ++trips;
        }
    }
};

}  // namespace

TEST_F(NavAgentTest, TenCarsRoamingATownSeldomTouch) {
    // Five by five blocks of 80 between roads 24 wide; parking points in a lane, mid-block.
    town(navtown::grid(520, 104, 24));
    std::vector<Vec3> parking;
    for (int k = 0; k <= 5; ++k)
        for (int seg = k % 2; seg < 5; seg += 2) {
            parking.push_back({104.0f * seg + 52, 0, 104.0f * k + 6});
            if (k % 2 == 1) parking.push_back({104.0f * k - 6, 0, 104.0f * seg + 52});
        }
    std::vector<Roamer*> cars;
    for (int i = 0; i < 10; ++i) {
        NavAgent& a = car(parking[i * 2], 0, 15);
        a.radius = 5;
        a.acceleration = 45;
        a.angularSpeed = 240;
        Roamer& r = a.object().add<Roamer>();
        r.agent = &a;
        r.parking = &parking;
        r.target = (i * 7 + 3) % parking.size();
        cars.push_back(&r);
    }
    int contacts = 0;
    std::vector<std::vector<bool>> touching(10, std::vector<bool>(10, false));
    runUntil(
        180, [] { return false; },
        [&] {
            for (int i = 0; i < 10; ++i)
                for (int j = i + 1; j < 10; ++j) {
                    bool now = distance(cars[i]->object().position(), cars[j]->object().position()) < 10;
                    contacts += now && !touching[i][j];
                    touching[i][j] = now;
                }
        });
    int trips = 0;
    for (Roamer* r : cars) trips += r->trips;
    EXPECT_LE(contacts, 5);  // with the crowd rules off, about 20
    EXPECT_GT(trips, 40);    // nobody is stuck for long: about 6 trips each
}

TEST_F(NavAgentTest, AgentWaitsForASurfaceAndPlansAgainWhenItIsReplaced) {
    nav = &scene.addSystem<NavSystem>();  // the town's surface comes later
    NavAgent& a = car({10, 0, 0}, 90, 15);
    a.setDestination({100, 0, 0});
    runUntil(0.5f, [] { return false; });
    EXPECT_EQ(a.planCount(), 0);
    EXPECT_EQ(a.object().position(), (Vec3{10, 0, 0}));

    nav->setSurface(NavSurface::build(navtown::road(400, 24)));
    runUntil(0.5f, [] { return false; });
    EXPECT_EQ(a.planCount(), 1);
    EXPECT_GT(a.object().position().x, 11);

    // A new surface drops the route planned on the old one.
    NavSurfaceDesc wider = navtown::road(400, 60);
    nav->setSurface(NavSurface::build(wider));
    runUntil(0.1f, [] { return false; });
    EXPECT_EQ(a.planCount(), 2);
}

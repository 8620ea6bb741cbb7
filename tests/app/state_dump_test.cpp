// What the state dump shows for a bug report: labels with their colours, the loading screen,
// the spot a waiting passenger holds, named timers with the time left, coins and effects alive,
// the sounds playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "app/Session.h"
#include "app/harness/StateDump.h"
#include "engine/physics/Colliders.h"
#include "engine/services_temp_dir.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "game/passengers/OPController.h"
#include "game/vehicles/carController.h"

namespace {

using ft::testing::TempDir;
using ft::testing::writeText;

// The dump's object for `name` in the list `list`: from its opening to the next entry.
std::string entry(const std::string& dump, const std::string& list, const std::string& name) {
    // Searching from the list's opening keeps an object of the same name in an earlier list from
    // being taken. An empty string means the list or the name was not found.
    size_t from = dump.find("\"" + list + "\":[");
    if (from == std::string::npos) return "";
    size_t at = dump.find("{\"name\":\"" + name + "\"", from);
    if (at == std::string::npos) return "";
    // Starting at + 1 steps past this entry's own opening; with no later entry the slice runs to
    // the end of the dump.
    size_t next = dump.find("{\"name\":\"", at + 1);
    return dump.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

// session is optional because its options name a script that open() must write first. It is
// declared after the streams and the directory so that it is destroyed before them.
struct DumpRun : ::testing::Test {
    TempDir dir;
    std::ostringstream out, err;
    std::optional<app::Session> session;

    // Call this before frames() or dump(), which use the session unchecked. The seed is fixed so
    // that runs repeat, and 60 s outlasts the longest test, about 24 s.
    void open(const std::string& script) {
        writeText(dir.path() / "play.txt", script);
        app::Options o;
        o.headless = true;
        o.seconds = 60;
        o.seed = 4;
        o.dataDir = dir.path().string();
        o.script = (dir.path() / "play.txt").string();
        session.emplace(o, out, err);
        std::string error;
        ASSERT_TRUE(session->open(error)) << error;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(session->frame(1.0f / 60.0f)) << err.str();
    }
    std::string dump() { return app::dumpState(session->runtime(), nullptr); }
};

}  // namespace

TEST_F(DumpRun, TheLoadingScreenShowsItsTextFillAndLabels) {
    open("");
    // Half a second in, loading is still under way: the same progress shows as 48.33% in the label
    // and 0.4833 in the fill.
    frames(30);
    std::string d = dump();
    EXPECT_NE(d.find("\"loading\":{\"text\":\"Loading 48.33%\",\"fill\":0.4833"), std::string::npos);
    EXPECT_NE(d.find("{\"name\":\"LoadingText\",\"of\":\"Canvas\",\"text\":\"Loading 48.33%\",\"color\":[1,1,1,1]}"),
              std::string::npos);
}

TEST_F(DumpRun, WaitingPassengersShowTheirSpotWishAndGiveUpTimerAndEffectsAreListed) {
    open("wait 24\nclick screen 640 400\n");
    // 1442 frames: the 24 s wait and two more, so the click has run and its ripple is still alive
    // when the dump is taken.
    frames(24 * 60 + 2);
    ft::Scene& scene = *session->runtime().scene();
    std::string d = dump();
    int waiting = 0;
    for (auto* p : scene.components<game::OPController>()) {
        const std::string e = entry(d, "passengers", p->object().name);
        ASSERT_FALSE(e.empty()) << p->object().name;
        if (!p->isWaiting()) continue;
        ++waiting;
        SCOPED_TRACE(p->object().name);
        ASSERT_TRUE(p->lookAtObject);
        EXPECT_NE(e.find("\"spot\":\"" + p->lookAtObject->name + "\""), std::string::npos) << e;
        EXPECT_NE(entry(d, "waitingSpots", p->lookAtObject->name).find("\"colliderEnabled\":false"), std::string::npos);
        // Its wish panel's fare, and the give-up timer with its time left, unless the guide holds it.
        ASSERT_TRUE(p->priceTxt);
        EXPECT_NE(d.find("\"of\":\"" + p->object().name + "\",\"text\":\"" + p->priceTxt->text + "\""),
                  std::string::npos);
        if (p->patienceHeld()) {
            EXPECT_NE(e.find("\"patienceHeld\":true"), std::string::npos) << e;
            continue;
        }
        size_t timer = d.find("{\"object\":\"" + p->object().name + "\",\"name\":\"ResetMode\",\"left\":");
        ASSERT_NE(timer, std::string::npos);
        // 7 is the length of "left": with its quotes and colon; stod reads the number and stops at
        // whatever follows it.
        double left = std::stod(d.substr(d.find("\"left\":", timer) + 7));
        EXPECT_GT(left, 0);
        EXPECT_LE(left, 30);
    }
    // Without this, a moment with nobody waiting would skip the checks on spots, fares and timers
    // and still pass.
    EXPECT_GT(waiting, 0);
    EXPECT_NE(d.find("\"spot\":\"\""), std::string::npos);  // the others hold none
    const size_t effects = d.find("\"effects\":[");
    // Ripple has to come before the list closes. If it is absent, find gives npos, the largest
    // value, and the comparison fails.
    EXPECT_LT(d.find("{\"name\":\"Ripple\",\"position\":[", effects), d.find("]}],", effects));
    EXPECT_NE(d.find("\"coins\":["), std::string::npos);
}

TEST_F(DumpRun, AudioListsEachCarsEngineLoopFadedByItsDistanceToTheCamera) {
    open("wait 2\nscroll 5\nwait 0.5\nscroll 5\nwait 0.5\n");
    frames(5 * 60);
    ft::Scene& scene = *session->runtime().scene();
    const std::string d = dump();
    EXPECT_NE(d.find("\"audio\":{\"soundOn\":true,\"sources\":["), std::string::npos);
    ft::Vec3 camera = ft::Camera::main(scene)->object().position();
    int near = 0;
    for (auto* car : scene.components<game::carController>()) {
        const std::string& name = car->object().name;
        size_t at = d.find("{\"object\":\"" + name + "\",\"clip\":\"engine");
        ASSERT_NE(at, std::string::npos) << name;
        size_t v = d.find("\"volume\":", at) + 9;
        // A linear fade over 300 units: 1 at the camera, 0.5 at 150, 0 from 300 on.
        float fade = std::clamp(1 - ft::distance(car->object().position(), camera) / 300, 0.0f, 1.0f);
        EXPECT_NEAR(std::stof(d.substr(v, 12)), fade, 0.005f) << name;
        EXPECT_EQ(d.compare(d.find(",\"loop\":", v), 12, ",\"loop\":true"), 0) << name;
        near += fade > 0;
    }
    // If every car were 300 or more away, all volumes would be 0 and the slope of the fade would
    // go untested.
    EXPECT_GT(near, 0) << "no car within hearing of the camera";
}

// The first ride in fifty fresh towns at 13 frames per second, portrait and landscape, by a player
// who follows the guide's trace as it shows, at a person's pace, and waits a while before each
// stroke. Each case prints its line of figures: every town is done, in two strokes in at least 48
// of 50 and never in more than three.
#include <cstdlib>

#include "app/Finger.h"
#include "game/guide/FirstRide.h"
#include "engine/services/Preferences.h"
#include "game/input/PanZoom.h"
#include "game/vehicles/carController.h"

namespace {

using Stage = game::FirstRideGuide::Stage;

struct Player {
    finger::Phone phone;
    float waitBeforeStroke;  // seconds
};

struct Ride {
    bool done = false;
    int strokes = 0;
    double seconds = 0;
    std::string log;
};

Ride playFirstRide(finger::Phone screen, uint32_t seed, float waitBeforeStroke) {
    finger::PhoneSession phone(screen, seed, 13);
    Ride ride;
    if (!phone.opened()) return ride;
    ft::Scene& scene = phone.scene();
    auto guides = scene.components<game::FirstRideGuide>();
    if (guides.empty()) return ride;
    game::FirstRideGuide& guide = *guides.front();
    const double start = scene.time().time;
    std::ostringstream log;
    const float limit = 120 + 4 * waitBeforeStroke;
    while (guide.stage() != Stage::Done && ride.strokes < 6 && scene.time().time - start < limit) {
        if (!phone.waitUntil([&] { return guide.stage() == Stage::Done || guide.screenTrace().size() >= 2; }, 30)) {
            log << "no trace for 30 s at " << scene.time().time - start << " s\n";
            break;
        }
        if (guide.stage() == Stage::Done) break;
        phone.wait(std::max(waitBeforeStroke, 0.5f));  // the player looks, and takes their time
        if (guide.screenTrace().size() < 2) continue;
        // The way as the guide shows it, on the ground, so that the finger keeps to it while the
        // view scrolls: a player follows the trace, not the road on beyond where it stops.
        std::vector<ft::Vec3> way;
        for (ft::Vec2 p : guide.screenTrace())
            if (ft::Vec3 ground; game::groundAt(phone.camera(), p, ground)) way.push_back(ground);
        if (way.empty()) continue;
        way.front() = guide.car()->object().position();  // the car drives on while the player looks
        const ft::Vec3 end = guide.trace().back();
        ++ride.strokes;
        log << "stroke " << ride.strokes << " at " << int(scene.time().time - start) << " s, "
            << game::toString(guide.stage()) << ", " << way.size() << " points shown, ending "
            << int(ft::distance(ft::Vec3{way.back().x, 0, way.back().z}, ft::Vec3{end.x, 0, end.z}))
            << " units from its end\n";
        finger::strokeAlong(phone, way, 14);
        phone.wait(0.5f);
    }
    ride.done = guide.stage() == Stage::Done &&
                phone.session().runtime().services().get<ft::Preferences>().getInt(game::kGuideDoneKey, 0) == 1;
    ride.seconds = scene.time().time - start;
    ride.log = log.str();
    return ride;
}

class FirstRideSweep : public ::testing::TestWithParam<Player> {};

TEST_P(FirstRideSweep, IsDoneInEveryTownInTwoStrokes) {
    const Player player = GetParam();
    int done = 0, twoStrokes = 0, most = 0, strokes = 0;
    double seconds = 0;
    std::ostringstream failures;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        Ride ride = playFirstRide(player.phone, seed, player.waitBeforeStroke);
        done += ride.done;
        twoStrokes += ride.done && ride.strokes == 2;
        most = std::max(most, ride.strokes);
        strokes += ride.strokes;
        seconds += ride.seconds;
        if (!ride.done || ride.strokes > 2) failures << "town " << seed << ":\n" << ride.log;
    }
    std::printf(
        "first ride, %s, waiting %g s: %d of 50 done, %d in two strokes, at most %d, mean %.1f strokes, %.0f s\n",
        player.phone.width < player.phone.height ? "portrait" : "landscape", player.waitBeforeStroke, done, twoStrokes,
        most, strokes / 50.0, seconds / 50);
    if (std::getenv("FT_SWEEP_LOG")) std::printf("%s", failures.str().c_str());
    EXPECT_EQ(done, 50) << failures.str();
    EXPECT_GE(twoStrokes, 48) << failures.str();
    EXPECT_LE(most, 3) << failures.str();
}

INSTANTIATE_TEST_SUITE_P(Players, FirstRideSweep,
                         ::testing::Values(Player{finger::kPortrait, 0}, Player{finger::kPortrait, 10},
                                           Player{finger::kPortrait, 20}, Player{finger::kPortrait, 30},
                                           Player{finger::kLandscape, 0}, Player{finger::kLandscape, 10},
                                           Player{finger::kLandscape, 20}, Player{finger::kLandscape, 30}),
                         [](const auto& info) {
                             const Player& p = info.param;
                             return std::string(p.phone.width < p.phone.height ? "Portrait" : "Landscape") + "Waiting" +
                                    std::to_string(static_cast<int>(p.waitBeforeStroke)) + "s";
                         });

}  // namespace

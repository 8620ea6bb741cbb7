// A new player's first ride on a phone, played headless through the finger only: the camera starts
// over a car with a waiting passenger of its class, and pressing beside the car and following the
// guide's trace, stroke after stroke, earns the first fare.
#include <gtest/gtest.h>

#include "Finger.h"
#include "app/Session.h"
#include "game/guide/FirstRide.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/services/Preferences.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "game/core/GameController.h"
#include "game/core/TownView.h"
#include "game/input/PanZoom.h"
#include "game/vehicles/carController.h"

namespace {

using Stage = game::FirstRideGuide::Stage;

using finger::Phone;
using finger::PhoneSession;

// Towns that once stranded the guide: 13 in portrait showed a way round a corner at the screen's
// edge with car and drop-off both in view; 123 in landscape had the way first lead away from a
// far drop-off, out of the view the guide framed towards it; 129 in landscape framed a roaming car
// at the bottom edge of a shallow view, again and again as it drove on.
struct Ride {
    Phone phone;
    uint32_t seed;
};

class FirstRideTest : public ::testing::TestWithParam<Ride> {};

TEST_P(FirstRideTest, FollowingTheGuideEarnsTheFirstFare) {
    PhoneSession phone(GetParam().phone, GetParam().seed);
    ASSERT_TRUE(phone.opened());
    app::Session& session = phone.session();
    ft::Screen& screen = phone.screen();
    ft::Input& input = session.runtime().services().get<ft::Input>();
    auto step = [&](int frames = 1) { phone.step(frames); };
    ft::Scene& scene = phone.scene();
    game::GameController& gc = *game::GameController::Instance;
    auto guides = scene.components<game::FirstRideGuide>();
    ASSERT_NE(guides.begin(), guides.end());
    game::FirstRideGuide& guide = **guides.begin();
    const float money = gc.wallet().balance();

    // Within a few seconds a car shows with a trace to follow.
    int waited = 0;
    for (; waited < 600 && guide.screenTrace().size() < 2; ++waited) step();
    ASSERT_LT(waited, 600) << "no trace to follow";
    const ft::Camera& cam = *ft::Camera::main(scene);
    ft::Vec3 carAt = cam.worldToScreenPoint(guide.car()->object().position());
    EXPECT_TRUE(carAt.z > 0 && carAt.x > 0 && carAt.x < screen.width && carAt.y > 0 && carAt.y < screen.height);

    int strokes = 0;
    std::ostringstream log;
    for (int frame = 0; frame < 60 * 150 && guide.stage() != Stage::Done; ++frame) {
        std::vector<ft::Vec2> trace = guide.screenTrace();
        if (trace.size() < 2) {
            step();
            continue;
        }
        ++strokes;
        log << "stroke " << strokes << " at " << frame / 60 << " s, " << game::toString(guide.stage()) << ", "
            << trace.size() << " points\n";
        // A fingertip lands 14 CSS pixels beside the car's centre.
        ft::Vec2 press = trace[0] + ft::Vec2{14 * 3, 0};
        input.pointerDown(1, press.x, press.y);
        step(2);
        EXPECT_TRUE(gc.isSelect) << "stroke " << strokes;
        ft::Vec2 at = press;
        for (ft::Vec2 to : trace) {
            ft::Vec2 d = to - at;
            int n = std::max(1, static_cast<int>(d.length() / 36));
            for (int k = 1; k <= n; ++k) {
                ft::Vec2 p = at + d * (static_cast<float>(k) / static_cast<float>(n));
                input.pointerMove(1, p.x, p.y);
                step();
            }
            at = to;
        }
        step(10);  // the fingertip rests at the end a moment before it lifts, as a player's does
        input.pointerUp(1, at.x, at.y);
        step(30);
        frame += 30;
    }
    EXPECT_EQ(guide.stage(), Stage::Done) << log.str();
    EXPECT_GT(gc.wallet().balance(), money) << log.str();
    EXPECT_EQ(session.runtime().services().get<ft::Preferences>().getInt(game::kGuideDoneKey, 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Phones, FirstRideTest,
                         ::testing::Values(Ride{{390, 844}, 11}, Ride{{844, 390}, 11}, Ride{{390, 844}, 13},
                                           Ride{{844, 390}, 13}, Ride{{390, 844}, 123}, Ride{{844, 390}, 123},
                                           Ride{{390, 844}, 129}, Ride{{844, 390}, 129}),
                         [](const auto& info) {
                             const Ride& r = info.param;
                             return std::string(r.phone.width < r.phone.height ? "Portrait" : "Landscape") + "Seed" +
                                    std::to_string(r.seed);
                         });

// Seed 1 starts with its ride near the town's near edge: a portrait view centred on it showed a
// third of the screen as grass below the town.
TEST(StartViewTest, PortraitViewNearTheEdgeShowsTownDownToTheShop) {
    PhoneSession phone({390, 844}, 1);
    ASSERT_TRUE(phone.opened());
    phone.step(120);  // the glide is done
    ft::Scene& scene = phone.scene();
    const ft::Camera& cam = *ft::Camera::main(scene);
    const game::TownView& town = *game::townViewOf(scene);
    const ft::Screen& screen = phone.screen();
    // At the lower edge of the part strokes are drawn in, just above the shop row (screen y runs up
    // from the bottom), in the middle of the width: the guide keeps the whole way to the passenger
    // in view, which may leave a strip of grass under the shop row.
    ft::Ray ray = cam.screenPointToRay({screen.width * 0.5f, screen.height * game::drawArea(screen).minY});
    ASSERT_LT(ray.direction.y, 0);
    ft::Vec3 ground = ray.point(-ray.origin.y / ray.direction.y);
    EXPECT_GE(ground.x, town.areaMin.x);
    EXPECT_LE(ground.x, town.areaMax.x);
    // And the ride is still in view for the guide.
    auto guide = *scene.components<game::FirstRideGuide>().begin();
    ASSERT_TRUE(guide->car());
    ft::Vec3 car = cam.worldToScreenPoint(guide->car()->object().position());
    EXPECT_TRUE(car.z > 0 && car.y > 0 && car.y < screen.height * 0.8f);
}

}  // namespace

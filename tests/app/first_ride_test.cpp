// A new player's first ride on a phone, played headless through the finger only: the camera starts
// over a car with a waiting passenger of its class, and pressing beside the car and following the
// guide's trace, stroke after stroke, earns the first fare.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/Session.h"
#include "content/FirstRide.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/services/Preferences.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "game/core/GameController.h"
#include "game/input/PanZoom.h"
#include "game/passengers/OPController.h"
#include "game/vehicles/carController.h"

namespace {

namespace fs = std::filesystem;
using Stage = content::FirstRideGuide::Stage;

struct Phone {
    float width, height;  // CSS pixels, at ratio 3
};

class FirstRideTest : public ::testing::TestWithParam<Phone> {};

TEST_P(FirstRideTest, FollowingTheGuideEarnsTheFirstFare) {
    const Phone phone = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("faretown-first-ride-" + std::to_string(int(phone.width)));
    fs::remove_all(dir);
    app::Options options;
    options.headless = true;
    options.seed = 11;
    options.dataDir = dir.string();
    std::ostringstream out, err;
    app::Session session(options, out, err);
    ft::Screen& screen = session.runtime().services().get<ft::Screen>();
    screen = ft::Screen{phone.width * 3, phone.height * 3, 3};
    std::string error;
    ASSERT_TRUE(session.open(error)) << error;
    ft::Input& input = session.runtime().services().get<ft::Input>();
    auto step = [&](int frames = 1) {
        for (int i = 0; i < frames; ++i) session.frame(1.0f / 60);
    };
    while (!session.runtime().inGame()) step();
    ft::Scene& scene = *session.runtime().scene();
    step(2);
    game::GameController& gc = *game::GameController::Instance;
    auto guides = scene.components<content::FirstRideGuide>();
    ASSERT_NE(guides.begin(), guides.end());
    content::FirstRideGuide& guide = **guides.begin();
    const float money = gc.totalMoney;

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
        log << "stroke " << strokes << " at " << frame / 60 << " s, " << content::toString(guide.stage()) << ", "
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
        input.pointerUp(1, at.x, at.y);
        step(30);
        frame += 30;
    }
    EXPECT_EQ(guide.stage(), Stage::Done) << log.str();
    EXPECT_GT(gc.totalMoney, money) << log.str();
    EXPECT_EQ(session.runtime().services().get<ft::Preferences>().getInt(content::kGuideDoneKey, 0), 1);
    session.finish();
    fs::remove_all(dir);
}

// A fresh save in portrait: once the start view has settled, the ground at the bottom and top
// middle of the screen is town (not a band of grass past its edge), and the pair is on screen.
TEST(StartViewTest, PortraitViewStaysOverTheTown) {
    for (unsigned seed : {6u, 37u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const fs::path dir = fs::temp_directory_path() / ("faretown-start-view-" + std::to_string(seed));
        fs::remove_all(dir);
        app::Options options;
        options.headless = true;
        options.seed = seed;
        options.dataDir = dir.string();
        std::ostringstream out, err;
        app::Session session(options, out, err);
        ft::Screen& screen = session.runtime().services().get<ft::Screen>();
        screen = ft::Screen{390 * 3, 844 * 3, 3};
        std::string error;
        ASSERT_TRUE(session.open(error)) << error;
        while (!session.runtime().inGame()) session.frame(1.0f / 60);
        ft::Scene& scene = *session.runtime().scene();
        auto views = scene.components<content::StartView>();
        ASSERT_NE(views.begin(), views.end());
        for (int i = 0; i < 600 && (*views.begin())->enabled(); ++i) session.frame(1.0f / 60);
        content::RidePair pair = content::closestRidePair(scene);
        ASSERT_TRUE(pair.car);
        for (int i = 0; i < 60; ++i) session.frame(1.0f / 60);  // the glide takes 0.6 s

        const ft::Camera& cam = *ft::Camera::main(scene);
        const game::PanZoom& pan = **scene.components<game::PanZoom>().begin();
        const float margin = 1.5f;
        auto groundAt = [&](float y) {
            ft::Ray ray = cam.screenPointToRay({screen.width * 0.5f, y});
            return ray.point(-ray.origin.y / ray.direction.y);
        };
        // The bottom edge holds the near side; the top looks deeper than the town is long, so only
        // its place across the town is held.
        ft::Vec3 bottom = groundAt(0), top = groundAt(screen.height);
        EXPECT_GE(bottom.x, pan.areaMin.x - margin);
        EXPECT_LE(bottom.x, pan.areaMax.x + margin);
        for (ft::Vec3 g : {bottom, top}) {
            EXPECT_GE(g.z, pan.areaMin.z - margin);
            EXPECT_LE(g.z, pan.areaMax.z + margin);
        }
        for (const ft::SceneObject* o : {&pair.car->object(), &pair.passenger->object()}) {
            ft::Vec3 p = cam.worldToScreenPoint(o->position());
            EXPECT_TRUE(p.z > 0 && p.x > 0 && p.x < screen.width && p.y > 0 && p.y < screen.height)
                << o->name << " at " << p.x << "," << p.y << "," << p.z;
        }
        session.finish();
        fs::remove_all(dir);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, FirstRideTest, ::testing::Values(Phone{390, 844}, Phone{844, 390}),
                         [](const auto& info) {
                             return info.param.width < info.param.height ? "Portrait" : "Landscape";
                         });

}  // namespace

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

INSTANTIATE_TEST_SUITE_P(Phones, FirstRideTest, ::testing::Values(Phone{390, 844}, Phone{844, 390}),
                         [](const auto& info) {
                             return info.param.width < info.param.height ? "Portrait" : "Landscape";
                         });

}  // namespace

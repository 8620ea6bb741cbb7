// The drop-off beacon in the real town: shown exactly while its drop location is taken by a ride,
// beating while it shows, and in a colour no waiting spot or passenger's ring has.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/Session.h"
#include "engine/scene/Scene.h"
#include "engine/view/MeshRenderer.h"
#include "game/core/GameController.h"
#include "game/vehicles/carController.h"

namespace {

namespace fs = std::filesystem;

TEST(Beacon, ShowsExactlyWhileItsDropLocationIsActive) {
    // A folder of its own per run: two test runs on one machine must not share a save.
    const fs::path dir = fs::temp_directory_path() / ("faretown-beacon-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    app::Options options;
    options.headless = true;
    options.dataDir = dir.string();
    std::ostringstream out, err;
    app::Session session(options, out, err);
    std::string error;
    ASSERT_TRUE(session.open(error)) << error;
    auto step = [&](int frames = 1) {
        for (int i = 0; i < frames; ++i) session.frame(1.0f / 60);
    };
    while (!session.runtime().inGame()) step();
    step(120);
    ft::Scene& scene = *session.runtime().scene();
    game::GameController& gc = *game::GameController::Instance;

    auto beaconOf = [](ft::SceneObject& drop) { return drop.findChild("Beacon"); };
    auto shown = [](ft::SceneObject* o) { return o && o->activeInHierarchy(); };
    for (auto& d : gc.places().drops) EXPECT_FALSE(shown(beaconOf(*d))) << d->name;

    auto cars = scene.components<game::carController>();
    ASSERT_FALSE(cars.empty());
    game::carController& car = *cars.front();
    car.SetDestination();
    ft::SceneObject& drop = *gc.places().drops[static_cast<size_t>(car.crtDistanceNumber)];
    ft::SceneObject* beacon = beaconOf(drop);
    ASSERT_TRUE(drop.activeSelf());
    ASSERT_TRUE(shown(beacon));
    for (auto& d : gc.places().drops) {
        if (d.get() != &drop) {
            EXPECT_FALSE(shown(beaconOf(*d))) << d->name;
        }
    }

    // It beats while it shows.
    float smallest = 1e9f, largest = 0;
    for (int i = 0; i < 90; ++i) {
        step();
        smallest = std::min(smallest, beacon->localScale().x);
        largest = std::max(largest, beacon->localScale().x);
    }
    EXPECT_GT(largest - smallest, 0.1f);

    // A colour of its own: no waiting spot's pad, no passenger's ring, no car's paint.
    ft::Color beam = beacon->findChild("Ring")->get<ft::MeshRenderer>()->materials[0].color;
    for (auto* m : scene.components<ft::MeshRenderer>()) {
        const std::string& name = m->object().name;
        bool sameKind = name.rfind("Spot ", 0) == 0 || name == "Ring" || name.rfind("Car ", 0) == 0;
        const ft::SceneObject* parent = m->object().parent();
        if (!sameKind || (parent && parent->name == "Beacon")) continue;
        for (const auto& mat : m->materials) EXPECT_NE(mat.color, beam) << name;
    }

    drop.setActive(false);  // as the drop-off and a wreck free it
    step();
    EXPECT_FALSE(shown(beacon));
    session.finish();
    fs::remove_all(dir);
}

}  // namespace

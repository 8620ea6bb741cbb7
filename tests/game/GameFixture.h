#pragma once
// The smallest game scene that shows most behaviours: one straight road with a pavement beside
// it, a controller with a few parking, reset and drop points, one waiting spot and one walking
// route, and the real prefabs of the game. Tests add what they need and step frames at 60 fps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Prefabs.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/services/Install.h"
#include "engine/spline/RouteSpline.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/Camera.h"
#include "engine/view/OffscreenMarker.h"
#include "engine/view/Screen.h"
#include "game/passengers/OPController.h"
#include "game/core/GameController.h"
#include "game/input/PanZoom.h"
#include "game/vehicles/carController.h"

namespace fixture {

constexpr float kDt = 1.0f / 60.0f;

struct Stage {
    int taxis = 0, vans = 0, buses = 0;  // starting fleet (the controller's level fields)
    int drops = 3;
    float maxDistance = 0;
};

class GameFixture : public ::testing::Test {
protected:
    ft::Services services;
    std::unique_ptr<ft::Scene> scene;
    game::GameController* gc = nullptr;
    content::Prefabs prefabs;

    GameFixture() {
        services.emplace<ft::Random>(7);
        auto& screen = services.get<ft::Screen>();
        screen.width = 1280;
        screen.height = 720;
        ft::installPlatformServices(services, ft::Preferences::inMemory(), ft::EventLog::inMemory());
    }

    ~GameFixture() override {
        if (scene) scene->unload();
    }

    ft::Preferences& prefs() { return services.get<ft::Preferences>(); }
    ft::EventLog& events() { return services.get<ft::EventLog>(); }
    ft::Input& input() { return services.get<ft::Input>(); }

    // Builds the stage; `extra` runs inside the same build, before any component is created.
    void build(const Stage& stage = {}, const std::function<void(ft::Scene&, game::GameController&)>& extra = {}) {
        game::GameController::Instance.reset();
        scene = std::make_unique<ft::Scene>(services, "Town");
        scene->populate([&](ft::Scene& s) {
            s.addSystem<ft::Physics>();
            ft::NavSurfaceDesc nav;
            nav.areas.push_back(ft::NavArea::rect(-300, -12, 300, 12));
            nav.cellSize = 2;
            auto& navSystem = s.addSystem<ft::NavSystem>(ft::NavSurface::build(nav));
            (void)navSystem;
            s.addSystem<ft::UiSystem>();
            content::CarTuning tuning;
            tuning.maxDistance = stage.maxDistance;
            prefabs = content::makePrefabs(tuning);

            ft::SceneObject& camObj = s.create("MainCamera");
            camObj.tag = "MainCamera";
            camObj.setPosition({0, 200, 0});
            camObj.setRotation(ft::Quat::lookRotation({0, -1, 0.0001f}, {1, 0, 0}));
            camObj.add<ft::Camera>().fieldOfView = 60;

            auto& obj = s.create("GameController");
            gc = &obj.add<game::GameController>();
            gc->wallet().taxi.level = stage.taxis;
            gc->wallet().van.level = stage.vans;
            gc->wallet().bus.level = stage.buses;
            gc->fleet().carTemplate = prefabs.car;
            gc->femaleOPC = prefabs.passenger;
            gc->moneyPrefabs = prefabs.coin;
            gc->magicBuffs = prefabs.landing;
            gc->hitFx = prefabs.hitFx;
            gc->smokeFx = prefabs.smokeFx;
            gc->rippleFX = prefabs.ripple;
            gc->farePop = prefabs.farePop;
            gc->happyEmojis = prefabs.happyEmojis;
            gc->sadEmojis = prefabs.sadEmojis;
            gc->car_icons = {"taxi", "van", "bus"};
            gc->start_price_dubeX = 100;
            gc->start_price_dubeXL = 200;
            gc->start_price_dubeXXL = 2000;
            gc->ClothesColor = content::clothesColors();
            gc->HairColor = content::hairColors();
            for (float x : {-200.0f, 200.0f}) gc->places().roamPoints.emplace_back(point(s, "Parking", {x, 0, 6}));
            gc->places().resetPoints.emplace_back(point(s, "Reset", {0, 0, -6}));
            for (int i = 0; i < stage.drops; ++i) {
                auto& d = point(s, "Drop " + std::to_string(i), {-250.0f + 100 * i, 0, 6});
                d.tag = std::to_string(i);
                d.add<ft::OffscreenMarker>();
                point(s, "Beacon", {}, &d);
                point(s, "Sign", {}, &d);
                point(s, "Doorway", {0, 0, 14}, &d);
                gc->places().drops.emplace_back(d);
                gc->places().dropNames.push_back("Place " + std::to_string(i));
                gc->places().dropIcons.push_back("shop");
            }
            auto& spot = point(s, "Spot", {0, 0.3f, 16});
            spot.setLayer(7);
            spot.add<ft::SphereCollider>(2.5f).setTrigger(true);
            point(s, "Faces", {0, 0, -10}, &spot);
            auto& route = point(s, "Route", {});
            auto& spline = route.add<ft::RouteSpline>();
            spline.setPoints({{-40, 0.3f, 16}, {40, 0.3f, 16}});
            spline.rebuild();
            gc->places().walkRoutes.emplace_back(spline);
            if (extra) extra(s, *gc);
        });
    }

    static ft::SceneObject& point(ft::Scene& s, const std::string& name, ft::Vec3 at, ft::SceneObject* parent = nullptr) {
        auto& o = s.create(name, parent);
        o.setLocalPosition(at);
        return o;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            input().beginFrame();
            scene->step(kDt);
            if (auto* audio = services.find<ft::Audio>()) audio->device().advance(kDt);
        }
    }
    void run(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f)); }

    template <class T>
    std::vector<T*> all() {
        return scene->components<T>();
    }

    // A box collider of `size` centred at `centre` on `layer`; no body, like the town's ground.
    static ft::SceneObject& block(ft::Scene& s, const std::string& name, ft::Vec3 centre, ft::Vec3 size, int layer) {
        auto& o = point(s, name, centre);
        o.setLayer(layer);
        o.add<ft::BoxCollider>(size);
        return o;
    }
    // Ground on the road layer under the whole stage (x -300..300, z -100..100, top at y 0), so
    // strokes and taps have something to hit; beyond it the camera sees empty sky.
    static ft::SceneObject& ground(ft::Scene& s) {
        return block(s, "Ground", {0, -0.5f, 0}, {600, 1, 200}, content::kRoadLayer);
    }
    // The main camera's input handler, with zoom bounds around the fixture's camera height.
    static game::PanZoom& cameraInput(ft::Scene& s) {
        auto& pz = s.find("MainCamera")->add<game::PanZoom>();
        pz.zoomOutMin = 100;
        pz.zoomOutMax = 300;
        return pz;
    }

    // Where a world point shows on the screen, in the pixels Input is fed in.
    ft::Vec2 screenOf(ft::Vec3 world) {
        ft::Vec3 p = ft::Camera::main(*scene)->worldToScreenPoint(world);
        return {p.x, p.y};
    }
    // One finger (id 1): the events land in the next step().
    void fingerDown(ft::Vec2 p) { input().pointerDown(1, p.x, p.y); }
    void fingerMove(ft::Vec2 p) { input().pointerMove(1, p.x, p.y); }
    void fingerUp(ft::Vec2 p) { input().pointerUp(1, p.x, p.y); }
    // A press and a release in one frame: a whole click.
    void tapAt(ft::Vec2 p) {
        fingerDown(p);
        fingerUp(p);
        step();
    }
    // Steps until `n` cars are in the town: the stage's one reset point lets them in one by one,
    // as each drives off it.
    bool enterFleet(size_t n) {
        return stepUntil([&] { return all<game::carController>().size() == n; }, 10 * 60) >= 0;
    }
    // Steps until `done` holds, at most `frames` frames; returns the frames stepped, or -1.
    template <class F>
    int stepUntil(F done, int frames) {
        for (int k = 0; k <= frames; ++k) {
            if (done()) return k;
            if (k < frames) step();
        }
        return -1;
    }
};

}  // namespace fixture

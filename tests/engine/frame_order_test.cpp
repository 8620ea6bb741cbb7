// One frame as the app runs it (input snapshot, then the scene's step), with every stage of the
// frame recording its calls: they must come in the frame's order, each once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

using namespace ft;

namespace {

using Log = std::vector<std::string>;

struct Stages : Component {
    Log* log = nullptr;
    float tweened = 0;
    explicit Stages(Log* l) : log(l) {}
    void onStart() {
        scene().startRoutine(*this, resumeEveryFrame());
        invoke(&Stages::ring, "ring", 0.01f);  // due in the second frame
        scene()
            .tweens()
            .value(
                object(), [this] { return tweened; }, [this](float v) { tweened = v; }, 1, 10)
            .onUpdate([this] { log->push_back("tween"); });
    }
    void onFrame() { log->push_back("frame"); }
    void onAfterFrame() { log->push_back("after frame"); }
    void ring() { log->push_back("timer"); }
    Routine resumeEveryFrame() {
        for (;;) {
            co_await nextFrame();
            log->push_back("routine");
        }
    }
};

// The trigger callback also says whether this frame's input snapshot was already taken.
struct Spot : Component {
    Log* log = nullptr;
    explicit Spot(Log* l) : log(l) {}
    void onTriggerEnter(Collider&) {
        bool pressed = scene().services().get<Input>().primaryPressed();
        log->push_back(pressed ? "trigger, pointer pressed" : "trigger, no press seen");
    }
};

struct Newcomer : Component {
    Log* log = nullptr;
    explicit Newcomer(Log* l) : log(l) {}
    void onStart() { log->push_back("start"); }
};

struct Doomed : Component {
    Log* log = nullptr;
    explicit Doomed(Log* l) : log(l) {}
    void onFrame() { scene().destroy(object()); }  // deferred to the end of the frame
    void onDestroy() { log->push_back("destroy"); }
};

}  // namespace

TEST(FrameOrder, EveryStageRunsOnceAndInTheFrameOrder) {
    Log log;  // outlives the scene, whose teardown may still log
    Services services;
    Input& input = services.emplace<Input>();
    Scene scene{services};
    scene.addSystem<Physics>();
    scene.setFixedDeltaTime(0.02f);
    const float dt = 0.02f;  // one fixed step a frame

    auto& spot = scene.create("spot");
    spot.add<SphereCollider>(2.0f).setTrigger(true);
    spot.add<Spot>(&log);
    auto& walker = scene.create("walker");
    walker.setPosition({10, 0, 0});
    walker.add<SphereCollider>(0.5f);
    walker.add<RigidBody>();
    walker.add<Stages>(&log);
    input.beginFrame();
    scene.step(dt);
    log.clear();

    // Between frames: the walker steps into the spot, a finger goes down, an object is made and
    // another is marked to go.
    walker.setPosition({0, 0, 0});
    input.pointerDown(0, 100, 100);
    scene.create("newcomer").add<Newcomer>(&log);
    scene.create("doomed").add<Doomed>(&log);
    input.beginFrame();
    scene.step(dt);
    EXPECT_EQ(
        log, (Log{"trigger, pointer pressed", "start", "frame", "routine", "timer", "tween", "after frame", "destroy"}));

    log.clear();
    input.beginFrame();
    scene.step(dt);
    EXPECT_EQ(log, (Log{"frame", "routine", "tween", "after frame"}));  // the rest happen once
}

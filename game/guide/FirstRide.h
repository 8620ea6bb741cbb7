#pragma once
// The first minute in the town. StartView glides the camera, once the town is up, over a car with a
// waiting passenger of its class in view. FirstRideGuide, on a save that has never been paid for a
// ride, traces the way with a finger: from that car to the passenger, then towards the drop-off,
// until the first fare is paid; the save then remembers it under kGuideDoneKey.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/nav/NavPath.h"
#include "engine/scene/Component.h"

namespace ft {
class Camera;
class Polyline;
class Text;
class Widget;
}  // namespace ft

namespace game {
class carController;
class GameController;
class OPController;
}  // namespace game

namespace game {

inline constexpr const char* kGuideDoneKey = "firstRideDone";

// The closest pair of a car free for hire and a waiting passenger who wants its class; empty
// members when there is none.
struct RidePair {
    game::carController* car = nullptr;
    game::OPController* passenger = nullptr;
};
RidePair closestRidePair(ft::Scene& scene);
// The pair the first ride's guide leads: of the few closest, the nearest by road whose whole way
// shows on the screen at a height the zoom allows (else the nearest by road).
RidePair guidedRidePair(ft::Scene& scene);

// Glides the main camera of the controller's scene so that `ground` shows at the centre of the
// screen.
void frameOver(game::GameController& gc, ft::Vec3 ground);

class StartView : public ft::Component {
public:
    float giveUpAfter = 8;  // seconds: a town with no match yet keeps the view it has
    void onStart();
    void onFrame();

private:
    float waited_ = 0;
    ft::Ref<game::GameController> controller_;  // this scene's, found at start: it glides the camera
};

class FirstRideGuide : public ft::Component {
public:
    enum class Stage { Done, ToPassenger, Boarding, ToDrop };

    ft::Ref<ft::Widget> finger;  // a HUD image whose pivot is the fingertip
    ft::Ref<ft::Text> caption;
    ft::Ref<ft::Polyline> line;  // in the town: the way the finger traces, drawn on the road
    float speed = 0.9f;          // screen heights per second of the finger's trace

    void onStart();
    void onFrame();

    // For the state hook and tests.
    Stage stage() const { return stage_; }
    const game::carController* car() const { return car_.get(); }
    const std::vector<ft::Vec3>& trace() const { return trace_; }  // on the ground, from the car
    // The part of the trace the finger shows, in screen pixels from the bottom-left: the way to draw.
    const std::vector<ft::Vec2>& screenTrace() const { return screenTrace_; }

private:
    // This scene's controller, found at start: the money, the drops, the flag of a path drawn.
    ft::Ref<game::GameController> controller_;

    void finish();
    bool pick();
    void show(bool on);
    void pointAt(ft::SceneObject* car);
    void planTrace(ft::Vec3 to);
    void reframe(const ft::Camera& cam);
    bool fitWay(const ft::Camera& cam, ft::Vec3& place, float& height);
    int dropThatFits(const game::carController& car);
    void moveFinger(const ft::Camera& cam);

    Stage stage_ = Stage::ToPassenger;
    Stage shownStage_ = Stage::Done;
    ft::Ref<game::carController> car_;
    ft::Ref<game::OPController> passenger_;
    std::vector<ft::Vec3> trace_;
    std::vector<ft::Vec2> screenTrace_;
    // Kept between frames so the guide's frames allocate nothing: the last route query, and the
    // trace's points in the town for the line drawn along the way.
    ft::NavPath plan_;
    std::vector<ft::Vec3> groundTrace_;
    float glide_ = 0;  // seconds left of the camera's glide
    ft::Vec3 lastEye_;
    float playerPan_ = 0;   // seconds the camera stays the player's after their pan or zoom
    bool wayFits_ = false;  // the way from the car to its passenger shows whole at some height
    bool framed_ = false;   // the view was moved for this car, when it stood at framedCar_
    ft::Vec3 framedCar_;
    int againHere_ = 0;  // views tried again since the car last came on
    float money_ = -1;
    float clock_ = 0;
    float replan_ = 0;
};

const char* toString(FirstRideGuide::Stage stage);

}  // namespace game

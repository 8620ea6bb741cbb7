#pragma once
// A car's hire cycle: roaming between parking points, following drawn paths, taking a
// passenger of its class, carrying it to a free drop location, and being wrecked.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/core/FleetCar.h"
#include "game/core/Fleet.h"
#include "game/core/TownPlaces.h"
#include "game/vehicles/CarClass.h"

namespace ft {
class NavAgent;
class SplineFollower;
class Image;
class Text;
}  // namespace ft

namespace game {

class CarPathDraw;
class GameController;

class carController : public FleetCar {
public:
    enum class CarControlMode { IDL = 0, Empty = 1, Booked = 2 };
    // How near a car comes to its parking spot before it parks, and to its drop-off before the
    // passenger gets out (metres).
    static constexpr float kParkingReach = 6.116973f;
    static constexpr double kDropOffReach = 22.48821;

    std::vector<ft::Ref<ft::SceneObject>> bus;
    CarControlMode carMode = CarControlMode::IDL;
    CarClass carClass = CarClass::Van;  // from its car number when it starts
    ft::Ref<ft::SceneObject> infoPanel;
    ft::Ref<ft::SceneObject> selectIcon;
    ft::Ref<CarPathDraw> drawPath;
    float m_Speed = 0;
    float startMoney = 0;
    // The passenger it goes to or carries: set by the car alone, when the one it booked accepts,
    // and cleared when the ride ends.
    ft::Ref<ft::SceneObject> rider;
    float crtDistance = 0;
    float maxDistance = 0;
    int crtDistanceNumber = 0;
    // A drop location asked for the next ride, or -1 for a random one: taken when it passes the
    // same test (free, farther than maxDistance), else the draw is random as ever. The first
    // ride's guide asks for one whose way fits on the screen.
    int askedDrop = -1;
    // Stands where it is instead of roaming, until let go: the first ride's guide holds the car
    // it leads, so the way it shows does not grow while the player takes their time.
    bool holdsStill = false;
    // Roams towards this object instead of its parking points while set (and not held still):
    // the guide brings its car nearer a passenger whose way does not fit on the screen yet.
    ft::Ref<ft::SceneObject> comesTo;
    // Drives its drawn paths without knocking another car, as roaming cars do: the first ride's
    // guided car, whose wreck would lose the ride the player is learning on.
    bool drivesClear = false;
    ft::Ref<ft::Image> locationIcon;
    ft::Ref<ft::Text> locationName;
    ft::Ref<ft::NavAgent> _agent;
    int targetNumber = 0;
    // While it stands after refusing a passenger: the class that passenger wanted, so the reason
    // can be shown; no rule reads it.
    std::optional<CarClass> refusedFor;
    ft::Ref<ft::SceneObject> refusedPassenger;

    void onStart();
    void onFrame();
    void onTriggerExit(ft::Collider& other);
    void onCollisionBegin(const ft::Collision& collision);

    // Not wrecked: its body (child 0) is shown.
    bool inPlay() const;

    void ResetCar();
    void ChangeMode(ft::SceneObject& OPC);
    // Told by its drawn path: the path is used up, and a car that is not booked rests while the
    // pick-up window is open; the window closed, and a resting car roams again.
    void pathUsedUp();
    void pickUpWindowClosed();
    void SetDestination();
    void AddMoney();

    // Draws of a free, far-enough drop location allowed per frame; when every draw fails the car
    // stays booked and tries again next frame instead of drawing forever.
    static constexpr int kDestinationDrawsPerFrame = 64;

private:
    void SetCars();
    void drawParkingPoint();
    void StartMove();
    void ReachDestination(ft::SceneObject& dropPoint);
    void DisplayinfoPanel();
    void ResetCarMode();
    void ResetPosition();
    void retrySetDestination();
    bool takeDrop(int index);
    void freeDropLocation();
    void setAgentEnabled(bool on);
    void setPathEnabled(bool on);

    ft::Ref<ft::SplineFollower> splineFollower;
    // Found at start: the controller spawns passengers and holds the effects, the places are
    // where the car roams and drops off, the fleet takes its wreck for repair.
    ft::Ref<GameController> controller_;
    ft::Ref<TownPlaces> places_;
    ft::Ref<Fleet> fleet_;
    // The drop location this car activated and still holds, or -1. A wreck frees only this
    // one, so a booked car that has not drawn its own yet cannot free another car's.
    int reservedDrop_ = -1;
};

// The car in play that roams free (not booked, not resting) nearest to the middle of the
// screen, or nullptr when there is none.
ft::SceneObject* nearestIdleCar(ft::Scene& scene);

}  // namespace game

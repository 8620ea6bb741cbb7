#pragma once
// The path the player draws from a car: waypoints laid on the ground under the finger, the
// line through them, following them once the stroke ends, and the pick-up window after.
#include <vector>

#include "engine/scene/Scene.h"

namespace ft {
class Polyline;
}

namespace game {

class carController;
class GameController;

class CarPathDraw : public ft::Component {
public:
    ft::Ref<ft::Polyline> lr;
    float timeForNextRay = 0.05f;
    float timer = 0;
    int currentWayPoint = 0;
    int wayIndex = 0;
    bool move = false;
    bool isMoving = false;
    bool touchStartedOnPlayer = false;
    std::vector<ft::Ref<ft::SceneObject>> wayPoints;
    ft::Prefab wayPoint;
    ft::Ref<carController> _carController;
    float currentDistance = 0;
    // Where the last path ended: of several passengers waiting in the pick-up trigger, the one
    // nearest this point is the one the player drew to.
    ft::Vec3 pathEnd;

    void onStart();
    void onFrame();
    // A press on the car starts a stroke. `pressRadius`: screen pixels around the car that the
    // press may take it from; while the fingertip is still that close, what lies under it is the
    // car's own ground and ends nothing.
    void DrawLine(float pressRadius);
    void WaitForReset();
    // The stroke under way, if any, ends here: the car was hired or turned away while it was drawn.
    void endStroke() { isMoving = false; }
    // While the path is followed, the waypoint the car drives to next (the first is where the
    // stroke began), or null.
    ft::SceneObject* nextWayPoint() const { return wayPoints.size() > 1 ? wayPoints[1].get() : nullptr; }

private:
    ft::Ref<GameController> controller_;  // holds the "a path is drawn" flag, found at start
    float pressRadius_ = 0;               // the last press's

    void sample();
    void follow();
    void DisplayLineRenderer();
    void clearWayPoints();
    void resetLine();
    void closeWindow();
};

}  // namespace game

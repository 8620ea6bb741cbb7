#pragma once
// A car's pick-up trigger: offers a waiting passenger to the car during its pick-up window (the
// one nearest the end of the path when several wait there) and
// shows the car's select icon while another car is close.
#include <string>

#include "engine/scene/Scene.h"

namespace game {

class carController;
class Rider;

class DetectionController : public ft::Component {
public:
    std::string parentName;
    ft::Ref<carController> _carController;

    void onStart();
    void onTriggerStay(ft::Collider& other);
    void onFrame();
    // The car's path has ended: its window may be open from the next physics step.
    void windowOpened() { setHearsTriggerStays(true); }

private:
    // Stays matter only while the path's window may be open (it opens only as a path ends, see
    // windowOpened); the rest of the time the physics need not hand this trigger its stays.
    void listenWhileOpen();
    Rider* waitingNearestPathEnd();
};

}  // namespace game

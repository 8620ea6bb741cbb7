#pragma once
// The self-playing demo. It plays through the pointer only, as a person would: it zooms out and
// pans to see the whole town (and pans back once the view moved and nothing can be drawn where it
// stands), then picks a roaming car, draws a path along the roads to a waiting
// passenger of the car's class, then on to the drop location, and buys cars when a shop button
// lights. Everything it does is a script line, so the session can be written out and replayed.
#include <map>
#include <optional>
#include <vector>

#include "app/harness/InputScript.h"
#include "app/harness/SeenObjects.h"
#include "engine/math/Math.h"
#include "engine/life/Ref.h"

namespace ft {
class Scene;
class Services;
class SceneObject;
}  // namespace ft

namespace game {
class carController;
class OPController;
class PanZoom;
class TownPlaces;
class TownView;
}  // namespace game

namespace app {

class Runtime;

struct AutoplayStats {
    int rides = 0;
    long long earned = 0;
    int crashes = 0;
    int purchases = 0;
    int repairs = 0;
};

class Autoplay {
public:
    // Decides this frame's input and returns it as script lines (screen points from the top-left);
    // the caller feeds them like any script. It plays once the run's game controller has started.
    std::vector<ScriptLine> beforeFrame(Runtime& runtime);
    // Counts what happened in the frame just stepped.
    void afterFrame(Runtime& runtime);
    const AutoplayStats& stats() const { return stats_; }

private:
    enum class Phase { ZoomOut, Play };
    struct Pan {
        ft::Vec2 at;    // the press: the joystick's base
        ft::Vec2 last;  // where the finger is now
        int frames = 0;
    };
    struct Stroke {
        std::vector<ft::Vec2> points;  // screen, top-left origin; the first is the press
        ft::Ref<ft::SceneObject> car;  // the car the press must land on; empty for a button
        size_t next = 0;
        int frame = 0;
        int holdFrames = 0;
        bool releaseQueued = false;
        // Where each point lies on the ground: the view scrolls under a finger near its edge, so a
        // point is found on the screen again when the finger moves to it.
        std::vector<ft::Vec3> ground;
    };
    struct Job {
        ft::Ref<ft::SceneObject> car;
        ft::Ref<ft::SceneObject> passenger;  // empty when heading for a drop location
        double startedAt = 0;
    };

    void planWork(ft::Services& services, ft::Scene& scene, const game::TownPlaces& places,
                  std::vector<ScriptLine>& out);
    bool clickLitButton(ft::Scene& scene, std::vector<ScriptLine>& out);
    bool sendToDropLocation(ft::Services& services, ft::Scene& scene, const game::TownPlaces& places);
    bool sendToPassenger(ft::Services& services, ft::Scene& scene);
    bool drawPath(ft::Services& services, ft::Scene& scene, game::carController& car, ft::Vec3 target);
    bool onPlayArea(ft::Services& services, ft::Scene& scene, ft::Vec2 topLeft) const;
    bool sampleLandsOnGround(ft::Services& services, ft::Scene& scene, ft::Vec2 topLeft) const;
    bool pressLandsOn(ft::Services& services, ft::Scene& scene, ft::Vec2 topLeft, const ft::SceneObject& car) const;
    void continueStroke(ft::Services& services, ft::Scene& scene, std::vector<ScriptLine>& out);
    void followGround(ft::Services& services, ft::Scene& scene, Stroke& s, size_t i, bool always,
                      std::vector<ScriptLine>& out);
    ft::Vec3 overviewCentre() const;
    game::PanZoom* panZoom() const;
    game::TownView* townView() const;
    ft::Vec3 reachableCentre(ft::Vec3 centre) const;
    ft::Vec3 viewGoal() const;
    bool offView(ft::Vec3 centre) const;
    void wantCloseUp(ft::Scene& scene, game::carController& car, ft::Vec3 target);
    bool startPan(ft::Services& services, ft::Scene& scene, std::vector<ScriptLine>& out);
    void continuePan(ft::Services& services, ft::Scene& scene, std::vector<ScriptLine>& out);
    bool busy(const ft::SceneObject& car) const;
    bool targeted(const ft::SceneObject& passenger) const;
    void dropFinishedJobs(ft::Scene& scene);

    Phase phase_ = Phase::ZoomOut;
    ft::Ref<ft::SceneObject> rig_;  // found once: a search by name walks the whole town
    std::optional<Stroke> stroke_;
    std::optional<Pan> panning_;
    float zoomedTo_ = -1;  // the rig's height when the zoom-out last asked for more
    ft::Vec3 lastCentre_;  // the view's ground centre when last planned, to see a glide
    // The view is held over the whole town, or for one round over a job it could not draw there.
    std::optional<ft::Vec3> closeUp_, closeUpWanted_;
    std::map<const void*, double> lastCloseUp_;  // by car
    const void* closeUpCar_ = nullptr;           // whose job the wanted close look is for
    std::vector<Job> jobs_;
    int cooldownFrames_ = 0;
    double lastPeopleAt_ = -1e9;
    AutoplayStats stats_;
    // For counting: last seen money, repairs and which cars were in play.
    bool seenGame_ = false;
    double lastMoney_ = 0;
    int lastRepairs_ = 0;
    SeenObjects<bool> inPlay_;
};

}  // namespace app

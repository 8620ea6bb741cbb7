#pragma once
// A passenger: drops in, walks its route, may stop at a free waiting spot to ask for a car of
// one class at a fare, gives up after a while, or boards, rides, gets off and pays.
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/view/MeshRenderer.h"
#include "game/core/TownPlaces.h"
#include "game/vehicles/Rider.h"

namespace ft {
class Animator;
class RouteSpline;
class Image;
class OffscreenMarker;
class SplineFollower;
class Text;
}  // namespace ft

namespace game {

class GameController;

class OPController : public Rider {
public:
    enum class OPCCurrentMode { WalkMode = 0, CarMode = 1 };

    OPCCurrentMode m_crtMode = OPCCurrentMode::WalkMode;
    int crt_car_number = 0;
    ft::Ref<ft::Image> car_icone;
    ft::Ref<ft::Text> priceTxt;
    ft::Ref<ft::SceneObject> location;
    ft::Ref<ft::SceneObject> infoPanel;
    ft::Ref<ft::SplineFollower> m_splineController;
    ft::Ref<ft::Animator> m_animator;
    float m_Speed = 0;
    float currentMoneyAmount = 0;
    std::vector<ft::Ref<ft::SceneObject>> d_Tops, d_Pants, d_Glasses, d_Shoese, d_Hats, d_Hairs;
    std::vector<ft::Material> bodyMats;
    ft::Ref<ft::MeshRenderer> m_BodyMesh;
    ft::Ref<ft::SceneObject> lookAtObject;
    ft::Ref<ft::OffscreenMarker> targetArrow;

    void onCreate();
    void onStart();
    void onFrame();
    void onTriggerEnter(ft::Collider& other);

    void AddRoute();
    void ResetMode() override;
    bool HireMode(ft::SceneObject& currentCar) override;
    void ReachDestination(ft::Vec3 targetPos, ft::SceneObject& CarObject) override;
    void AddMoney();

    // True from the moment the panel shows the wish until the passenger gives up or is hired.
    bool isWaiting() const;
    bool canBeHired() const override;
    // While a car is led to a waiting passenger its give-up timer is held; let go, it waits
    // another 20 to 30 s. Nothing happens to a passenger who is not waiting.
    void holdPatience();
    void releasePatience();
    bool patienceHeld() const { return patienceHeld_; }

private:
    // Found at creation: the controller holds the effects, fares and colours and spawns the next
    // passenger; the places hold the walking routes.
    GameController& gc() const { return *controller_; }
    ft::Ref<GameController> controller_;
    ft::Ref<TownPlaces> places_;

    void LeaveTown();
    void leave();
    void joinRouteHere();
    ft::Ref<ft::RouteSpline> nearestRoute() const;
    void landing();
    void showStep();
    void SetCar();
    void armGiveUp();
    void walkToCar(ft::Ref<ft::SceneObject> car);
    void board(ft::Ref<ft::SceneObject> car);
    void SetupFemaleDress();
    void spawnEmoji(const std::vector<ft::Prefab>& emojis, float lifetime);
    void takeSpot(ft::SceneObject& spot);
    void freeSpot();
    void setMoveSpeed(float v);

    float fadeOut = 60;
    bool holdsSpot_ = false;  // its spot's collider is off because of it
    bool patienceHeld_ = false;
    ft::TweenId turnTween_;
    ft::TweenId giveUpRing_;
};

}  // namespace game

#pragma once
// The one scene-wide controller of the game scene: it holds the wallet (money, purchase counters
// and prices, the unlock level), the fleet (car template, repair queue), the town's places, the wanted time scale and the scene lists, restores progress at
// start and runs the purchases. Other components find it through GameController::Instance once,
// when they start, and keep a Ref to what they need.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Scene.h"
#include "game/core/CarEntry.h"
#include "game/core/Fleet.h"
#include "game/core/TownPlaces.h"
#include "game/core/Wallet.h"

namespace ft {
class AudioSource;
class RouteSpline;
}  // namespace ft

namespace game {

using ft::Prefab;
using ft::Ref;
using ft::SceneObject;

class GameController : public ft::Component {
public:
    static Ref<GameController> Instance;

    Ref<SceneObject> repairPanel;
    std::vector<Prefab> happyEmojis;
    std::vector<Prefab> sadEmojis;
    std::string popFx;
    std::string cashFx;
    // Clips of our own beside those two: a purchase, and a repaired car back in town.
    std::string buyFx;
    std::string repairFx;
    Ref<SceneObject> hudPanel;
    Prefab rippleFX;
    Prefab moneyPrefabs;
    Prefab farePop;  // the "+$20" written over a passenger who pays (FarePop)
    Ref<SceneObject> tapIcone;
    Prefab hitFx;
    Prefab smokeFx;
    Prefab femaleOPC;
    Prefab maleOPC;
    Prefab magicBuffs;
    std::vector<std::string> car_icons;
    int crt_car_level = 0;
    float start_price_dubeX = 0;
    float start_price_dubeXL = 0;
    float start_price_dubeXXL = 0;

    bool canDrag = false;
    bool isSelect = false;
    float currentScale = 1;
    std::vector<ft::Color> HairColor;
    std::vector<ft::Color> hatsColor;
    std::vector<ft::Color> ClothesColor;

    void onCreate();
    void onStart();
    void onFrame();
    void onAfterFrame();
    void onDisable();

    Wallet& wallet() { return wallet_; }
    const Wallet& wallet() const { return wallet_; }
    Fleet& fleet() { return fleet_; }
    const Fleet& fleet() const { return fleet_; }
    TownPlaces& places() { return places_; }
    const TownPlaces& places() const { return places_; }

    void AddMoney(double money);
    void AddTaxi();
    void AddVans();
    void AddBus();
    void AddOPChatracter();
    void AddRePairableCars(int carNumber);
    void checkRayCast();
    void CameraMove(ft::Vec3 targetPos);

    // Cars bought, repaired or restored that wait for a free reset point to come in.
    const CarEntry& carEntry() const { return carEntry_; }

private:
    struct CarClass;
    static const CarClass* carClasses();
    void LoadData();
    void spawnCar(int carNumber, bool bought = false);
    void letCarsIn();
    void buyCar(const CarClass& c);

    ft::AudioSource* audioSource = nullptr;
    CarEntry carEntry_;
    Wallet wallet_{*this};
    Fleet fleet_{*this};
    TownPlaces places_{*this};
    // The registered controller's places, where every car comes in (a second controller's
    // cars too), taken once at start.
    Ref<TownPlaces> entryPlaces_;
};

}  // namespace game

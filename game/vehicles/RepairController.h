#pragma once
// The repair panel: while wrecked cars wait, a bar fills over 5 s and each full bar brings one
// car back, first wrecked first repaired, with a 1 s pause between bars.
#include "engine/scene/Scene.h"
#include "game/core/Fleet.h"

namespace ft {
class Image;
class Text;
}  // namespace ft

namespace game {

class GameController;

class RepairController : public ft::Component {
public:
    ft::Ref<ft::Image> slider;
    ft::Ref<ft::Text> rapairTxt;

    void onCreate();
    void onFrame();
    void onEnable();
    void onDisable();

private:
    void RepairCars();
    void setFill(float f);

    float fill_ = 0;
    ft::TweenId fillTween_;
    ft::Ref<GameController> controller_;  // rebuilds the next car
    ft::Ref<Fleet> fleet_;                // the repair queue
};

}  // namespace game

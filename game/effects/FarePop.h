#pragma once
// The fare a passenger just paid, written over them ("+$20"): it pops up, rises and fades, then
// the object goes. On a world-space text label.
#include "engine/scene/Component.h"

namespace game {

class FarePop : public ft::Component {
public:
    float life = 1.6f;  // seconds of game time from Show to gone
    float rise = 14;    // world units it climbs over its life

    void Show(float fare);
    void onFrame();

private:
    float age_ = 0;
    float startY_ = 0;
    bool shown_ = false;
};

}  // namespace game

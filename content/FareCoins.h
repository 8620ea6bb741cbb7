#pragma once
// Coins that fly from a fare just paid to the money counter, over the town on the HUD, so the
// player sees where the fare went. On the fare pop; drawn only, no rule reads them.
#include <vector>

#include "engine/life/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace content {

class FareCoins : public ft::Component {
public:
    int count = 6;
    float flight = 0.75f;   // seconds of game time each coin flies
    float stagger = 0.07f;  // seconds between one coin's start and the next

    void onStart();
    void onFrame();

private:
    struct Coin {
        ft::Ref<ft::SceneObject> object;
        ft::Vec2 from, bend, to;  // reference pixels of the canvas, from its bottom-left
    };
    std::vector<Coin> coins_;
    float age_ = 0;
};

}  // namespace content

#pragma once
// The money counter swells for a moment whenever the money counts up, so a fare or a repair pay-out
// is felt where the money is shown; and a car just bought shows with a short burst of its class
// colour where it comes into the town. On the HUD; drawn only, no rule reads it.
#include "engine/life/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "game/core/Fleet.h"
#include "game/core/Wallet.h"

namespace content {

class CounterPulse : public ft::Component {
public:
    float length = 0.35f;  // seconds of game time
    float swell = 0.22f;   // of the counter's size at the beat's peak
    ft::Ref<ft::SceneObject> counter;
    ft::Prefab purchaseBurst;

    void onStart();
    void onAfterFrame();

private:
    ft::Ref<game::Wallet> wallet_;
    ft::Ref<game::Fleet> fleet_;
    double lastMoney_ = -1;
    float age_ = -1;  // seconds into the beat; negative while none runs
    ft::Ref<ft::SceneObject> burstFor_;
};

}  // namespace content

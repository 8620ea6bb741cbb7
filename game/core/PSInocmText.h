#pragma once
// The income-per-second read-out, rewritten after every frame from the fleet size and the
// speed-up.
#include "engine/scene/Scene.h"

namespace ft {
class Text;
}

namespace game {

class PSInocmText : public ft::Component {
public:
    void onStart();
    void onAfterFrame();

private:
    void AddSconds();

    ft::Ref<ft::Text> inconeText;
    float sconds = 0;
};

}  // namespace game

#pragma once
// The money counter of the heads-up display, rewritten every frame.
#include "engine/scene/Scene.h"

namespace ft {
class Text;
}

namespace game {

class TotalMoneyScripts : public ft::Component {
public:
    void onStart();
    void onFrame();

private:
    ft::Ref<ft::Text> moneyTxt;
    [[maybe_unused]] float kk = 0;  // kept with the other fields; nothing reads it
};

}  // namespace game

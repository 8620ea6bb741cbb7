#pragma once
// Why a car turned a passenger away: while the car stands after a refusal its panel shows the
// wanted class's icon large in a red ring and says "Needs a Van" (or the class wanted); at the
// refusal both that panel and the passenger's shake, and a short sound of its own plays. Drawn
// only: no rule reads it.
#include <optional>
#include <string>

#include "engine/life/Ref.h"
#include "engine/scene/Component.h"
#include "game/vehicles/CarClass.h"

namespace ft {
class Image;
class Text;
}  // namespace ft

namespace content {

// "Needs a Taxi", "Needs a Van", "Needs a Bus".
std::string refusalReason(game::CarClass wanted);

class RefusalNotice : public ft::Component {
public:
    static constexpr float kShake = 0.5f;  // seconds the panels shake at a refusal
    ft::Ref<ft::SceneObject> panel;        // over the car
    ft::Ref<ft::Image> icon;
    ft::Ref<ft::Text> reason;

    void onAfterFrame();

private:
    void begin(game::CarClass wanted);
    std::optional<game::CarClass> shown_;
    ft::Ref<ft::SceneObject> passengerPanel_;
    float age_ = 0;
    float panelX_ = 0;  // the passenger panel's own place, which the shake goes round
};

}  // namespace content

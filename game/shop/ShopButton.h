#pragma once
// What the four purchase buttons share: they light (pressable, outlined, pulsing) when the
// player can afford their price, carry the tap hint for the first purchases, and buy on a click.
// Each button class only says which counter, price and purchase it shows.
#include <string>

#include "engine/scene/Scene.h"
#include "game/core/Wallet.h"

namespace ft {
class Button;
class Outline;
class Text;
}  // namespace ft

namespace game {

class GameController;

class ShopButton : public ft::Component {
public:
    void onStart();
    void onFrame();
    void onPointerClick(const ft::PointerEvent& e);

protected:
    enum class HintAboveFour { Hide, ShowInPlace };
    struct Config {
        const char* label;  // before the counter: "Taxi" shows "Taxi 3"
        Wallet::Stock Wallet::*stock;
        bool writesPriceAtStart;
        HintAboveFour hintAboveFour;
        void (GameController::*purchase)();
        bool writesPriceAfterPurchase;
    };
    explicit ShopButton(const Config& config) : config_(config) {}

public:
    ft::Ref<ft::Text> lvlText;
    ft::Ref<ft::Text> priceTxt;

private:
    void StartScale();
    bool affordable() const;
    void placeHint();

    ft::Ref<ft::Button> btn;
    ft::Ref<GameController> controller_;  // runs the purchase, holds the hint and the sound
    ft::Ref<Wallet> wallet_;
    Config config_;
};

}  // namespace game

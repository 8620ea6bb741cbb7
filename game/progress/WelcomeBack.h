#pragma once
// Pays the time away when the town comes up (and when the page is shown again after being
// hidden) and shows what it paid: the "Welcome back" panel with the time away and the amount,
// and a burst of the fare's coins over the middle of the view. The panel closes on a tap or
// after a while. Without a wall clock (a headless run not given one) it does nothing.
#include <string>

#include "engine/scene/Scene.h"
#include "game/core/Wallet.h"
#include "game/progress/AwayEarnings.h"

namespace ft {
class Text;
}

namespace game {

class WelcomeBack : public ft::Component {
public:
    // Set by the scene: the panel (inactive until a payment) and its two lines.
    ft::Ref<ft::SceneObject> panel;
    ft::Ref<ft::Text> awayLine;
    ft::Ref<ft::Text> amountLine;
    int coins = 24;          // the burst's coins
    float burstRadius = 45;  // how far from the middle of the view they start, in metres
    float shownSeconds = 8;  // game seconds the panel stays unless tapped away

    void onStart();
    void onFrame();

    // The player comes back: pays the time since the last save and shows it. Runs once by
    // itself on the first frame, when every component has started (the fleet is restored).
    void comeBack();
    // The player leaves (the page is hidden): saves, so the time away counts from now.
    void leave();
    void close();

    // What the last return paid (the start's, or the page's latest).
    const AwayPay& lastPay() const { return lastPay_; }
    // True where the run has a wall clock, so the time away can be measured at all.
    bool hasClock() const;

private:
    void hide();

    // The controller's, taken once at start: what is paid into, and how a payment looks.
    ft::Ref<Wallet> wallet_;
    ft::Prefab coinPrefab_;
    ft::Prefab farePopPrefab_;
    std::string cashClip_;
    AwayPay lastPay_;
    bool started_ = false;
};

// The scene's welcome, or null where the run has no wall clock (and so no welcome).
WelcomeBack* findWelcomeBack(ft::Scene& scene);

// "45 min", "8 h 12 min", "3 d 4 h": the time away as the panel shows it.
std::string awayTimeText(double seconds);

}  // namespace game

/*
 * Pays for the time away and shows it. On the first frame comeBack() asks payAway for the payment,
 * and if there is one it fills and opens the panel, starts its timer and scatters coins. The panel
 * goes through hide(), by the timer or by close(), which sends the amount off as a fare pop.
 * lastPay_ carries the payment from one step to the other.
 */
#include "game/progress/WelcomeBack.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/services/Preferences.h"
#include "engine/services/WallClock.h"
#include "engine/ui/Text.h"
#include "game/core/CameraFocus.h"
#include "game/core/CurrentMoneyText.h"
#include "game/core/GameController.h"
#include "game/core/MoneyView.h"
#include "game/effects/FarePop.h"

namespace game {

// Shows the two largest units and drops the rest: 5400 s gives "1 h 30 min", 93600 s gives "1 d 2
// h", and anything under a minute, or negative, gives "0 min".
std::string awayTimeText(double seconds) {
    const long long minutes = static_cast<long long>(std::floor(std::max(0.0, seconds) / 60));
    const long long hours = minutes / 60, days = hours / 24;
    if (days > 0) return std::to_string(days) + " d " + std::to_string(hours % 24) + " h";
    if (hours > 0) return std::to_string(hours) + " h " + std::to_string(minutes % 60) + " min";
    return std::to_string(minutes) + " min";
}

WelcomeBack* findWelcomeBack(ft::Scene& scene) {
    for (WelcomeBack* w : scene.components<WelcomeBack>()) return w;
    return nullptr;
}

void WelcomeBack::onStart() {
    auto& gc = GameController::Instance;
    if (!gc) return;
    wallet_ = gc->wallet();
    coinPrefab_ = gc->moneyPrefabs;
    farePopPrefab_ = gc->farePop;
    cashClip_ = gc->cashFx;
}

void WelcomeBack::onFrame() {
    if (started_) return;
    // Set before the call, so the payment is tried from here just once, whether or not it pays
    // anything.
    started_ = true;
    comeBack();
}

bool WelcomeBack::hasClock() const { return scene().services().find<ft::WallClock>() != nullptr; }

void WelcomeBack::comeBack() {
    auto* clock = scene().services().find<ft::WallClock>();
    if (!clock || !wallet_) return;
    // Replaced on every call, even when nothing is paid; a panel still open from an earlier
    // payment then closes without a pop.
    lastPay_ = payAway(*wallet_, scene().service<ft::Preferences>(), clock->now());
    if (lastPay_.paid <= 0) return;
    // This is the whole absence, not the part paid for: after 20 hours it reads "20 h 0 min"
    // although the payment stops growing at 12.
    if (awayLine) awayLine->text = "Away " + awayTimeText(lastPay_.seconds);
    if (amountLine)
        amountLine->text = "+$" + CurrentMoneyText::GetMoneyFormatted(static_cast<long long>(lastPay_.paid));
    if (panel) {
        panel->setActive(true);
        // Drops a timer left from an earlier payment, which would otherwise close the panel before
        // its full shownSeconds.
        cancelInvoke("HideWelcome");
        invoke(&WelcomeBack::hide, "HideWelcome", shownSeconds);
    }
    ft::Vec3 centre;
    if (coinPrefab_ && viewCentre(scene(), centre)) {
        // Around the middle of the view rather than on it, so the panel does not hide them.
        auto& rnd = scene().random();
        for (int i = 0; i < coins; ++i) {
            // Each coin lands in a ring between 60% and 100% of burstRadius from the centre, at
            // the centre's height.
            const float angle = rnd.real(0, 2 * ft::kPi), reach = rnd.real(burstRadius * 0.6f, burstRadius);
            ft::Vec3 at = centre + ft::Vec3{std::cos(angle) * reach, 0, std::sin(angle) * reach};
            ft::SceneObject& coin = scene().spawn(coinPrefab_, at);
            if (auto* mv = coin.get<MoneyView>()) mv->PopUp();
        }
        ft::playOneShot(scene(), cashClip_);
    }
}

// Saving the balance also records the time, so the absence is counted from this moment. Without a
// clock there is no time to record and nothing is saved.
void WelcomeBack::leave() {
    if (scene().services().find<ft::WallClock>() && wallet_) wallet_->save();
}

void WelcomeBack::close() {
    cancelInvoke("HideWelcome");
    hide();
}

void WelcomeBack::hide() {
    // A second call finds the panel inactive and stops here, so one payment gives one pop.
    if (!panel || !panel->activeSelf()) return;
    panel->setActive(false);
    // As the panel goes, the amount flies to the money counter the way a fare's does.
    ft::Vec3 centre;
    // The money has been in the wallet since payAway; if the pop cannot be shown, the payment
    // still stands.
    if (wallet_ && farePopPrefab_ && lastPay_.paid > 0 && viewCentre(scene(), centre)) {
        ft::SceneObject& pop = scene().spawn(farePopPrefab_, centre + ft::Vec3{0, 10, 0});
        if (auto* fp = pop.get<FarePop>()) fp->Show(static_cast<float>(lastPay_.paid));
    }
}

}  // namespace game

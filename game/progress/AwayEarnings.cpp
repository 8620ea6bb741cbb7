#include "game/progress/AwayEarnings.h"

#include <algorithm>
#include <cmath>

#include "game/core/Wallet.h"

namespace game {

double awayPayment(double seconds, int rate) {
    if (!std::isfinite(seconds) || seconds < kAwayMinSeconds || rate < 1) return 0;
    const double L = rate;
    const double share = std::min(L / kAwayShareDivisor, kAwayShareMax);
    return std::floor(L * std::min(seconds, kAwayCapSeconds) * share);
}

AwayPay payAway(Wallet& wallet, ft::Preferences& prefs, double now) {
    AwayPay pay;
    const auto it = prefs.values().find(kSavedAtKey);
    // 0 is what a negative time is clamped to at load: no time, like a missing key.
    if (it != prefs.values().end() && it->second.kind == ft::PrefKind::Float && it->second.floatValue > 0) {
        const double away = now - it->second.floatValue;
        pay.paid = awayPayment(away, wallet.levelSum());
        if (pay.paid > 0) pay.seconds = away;
    }
    // Nothing paid, nothing written: a write here would make the save just restored (or just
    // imported) the backup and drop the one before it; the next save of the balance records the time.
    if (pay.paid <= 0) return pay;
    // One write: the balance with what was paid and the time it was paid up to.
    ft::PrefsBatch once(prefs);
    wallet.setBalance(wallet.balance() + pay.paid);
    wallet.save();
    prefs.setFloat(kSavedAtKey, now);
    return pay;
}

}  // namespace game

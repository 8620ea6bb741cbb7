#include "game/core/Wallet.h"

#include <cmath>

#include "engine/math/Saturate.h"
#include "engine/services/Preferences.h"
#include "engine/services/WallClock.h"

namespace game {

void Wallet::earn(double fare) { add(fare, true); }

void Wallet::reward(double amount) { add(amount, false); }

void Wallet::add(double amount, bool fare) {
    const int whole = ft::saturatingCast<int>(std::floor(amount));
    ft::PrefsBatch once(holder_.scene().service<ft::Preferences>());
    balance_ = balance_ + whole;
    if (fare)
        for (const Watcher& w : watchers_)
            if (w.fare) w.fare(whole);
    save();
}

void Wallet::save() {
    auto& services = holder_.scene().services();
    auto& prefs = services.get<ft::Preferences>();
    ft::PrefsBatch once(prefs);
    prefs.setFloat("totalMoney", balance_);
    // The time of the save, in the same write: the time away counts from here ("savedAt").
    if (auto* clock = services.find<ft::WallClock>()) prefs.setFloat("savedAt", clock->now());
}

int Wallet::buy(const Purchase& p) {
    Stock& s = this->*p.stock;
    int L = s.level + 1;
    s.level = L;
    double before = s.price;
    balance_ = balance_ - before;
    s.price = before + static_cast<double>(L) * p.priceStep;
    // One save for price, counter and money: an abrupt end mid-purchase must not leave a price
    // without its counter, or the new fleet with the old money.
    auto& prefs = holder_.scene().service<ft::Preferences>();
    ft::PrefsBatch purchase(prefs);
    prefs.setFloat(p.priceKey, s.price);
    prefs.setInt(p.levelKey, L);
    for (const Watcher& w : watchers_)
        if (w.carBought) w.carBought();
    save();
    return L;
}

void Wallet::restore(const ft::Preferences& prefs) {
    double saved = prefs.getFloat("totalMoney", 0);
    balance_ = saved == 0 ? 30 : saved;
    people.price = prefs.getFloat("pPrice", people.price);
    people.level = prefs.getInt("pLevel", people.level);
    // The taxi's price has no key of its own: saves keep it under the people's "pPrice".
    taxi.price = prefs.getFloat("pPrice", taxi.price);
    taxi.level = prefs.getInt("tLevel", taxi.level);
    van.price = prefs.getFloat("vPrice", van.price);
    van.level = prefs.getInt("vLevel", van.level);
    bus.price = prefs.getFloat("bPrice", bus.price);
    bus.level = prefs.getInt("bLevel", bus.level);
}

}  // namespace game

#pragma once
// The player's money and what the shop has sold: the four counters with the price of the next
// one, the unlock level of car classes for passengers' wishes, and their saving. The controller
// holds the one wallet; a component that shows or spends money keeps a Ref to it from its start.
//
// Saved under the rules' keys: "totalMoney" (the balance), "pPrice" (the taxi's price, which the
// people's price restores from too), "pLevel", "tLevel", "vPrice", "vLevel", "bPrice", "bLevel".
#include <functional>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/core/HeldPart.h"

namespace ft {
class Preferences;
}

namespace game {

class Wallet : public HeldPart {
public:
    // What one kind of purchase has sold (counting the starting ones) and what the next costs.
    // Money and prices are doubles: exact to the dollar up to 2^53, where a float stops at 2^24.
    struct Stock {
        int level = 1;
        double price = 100;
    };
    // How one car class's purchase moves its stock and the unlock level, and where it is saved.
    struct Purchase {
        Stock Wallet::*stock;
        int priceStep;  // the price grows by the new level times this
        const char* priceKey;
        const char* levelKey;
        int unlockFrom, unlockTo;
    };

    // Saving goes to the holder's scene's preferences store.
    explicit Wallet(const ft::Component& holder) : HeldPart(holder) {}

    double balance() const { return balance_; }
    bool canAfford(double price) const { return price <= balance_; }
    // A fare: its whole units are added and the balance is saved at once.
    void earn(double fare);
    // Money that is not a fare (a goal's reward): added and saved the same way, but no watcher
    // counts it as a fare.
    void reward(double amount);
    // Told of each fare (its whole units) and each car purchase inside the write that saves it,
    // so a count kept beside the wallet (the town's record) reaches the file with the money.
    struct Watcher {
        std::function<void(int fare)> fare;
        std::function<void()> carBought;
    };
    void watch(Watcher watcher) { watchers_.push_back(std::move(watcher)); }
    // Takes one car class's price, raises its level and price and saves them with the balance
    // in one write; returns the new level. The buttons check canAfford first; the purchase itself
    // takes the price whatever the balance.
    int buy(const Purchase& p);
    // Saves the balance (a purchase and the controller's disabling do).
    void save();
    // A balance set from outside play: a scene's or a test's starting money, a harness's top-up.
    void setBalance(double money) { balance_ = money; }

    // Restores the balance and every counter and price from the store; an absent key keeps the
    // value the wallet holds (a stored balance of exactly 0 restores as 30).
    void restore(const ft::Preferences& prefs);

    // The unlock level moves 0 -> 2 -> 3 -> 4, one step per class and only from the step before.
    void unlockStep(int from, int to) {
        if (unlockLevel == from) unlockLevel = to;
    }
    // The sum of the four counters, which the income read-out shows.
    int levelSum() const { return people.level + bus.level + van.level + taxi.level; }

    // Starting values, which a scene may set before the controller starts.
    Stock people, taxi, van, bus;
    int unlockLevel = 0;  // 0 none yet, 2 taxis, 3 taxis and vans, 4 all three

private:
    void add(double amount, bool fare);

    double balance_ = 0;
    std::vector<Watcher> watchers_;
};

}  // namespace game

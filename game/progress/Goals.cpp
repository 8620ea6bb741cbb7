/*
 * Keeps one goal in play and pays its reward once the counts reach the target. Each frame the
 * totals are read from the town's record and the wallet's levels, and the goal's kind picks the
 * one it is measured by. On reaching it the index moves on and is saved with the reward, then the
 * strip is brought up to date. A goal is built from its index alone, so the index is all the chain
 * has to save.
 */
#include "game/progress/Goals.h"

#include <algorithm>
#include <cmath>

#include "engine/services/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CameraFocus.h"
#include "game/core/CurrentMoneyText.h"
#include "game/core/GameController.h"
#include "game/effects/FarePop.h"

namespace game {

namespace {

using Kind = Goal::Kind;

std::string money(double amount) { return "$" + CurrentMoneyText::GetMoneyFormatted(static_cast<long long>(amount)); }

// Builds the text from the target so the two cannot disagree. The singular wording covers fares
// and repairs, the two kinds the table below gives a target of 1.
Goal make(Kind kind, double target, double reward) {
    const long long n = static_cast<long long>(target);
    std::string text;
    switch (kind) {
        case Kind::Rides: text = n == 1 ? "Take your first fare" : "Take " + std::to_string(n) + " fares"; break;
        case Kind::Earned: text = "Earn " + money(target) + " in fares"; break;
        case Kind::Cars: text = "Own " + std::to_string(n) + " cars"; break;
        case Kind::EachClass: text = "Own " + std::to_string(n) + " of each car"; break;
        case Kind::Repairs: text = n == 1 ? "Repair a wrecked car" : "Repair " + std::to_string(n) + " cars"; break;
    }
    return {kind, target, reward, text};
}

}  // namespace

Goal goalAt(int index) {
    // The saved "goal" is a position in this table, so inserting, removing or reordering entries
    // changes which goal an existing save stands at.
    static const Goal fixed[] = {
        make(Kind::Rides, 1, 20),       make(Kind::Cars, 4, 30),         make(Kind::Rides, 10, 60),
        make(Kind::EachClass, 2, 100),  make(Kind::Earned, 1000, 120),   make(Kind::Cars, 8, 150),
        make(Kind::Rides, 25, 200),     make(Kind::Earned, 2500, 250),   make(Kind::Cars, 10, 300),
        make(Kind::Rides, 50, 400),     make(Kind::Repairs, 1, 300),     make(Kind::Cars, 12, 500),
        make(Kind::Earned, 10000, 800), make(Kind::Rides, 100, 1000),    make(Kind::EachClass, 5, 1000),
        make(Kind::Cars, 18, 1500),     make(Kind::Earned, 25000, 2000), make(Kind::Rides, 200, 2500),
        make(Kind::Repairs, 5, 2000),   make(Kind::Cars, 24, 4000),
    };
    constexpr int kFixed = sizeof fixed / sizeof fixed[0];
    if (index < kFixed) return fixed[std::max(0, index)];
    // Rounds of four: fares, money, fleet, repairs, each target doubling from the last fixed one.
    const int round = (index - kFixed) / 4 + 1, slot = (index - kFixed) % 4;
    // The bases 200, 25000, 24, 5 and 4000 repeat the last fixed goal of each kind and the last
    // reward, and must be changed with the table. Index 20 is round 1, slot 0: 400 fares for 6000;
    // index 24 is round 2, slot 0: 800 fares for 9000.
    const double grow = std::pow(2.0, round), reward = 4000 * std::pow(1.5, round);
    switch (slot) {
        case 0: return make(Kind::Rides, 200 * grow, reward);
        case 1: return make(Kind::Earned, 25000 * grow, reward);
        // The fleet target grows by six a round instead of doubling (30, 36, 42 ...) and stops at
        // 3000.
        case 2: return make(Kind::Cars, std::min(24 + 6 * round, 3000), reward);
        default: return make(Kind::Repairs, 5 * grow, reward);
    }
}

double goalProgress(const Goal& goal, const GoalCounts& c) {
    switch (goal.kind) {
        case Kind::Rides: return static_cast<double>(c.rides);
        case Kind::Earned: return c.earned;
        case Kind::Cars: return c.cars;
        // Measured by the smallest class: with 5 taxis, 5 vans and 2 buses the progress is 2.
        case Kind::EachClass: return c.fewestOfA;
        case Kind::Repairs: return c.repairs;
    }
    return 0;
}

// Without a controller wallet_ stays null, and onFrame then does nothing.
void GoalChain::onStart() {
    auto& gc = GameController::Instance;
    if (!gc) return;
    wallet_ = gc->wallet();
    farePopPrefab_ = gc->farePop;
    if (RecordKeeper* r = findRecordKeeper(scene())) record_ = *r;
    moveTo(scene().service<ft::Preferences>().getInt("goal", 0));
}

// These are totals for the whole town, not counts since the goal came into view, so a goal may be
// met already when its turn comes. Without a record keeper fares, money and repairs stay at 0 and
// only the fleet goals can move.
void GoalChain::readCounts() {
    if (const RecordKeeper* r = record_.get()) {
        const RecordCounts& c = r->record().counts();
        counts_.rides = c.rides;
        counts_.earned = c.earned;
        counts_.repairs = static_cast<int>(std::min<long long>(c.repairs, 2'000'000'000));
    }
    const Wallet& w = *wallet_;
    counts_.cars = w.taxi.level + w.van.level + w.bus.level;
    counts_.fewestOfA = std::min({w.taxi.level, w.van.level, w.bus.level});
}

void GoalChain::onFrame() {
    if (!wallet_) return;
    readCounts();
    // One goal at most is paid in a frame; if the next is met as well, it is paid on the following
    // frame.
    if (goalProgress(goal_, counts_) >= goal_.target) {
        const Goal goal = goal_;  // the one reached: the chain moves on before paying it
        moveTo(index_ + 1);
        // Paid like a fare, with the fare's pop and coins flying to the money.
        ft::Vec3 centre;
        if (farePopPrefab_ && viewCentre(scene(), centre)) {
            ft::SceneObject& pop = scene().spawn(farePopPrefab_, centre + ft::Vec3{0, 10, 0});
            if (auto* fp = pop.get<FarePop>()) fp->Show(static_cast<float>(goal.reward));
        }
        // The chain's new place and the reward in one write.
        ft::PrefsBatch once(scene().service<ft::Preferences>());
        save();
        // Outside the pop's condition: the reward is paid even when there is no prefab or no view
        // centre to show it at.
        wallet_->reward(goal.reward);
    }
    show();
}

void GoalChain::moveTo(int index) {
    index_ = index;
    goal_ = goalAt(index);
}

void GoalChain::save() { scene().service<ft::Preferences>().setInt("goal", index_); }

void GoalChain::show() {
    const Goal& goal = goal_;
    // Held at the target, so a count that overshoots reads as 8/8 rather than 10/8 and the bar
    // does not pass full.
    const double progress = std::min(goalProgress(goal, counts_), goal.target);
    // Done before the early return below, because the first ride can end without the index or the
    // progress shown having changed.
    if (strip) {
        // Out of the first ride's way: its guide speaks under the money until the first fare.
        const bool guided = scene().service<ft::Preferences>().getInt("firstRideDone", 0) != 1;
        if (strip->activeSelf() == guided) strip->setActive(!guided);
    }
    // Both shown values start at -1, which no real goal matches, so the first call fills in the
    // texts.
    if (shownIndex_ == index_ && shownProgress_ == progress) return;
    shownIndex_ = index_;
    shownProgress_ = progress;
    if (text) text->text = goal.text;
    if (count) {
        const bool dollars = goal.kind == Goal::Kind::Earned;
        auto amount = [&](double v) {
            return dollars ? CurrentMoneyText::GetMoneyFormatted(static_cast<long long>(v))
                           : std::to_string(static_cast<long long>(v));
        };
        count->text = amount(progress) + "/" + amount(goal.target);
    }
    if (reward) reward->text = "+" + money(goal.reward);
    if (bar) bar->fillAmount = goal.target > 0 ? static_cast<float>(progress / goal.target) : 1;
}

}  // namespace game

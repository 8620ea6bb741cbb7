#pragma once
// The chain of goals, one in view at a time under the money: what to aim for next, with a
// reward paid like a fare when it is reached. Twenty fixed goals, then a repeating round of
// four whose targets double and rewards grow by half each round.
//
// Saved: "goal" (the index of the goal in view). What it counts beside the wallet's levels (fares,
// money from fares, repairs) is the town's record's.
#include <string>

#include "engine/scene/Scene.h"
#include "game/core/Fleet.h"
#include "game/core/Wallet.h"
#include "game/progress/RecordKeeper.h"

namespace ft {
class Image;
class Text;
}  // namespace ft

namespace game {

struct Goal {
    enum class Kind { Rides, Earned, Cars, EachClass, Repairs };
    Kind kind;
    double target;
    double reward;
    std::string text;
};

// The goal at `index` (0 and up; past the fixed twenty the chain repeats with growing targets).
Goal goalAt(int index);

// What the goals count.
struct GoalCounts {
    long long rides = 0;
    double earned = 0;
    int repairs = 0;
    int cars = 0;       // the fleet: taxis, vans and buses owned
    int fewestOfA = 0;  // the smallest of the three class counts
};

double goalProgress(const Goal& goal, const GoalCounts& counts);

class GoalChain : public ft::Component {
public:
    // Set by the scene: the strip under the money and its parts (the count so far beside the bar).
    ft::Ref<ft::SceneObject> strip;
    ft::Ref<ft::Text> text;
    ft::Ref<ft::Text> count;
    ft::Ref<ft::Text> reward;
    ft::Ref<ft::Image> bar;

    void onStart();
    void onFrame();

    int index() const { return index_; }
    const GoalCounts& counts() const { return counts_; }
    const Goal& current() const { return goal_; }

private:
    void save();
    void show();
    void moveTo(int index);
    void readCounts();

    // The controller's, taken once at start: where rewards are paid and what the goals count.
    ft::Ref<Wallet> wallet_;
    ft::Prefab farePopPrefab_;
    ft::Ref<RecordKeeper> record_;
    GoalCounts counts_;
    int index_ = 0;
    Goal goal_ = goalAt(0);  // the goal at index_, built once as the chain moves on
    // What the strip shows now, so its texts are built only when a count or the goal changed.
    int shownIndex_ = -1;
    double shownProgress_ = -1;
};

}  // namespace game

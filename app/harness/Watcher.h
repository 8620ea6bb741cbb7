#pragma once
// Tells a person watching a headless run what happens: the loading text as it changes, the
// game scene coming up, money and fleet now and then, and a one-line summary at the end. It
// only reads the game's state, frame by frame.
#include <iosfwd>
#include <string>

#include "app/harness/SeenObjects.h"

namespace ft {
struct Life;
}

namespace app {

class Runtime;

struct RunSummary {
    int passengersStopped = 0;  // stopped at a spot and showed a wish
    int passengersGaveUp = 0;
    int passengersHired = 0;
    int parkingStops = 0;
    int ridesPaid = 0;
    int carsWrecked = 0;
};

class Watcher {
public:
    explicit Watcher(std::ostream& out) : out_(out) {}
    void afterFrame(Runtime& runtime);
    void summary(Runtime& runtime);
    const RunSummary& counts() const { return counts_; }

private:
    void watchLoading(Runtime& runtime);
    void watchGame(Runtime& runtime);
    void status(Runtime& runtime);

    std::ostream& out_;
    std::string lastLoadingText_;
    double nextLoadingPrint_ = 0;
    bool gameUp_ = false;
    double nextStatus_ = 0;
    RunSummary counts_;
    // Last seen state per passenger and car, keyed by their life token.
    SeenObjects<int> passengerState_;
    SeenObjects<int> carState_;
};

}  // namespace app

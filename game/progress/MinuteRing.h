#pragma once
// Money taken in each minute of the last hour of play, for the record's chart: one slot per
// minute, reused an hour later, so it never holds more than an hour.
#include <array>

#include "game/core/SavedProgress.h"

namespace game {

class MinuteRing {
public:
    static constexpr int kMinutes = kSavedMinutes;

    // Play has reached `played` seconds: the minutes that passed since the last call start
    // empty. Time never goes back; an earlier `played` is ignored.
    void advanceTo(double played);
    // Puts the ring at `played` seconds without emptying anything (restoring a save).
    void placeAt(double played);
    void add(double money) { slots_[slotOf(minute_)] += money; }

    // The last kMinutes minutes, oldest first; the last one is the minute of play now running.
    std::array<double, kMinutes> lastHour() const;
    long long minute() const { return minute_; }

    // Slot i holds minute m of play where m % kMinutes == i (how the save keeps them).
    double slot(int i) const { return slots_[static_cast<unsigned>(i) % kMinutes]; }
    void setSlot(int i, double money) { slots_[static_cast<unsigned>(i) % kMinutes] = money; }

private:
    static int slotOf(long long minute) { return static_cast<int>(minute % kMinutes); }
    std::array<double, kMinutes> slots_{};
    long long minute_ = 0;
};

}  // namespace game

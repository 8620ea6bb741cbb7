/*
 * Holds the counts and the per-minute chart and moves them to and from the preferences. Played
 * time drives the chart: play() advances it to the running minute and countFare() adds to
 * whichever minute that is. Restore and save must agree on the keys and on the slot order.
 */
#include "game/progress/TownRecord.h"

#include <algorithm>

namespace game {

namespace {

// A count in an int key: the store's ints stop here, as the goals' counts always did.
constexpr long long kMaxCount = 2'000'000'000;

// Clamped before the cast, so a count beyond the limit is saved as 2,000,000,000 instead of
// wrapping to a wrong or negative number.
int savedCount(long long n) { return static_cast<int>(std::clamp<long long>(n, 0, kMaxCount)); }

}  // namespace

std::string TownRecord::minuteKey(int slot) { return kMinuteKeyPrefix + std::to_string(slot); }

void TownRecord::restore(const ft::Preferences& prefs) {
    counts_.rides = prefs.getInt("rides", 0);
    counts_.earned = prefs.getFloat("earned", 0);
    counts_.repairs = prefs.getInt("repairs", 0);
    counts_.bestFare = prefs.getFloat("bestFare", 0);
    counts_.crashes = prefs.getInt("crashes", 0);
    // Each class defaults to the one car a town starts with, so an empty store gives 3 - 3 = 0
    // bought, and levels 3, 2 and 1 give 3.
    const int owned = prefs.getInt("tLevel", 1) + prefs.getInt("vLevel", 1) + prefs.getInt("bLevel", 1);
    counts_.carsBought = prefs.getInt("carsBought", std::max(0, owned - 3));
    counts_.played = prefs.getFloat("played", 0);
    // The slots mean nothing without the current minute: 4000 s played is minute 66, so slot 6 is
    // the newest and slot 7 the oldest.
    perMinute_.placeAt(counts_.played);
    for (int i = 0; i < MinuteRing::kMinutes; ++i) perMinute_.setSlot(i, prefs.getFloat(minuteKey(i), 0));
}

void TownRecord::save(ft::Preferences& prefs) const {
    ft::PrefsBatch once(prefs);
    prefs.setInt("rides", savedCount(counts_.rides));
    prefs.setFloat("earned", counts_.earned);
    prefs.setInt("repairs", savedCount(counts_.repairs));
    prefs.setFloat("bestFare", counts_.bestFare);
    prefs.setInt("crashes", savedCount(counts_.crashes));
    prefs.setInt("carsBought", savedCount(counts_.carsBought));
    prefs.setFloat("played", counts_.played);
    for (int i = 0; i < MinuteRing::kMinutes; ++i) prefs.setFloat(minuteKey(i), perMinute_.slot(i));
}

void TownRecord::countFare(int fare) {
    ++counts_.rides;
    counts_.earned += fare;
    counts_.bestFare = std::max<double>(counts_.bestFare, fare);
    perMinute_.add(fare);
}

void TownRecord::play(double seconds) {
    // Written as a negation so that a NaN is turned away too, and cannot spoil the played total.
    if (!(seconds > 0)) return;
    counts_.played += seconds;
    perMinute_.advanceTo(counts_.played);
}

}  // namespace game

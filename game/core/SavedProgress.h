#pragma once
// The ranges saved progress must keep, checked once when a run opens its save: a value outside
// its range (an edited or damaged file) is reported in one line and replaced by the nearest
// value inside it; every other value of the save is kept as it is.
#include "engine/services/Preferences.h"
#include "engine/services/Report.h"

namespace game {

// The most cars of one class a save may hold, and the largest people counter.
inline constexpr int kMaxLevel = 1000;
// The town's record keeps the money of each of the last this many minutes of play, one key each:
// the prefix and the slot's number ("earnedMinute0" ...).
inline constexpr int kSavedMinutes = 60;
inline constexpr const char* kMinuteKeyPrefix = "earnedMinute";

// Clamps "totalMoney" and the prices to 0 or more and the levels to 0..kMaxLevel, in the store
// (so the next save holds the corrected values); a value of the wrong kind (`totalMoney int 500`)
// is reported the same way and plays no part. Returns how many values were replaced.
int checkSavedProgress(ft::Preferences& prefs, const ft::Reporter& report);

}  // namespace game

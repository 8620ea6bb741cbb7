#pragma once
// The town's record: what the player has done over every run, shown by the record panel of the
// pause menu and counted towards the goals. A fare, a purchase, a crash and a repair each move
// it as they happen; the time played moves with each frame of play (not behind the pause, and
// in real seconds, whatever the tap speed-up).
//
// Saved: "rides" (fares taken), "earned" (money from fares; rewards and time away not counted),
// "repairs" (which the goals kept before the record), "bestFare", "crashes" (cars wrecked),
// "carsBought", "played" (seconds), and the money of each of the last sixty minutes of play as
// "earnedMinute0" .. "earnedMinute59" (minute m of play in slot m % 60).
#include <string>

#include "engine/services/Preferences.h"
#include "game/progress/MinuteRing.h"

namespace game {

struct RecordCounts {
    long long rides = 0;
    double earned = 0;
    double bestFare = 0;
    long long crashes = 0;
    long long repairs = 0;
    long long carsBought = 0;
    double played = 0;  // seconds
};

class TownRecord {
public:
    // The key of minute slot i of the chart ("earnedMinute0" .. "earnedMinute59").
    static std::string minuteKey(int slot);

    // Reads every count and the chart from the store (absent keys count 0; cars bought, absent in
    // a save from before the record, are the cars owned beyond the three a town starts with).
    void restore(const ft::Preferences& prefs);
    // Writes them all, in one write (inside a caller's PrefsBatch: with whatever it saves).
    void save(ft::Preferences& prefs) const;

    void countFare(int fare);
    void countCarBought() { ++counts_.carsBought; }
    void countCrashes(long long cars) { counts_.crashes += cars; }
    void countRepairs(long long cars) { counts_.repairs += cars; }
    // `seconds` more of play (> 0); the chart moves on to the minute now running.
    void play(double seconds);

    const RecordCounts& counts() const { return counts_; }
    const MinuteRing& perMinute() const { return perMinute_; }

private:
    RecordCounts counts_;
    MinuteRing perMinute_;
};

}  // namespace game

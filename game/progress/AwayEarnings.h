#pragma once
// Earnings while away: the fleet's income rate (the read-out's L, without the tap speed-up)
// pays for the time since the last save at a share that grows with the fleet, up to a cap on
// the time. Prices grow with the square of a class's count while L grows only with the count,
// so a fixed share would give a small fleet many cars a night and a large one a fraction of
// one; L/4000 keeps a night near one or two of the next cars at every size.
//
//   paid = floor(L * min(away, 12 h) * min(L / 4000, 1/2))      for away >= 1 min, else 0
//
// The time is the wall clock's, saved under "savedAt" with every save of the balance, so the
// save that records a payment is the one atomic write that holds the new balance and the new
// time: a run cut off mid-save has paid once or not at all.
#include "engine/services/Preferences.h"

namespace game {

class Wallet;

inline constexpr double kAwayMinSeconds = 60;         // shorter absences pay nothing and show nothing
inline constexpr double kAwayCapSeconds = 12 * 3600;  // a longer absence pays as much as this
inline constexpr double kAwayShareDivisor = 4000;     // the share is L / this ...
inline constexpr double kAwayShareMax = 0.5;          // ... but never more than this
inline constexpr const char* kSavedAtKey = "savedAt";

// The payment for `seconds` away at income rate `rate` (L); 0 for less than a minute, a
// negative or non-finite time, or a rate below 1.
double awayPayment(double seconds, int rate);

// What the last start (or return to the page) paid for the time away.
struct AwayPay {
    double seconds = 0;  // the time away the payment was for (0: none)
    double paid = 0;
};

// Pays the time between the saved "savedAt" and `now` into the wallet and saves the new balance
// with `now` in one write. A missing key, a saved time after `now` (a clock set back) or a
// time away below a minute pays nothing and writes nothing; the next save of the balance
// records the time.
AwayPay payAway(Wallet& wallet, ft::Preferences& prefs, double now);

}  // namespace game

#include "game/progress/MinuteRing.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Saturate.h"

namespace game {

namespace {

long long minuteOf(double played) { return ft::saturatingCast<long long>(std::floor(std::max(0.0, played) / 60)); }

}  // namespace

void MinuteRing::advanceTo(double played) {
    const long long now = minuteOf(played);
    if (now <= minute_) return;
    // More than an hour on, every slot is older than the chart shows.
    const long long passed = std::min<long long>(now - minute_, kMinutes);
    for (long long m = now - passed + 1; m <= now; ++m) slots_[slotOf(m)] = 0;
    minute_ = now;
}

void MinuteRing::placeAt(double played) { minute_ = minuteOf(played); }

std::array<double, MinuteRing::kMinutes> MinuteRing::lastHour() const {
    std::array<double, kMinutes> out{};
    for (int i = 0; i < kMinutes; ++i) {
        // Before the first minute of play there is nothing to show.
        const long long m = minute_ - (kMinutes - 1) + i;
        out[i] = m < 0 ? 0 : slots_[slotOf(m)];
    }
    return out;
}

}  // namespace game

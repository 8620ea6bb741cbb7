#include "app/RenderScale.h"

#include <algorithm>

namespace app {

namespace {
constexpr float kSmoothing = 0.1f;  // weight of the newest frame in the average
constexpr float kSettle = 0.75f;    // seconds the average needs to show a change's effect
constexpr float kFastWait = 3;      // seconds of spare time before trying more pixels
constexpr float kStepDown = 0.8f, kStepUp = 1.15f;
}  // namespace

RenderScale::RenderScale(float deviceRatio, float cap)
    : ratio_(std::max(std::min(deviceRatio, cap), kFloor)), top_(ratio_) {}

RenderScale RenderScale::fixed(float ratio) {
    RenderScale s(ratio, ratio);
    s.adapt_ = false;
    return s;
}

bool RenderScale::frame(float seconds) {
    // A stalled tab (a frame of half a second or more) says nothing about the page's pace.
    if (seconds >= 0.5f) return false;
    seconds = std::max(seconds, 1e-4f);
    average_ += (seconds - average_) * kSmoothing;
    if (!adapt_) return false;
    settle_ -= seconds;
    fastFor_ = average_ < kFastFrame ? fastFor_ + seconds : 0;
    if (settle_ > 0) return false;
    float next = ratio_;
    if (average_ > kSlowFrame && ratio_ > kFloor) {
        top_ = ratio_ * 0.98f;  // this one was too slow: do not come back to it
        next = std::max(ratio_ * kStepDown, kFloor);
    } else if (fastFor_ >= kFastWait && ratio_ < top_) {
        next = std::min(ratio_ * kStepUp, top_);
        fastFor_ = 0;
    }
    if (next == ratio_) return false;
    ratio_ = next;
    settle_ = kSettle;
    return true;
}

}  // namespace app

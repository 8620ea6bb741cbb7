#include "app/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr float kAverageOver = 0.25f;  // seconds: the frame average forgets older frames at this pace
constexpr float kSettle = 0.75f;       // seconds the average needs to show a change's effect
constexpr float kTrial = 4;            // seconds a step up must hold to count as a success
}  // namespace

RenderScale::RenderScale(float deviceRatio, float cap) : top_(std::max(std::min(deviceRatio, cap), kFloor)) {
    while (ratioAt(lowestStep_) > kFloor) ++lowestStep_;
}

RenderScale RenderScale::fixed(float ratio) {
    RenderScale s(ratio, ratio);
    s.top_ = ratio;
    s.lowestStep_ = 0;
    s.adapt_ = false;
    return s;
}

float RenderScale::ratioAt(int step) const {
    return std::max(top_ * std::pow(kStep, static_cast<float>(step)), std::min(kFloor, top_));
}

float RenderScale::ratio() const { return ratioAt(step_); }
float RenderScale::lowest() const { return ratioAt(lowestStep_); }

bool RenderScale::frame(float seconds) {
    // A stalled tab (a frame of half a second or more) says nothing about the page's pace.
    if (seconds >= 0.5f) return false;
    seconds = std::max(seconds, 1e-4f);
    // Weighted by time, so that a slow page's few frames count as much as a fast page's many.
    average_ += (seconds - average_) * std::min(seconds / kAverageOver, 1.0f);
    if (!adapt_) return false;
    settle_ -= seconds;
    if (sinceClimb_ >= 0) sinceClimb_ += seconds;
    if (sinceClimb_ > kTrial) {
        sinceClimb_ = -1;  // the step up held: the next one may come as soon as ever
        wait_ = kFastWait;
    }
    fastFor_ = average_ < kFastFrame ? fastFor_ + seconds : 0;
    if (settle_ > 0) return false;
    int next = step_;
    if (average_ > kSlowFrame && step_ < lowestStep_) {
        next = step_ + 1;
        if (sinceClimb_ >= 0) wait_ = std::min(wait_ * 2, kLongestWait);
        sinceClimb_ = -1;
    } else if (fastFor_ >= wait_ && step_ > 0) {
        next = step_ - 1;
        sinceClimb_ = 0;
    }
    if (next == step_) return false;
    step_ = next;
    settle_ = kSettle;
    fastFor_ = 0;
    return true;
}

}  // namespace app

#include "app/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr float kAverageOver = 0.25f;  // seconds: the frame average forgets older frames at this pace
constexpr float kSettle = 0.75f;       // seconds the average needs to show a change's effect
constexpr float kTrial = 4;            // seconds a step up must hold to count as a success
constexpr float kChanged = 0.2f;       // a share the frame time moves by when the page changed
}  // namespace

RenderScale::RenderScale(float deviceRatio, float cap) : top_(std::max(std::min(deviceRatio, cap), kFloor)) {
    while (ratioAt(lowestStep_) > kFloor && lowestStep_ < kMostSteps - 1) ++lowestStep_;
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

bool RenderScale::known(int step) const {
    return step >= 0 && step <= lowestStep_ && measured_[step] > 0 && clock_ - measuredAt_[step] < kRemember;
}

bool RenderScale::pays(int upper, float upperSeconds, float lowerSeconds) const {
    const float fewer = ratioAt(upper + 1) / ratioAt(upper);
    return 1 - lowerSeconds / upperSeconds >= kPaysShare * (1 - fewer * fewer);
}

void RenderScale::forget() {
    for (float& m : measured_) m = 0;
    arrival_ = 0;
}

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
    clock_ += seconds;
    if (settle_ > 0) return false;
    // Frames much faster or slower than when this step settled: the page changed (another load,
    // another scene), and what the other steps cost then says little now.
    if (arrival_ <= 0) {
        arrival_ = average_;
    } else if (std::fabs(average_ - arrival_) > kChanged * arrival_) {
        forget();
        arrival_ = average_;
    }
    measured_[step_] = average_;
    measuredAt_[step_] = clock_;
    int next = step_;
    if (average_ > kSlowFrame) {
        // What the ladder has seen lately: the step above no slower, the step below no faster.
        const bool aboveCostsNothing = known(step_ - 1) && !pays(step_ - 1, measured_[step_ - 1], average_);
        const bool belowGainsNothing = known(step_ + 1) && !pays(step_, average_, measured_[step_ + 1]);
        if (step_ > 0 && aboveCostsNothing) {
            // Fewer pixels did not make it faster: its time goes elsewhere, and more pixels are sharper.
            next = step_ - 1;
            sinceClimb_ = -1;
        } else if (step_ < lowestStep_ && !belowGainsNothing) {
            next = step_ + 1;
            if (sinceClimb_ >= 0) wait_ = std::min(wait_ * 2, kLongestWait);
            sinceClimb_ = -1;
        } else if (step_ > 0 && !known(step_ - 1)) {
            next = step_ - 1;  // no lower step helps: see what the one above costs
            sinceClimb_ = -1;
        }
    } else if (fastFor_ >= wait_ && step_ > 0) {
        next = step_ - 1;
        sinceClimb_ = 0;
    }
    if (next == step_) return false;
    step_ = next;
    arrival_ = 0;
    settle_ = kSettle;
    fastFor_ = 0;
    return true;
}

}  // namespace app

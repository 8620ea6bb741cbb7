#include "app/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr float kAverageOver = 0.25f;  // seconds: the frame average forgets older frames at this pace
constexpr float kSettle = 0.75f;       // seconds the average needs to show a change's effect
constexpr float kTrial = 4;            // seconds a step up must hold to count as a success
constexpr float kMeasure = 1.5f;       // seconds a step is drawn before its frame time counts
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

bool RenderScale::seen(int step) const { return step >= 0 && step <= lowestStep_ && measured_[step] > 0; }

bool RenderScale::known(int step) const { return seen(step) && clock_ - measuredAt_[step] < kRemember; }

bool RenderScale::pays(int upper, float upperSeconds, float lowerSeconds) const {
    const float fewer = ratioAt(upper + 1) / ratioAt(upper);
    return 1 - lowerSeconds / upperSeconds >= kPaysShare * (1 - fewer * fewer);
}

bool RenderScale::lowerMayHelp() const {
    const float here = known(step_) ? measured_[step_] : average_;
    return step_ < lowestStep_ && !(seen(step_ + 1) && !pays(step_, here, measured_[step_ + 1]));
}

void RenderScale::forget() {
    for (float& m : measured_) m = 0;
    // Nor are the failed climbs at the old size: the first try up comes after the short wait.
    wait_ = kFastWait;
    sinceClimb_ = -1;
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
    // At the floor any pace that is not slow is reason enough to try sharper: the floor is a last
    // resort, and a page held a little under the fast pace by a busy machine would stay blurred there.
    const float fastEnough = step_ == lowestStep_ ? kSlowFrame : kFastFrame;
    fastFor_ = average_ < fastEnough ? fastFor_ + seconds : 0;
    clock_ += seconds;
    if (settle_ > 0) return false;
    // This step's own frame time, once it has been drawn for a while: single frames on a busy
    // machine say little about what the pixels cost.
    window_ += seconds;
    windowSquares_ += seconds * seconds;
    const bool measuredHere = window_ >= kMeasure;
    if (measuredHere) {
        measured_[step_] = windowSquares_ / window_;
        measuredAt_[step_] = clock_;
    }
    int next = step_;
    if (average_ > kSlowFrame) {
        const bool belowFast = seen(step_ + 1) && measured_[step_ + 1] <= kSlowFrame;
        if (step_ < lowestStep_ && (!seen(step_ + 1) || belowFast)) {
            next = step_ + 1;
            if (sinceClimb_ >= 0) wait_ = std::min(wait_ * 2, kLongestWait);
            sinceClimb_ = -1;
        } else if (measuredHere) {
            const float here = measured_[step_];
            const bool aboveCostsNothing = known(step_ - 1) && !pays(step_ - 1, measured_[step_ - 1], here);
            const bool belowPays = seen(step_ + 1) && pays(step_, here, measured_[step_ + 1]);
            if (step_ > 0 && (aboveCostsNothing || (!known(step_ - 1) && !belowPays))) {
                // Fewer pixels did not make it faster (or it is not known lately whether more cost):
                // its time goes elsewhere, and more pixels are sharper.
                next = step_ - 1;
                sinceClimb_ = -1;
            } else if (step_ < lowestStep_ && (belowPays || !known(step_ + 1))) {
                next = step_ + 1;  // fewer pixels paid, or it is time to look again
            }
        }
    } else if (fastFor_ >= wait_ && step_ > 0) {
        next = step_ - 1;
        sinceClimb_ = 0;
    }
    if (next == step_) return false;
    step_ = next;
    window_ = windowSquares_ = 0;
    settle_ = kSettle;
    fastFor_ = 0;
    return true;
}

}  // namespace app

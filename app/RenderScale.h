#pragma once
// How many pixels the page draws per CSS pixel, chosen from the frame times it sees: a page that
// cannot hold its frame rate draws fewer pixels, and one with time to spare creeps back up, never
// past the cap (2 by default: a phone's third pixel per CSS pixel costs more than it shows) nor
// past a ratio that was already too slow.
namespace app {

class RenderScale {
public:
    static constexpr float kSlowFrame = 1.0f / 50;  // seconds: above this on average, draw fewer pixels
    static constexpr float kFastFrame = 1.0f / 57;  // below this for a while, try more
    static constexpr float kFloor = 0.5f;

    // deviceRatio: the screen's pixels per CSS pixel; cap: the most to draw (> 0).
    RenderScale(float deviceRatio, float cap);
    // A fixed ratio that never adapts (to measure a given resolution).
    static RenderScale fixed(float ratio);

    // The real time of the frame just shown, seconds (> 0). Returns true when ratio() changed.
    bool frame(float seconds);
    float ratio() const { return ratio_; }
    float averageFrame() const { return average_; }

private:
    float ratio_;
    float top_;  // the most it may rise to
    bool adapt_ = true;
    float average_ = 1.0f / 60;
    float settle_ = 1;  // seconds before the next change may be made
    float fastFor_ = 0;
};

}  // namespace app

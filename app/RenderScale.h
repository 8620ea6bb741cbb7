#pragma once
// How many pixels the page draws per CSS pixel, chosen from the frame times it sees. The ratios form
// a ladder from the top (the screen's ratio, at most the cap: 2 by default, as a phone's third pixel
// per CSS pixel costs more than it shows) down by a fifth at each step to the floor. A page that
// cannot hold its frame rate steps down; one with time to spare for a while steps back up. A step
// up that proves too slow at once makes the next try wait twice as long, so a page on the edge
// between two steps settles on the lower one instead of flickering between them. Each step's frame
// time is remembered for a while: a slow page whose step down did not make it faster (its time goes
// to the game or the browser, not to pixels) goes back up, as fewer pixels only blur it.
namespace app {

class RenderScale {
public:
    static constexpr float kSlowFrame = 1.0f / 50;  // seconds: above this on average, draw fewer pixels
    static constexpr float kFastFrame = 1.0f / 57;  // below this for a while, try more (at the floor: not slow)
    static constexpr float kFloor = 0.5f;
    static constexpr float kStep = 0.8f;       // each step down draws 64% of the pixels of the one above
    static constexpr float kFastWait = 3;      // seconds of fast frames before a step up
    static constexpr float kLongestWait = 60;  // ... at most, after climbs that failed
    // A step down pays when it saves at least this share of what drawing fewer pixels could save.
    static constexpr float kPaysShare = 0.25f;
    static constexpr float kRemember = 60;  // seconds a step's frame time is trusted

    // deviceRatio: the screen's pixels per CSS pixel; cap: the most to draw (> 0).
    RenderScale(float deviceRatio, float cap);
    // A fixed ratio that never adapts (to measure a given resolution).
    static RenderScale fixed(float ratio);

    // The real time of the frame just shown, seconds (> 0). Returns true when ratio() changed.
    bool frame(float seconds);
    float ratio() const;
    // The ratio of the lowest step.
    float lowest() const;
    float averageFrame() const { return average_; }
    // Whether a step down may still make frames faster: false at the lowest step, or when the step
    // below was seen lately to be no faster.
    bool lowerMayHelp() const;
    // The page's size changed: what each step cost, and how its climbs went, is not known any more.
    void forget();

private:
    static constexpr int kMostSteps = 16;
    float ratioAt(int step) const;
    bool seen(int step) const;   // measured since the last forget()
    bool known(int step) const;  // ... and lately
    // Whether going from step `upper` to the one below it made frames faster, from their times.
    bool pays(int upper, float upperSeconds, float lowerSeconds) const;

    float top_;
    int step_ = 0;  // 0 is the top
    int lowestStep_ = 0;
    bool adapt_ = true;
    float average_ = 1.0f / 60;
    float settle_ = 1;                      // seconds before the next change may be made
    float fastFor_ = 0;                     // seconds the average has been fast
    float wait_ = kFastWait;                // seconds of fast frames the next step up needs
    float sinceClimb_ = -1;                 // seconds since the last step up while it is on trial, else < 0
    float clock_ = 0;                       // seconds of frames seen
    float measured_[kMostSteps] = {};       // each step's settled frame time, seconds; 0: not measured
    float measuredAt_[kMostSteps] = {};     // clock_ when it was
    float window_ = 0, windowSquares_ = 0;  // seconds drawn at this step since it settled, and their squares
};

}  // namespace app

#pragma once
// The time of day, as the front end reads it: seconds since 1970-01-01 UTC. The window and the
// page set it from the system's clock every frame; a headless run has one only when given
// --clock, and then it moves on with each frame's unscaled time, so the run stays repeatable.
// A run without one earns nothing while away and saves no time.
namespace ft {

class WallClock {
public:
    explicit WallClock(double secondsSince1970) : now_(secondsSince1970) {}
    double now() const { return now_; }
    void set(double secondsSince1970) { now_ = secondsSince1970; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_;
};

}  // namespace ft

#pragma once
// A waiting passenger's patience on its panel: a bar that drains with the give-up timer the
// passenger has pending and turns red in its last seconds. Read from the timer whenever the
// passenger sets or cancels one, so a held timer (the first-ride guide holds it) shows full and a
// cancelled one shows nothing.
#include "engine/life/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft {
class Image;
}

namespace content {

class PatienceBar : public ft::Component {
public:
    static constexpr float kRedWithin = 5;  // seconds left when the bar turns red
    ft::Ref<ft::Image> fill;                // a horizontally filled image
    ft::Color calm = ft::Color::rgb(6, 214, 160);
    ft::Color urgent = ft::Color::rgb(230, 57, 70);

    void onAfterFrame();

    // Seconds left on the pending give-up timer; negative when none is pending.
    double secondsLeft() const;
    // The whole wait the bar drains over: the timer's length when it was first seen.
    double wholeWait() const { return whole_; }

private:
    double whole_ = 0;
    // The give-up timer's due time as last read, and the passenger's timer changes then.
    mutable double due_ = -1;
    mutable uint32_t dueRead_ = 0;
    mutable bool dueKnown_ = false;
};

}  // namespace content

#pragma once
// Pointer and touch input, as an app-wide service (scene.service<Input>()).
//
// The platform layer (window, browser, input script, autoplay) feeds raw events at any time; the
// app calls beginFrame() once per frame, before the scene steps, to turn them into this frame's
// snapshot. Everything the game reads comes from the snapshot, so a frame sees one consistent state
// and a run is a pure function of the events fed (no clocks are read).
//
// Coordinates are pixels with the origin at the BOTTOM-left corner of the screen and y pointing
// up, both in the feed and in the snapshot; a platform whose window counts y from the top feeds
// height - y. Pointer ids tell fingers apart: the mouse is id 0, fingers use ids from 1.
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace ft {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One pointer that is down, or that went up in this frame (phase Ended; gone the next frame).
// A held mouse counts as a touch too.
struct Touch {
    int id = 0;
    Vec2 position;       // pixels, from the bottom-left corner
    Vec2 deltaPosition;  // movement since the previous frame (since the press for a new touch)
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Feed, from the platform. A down for a pointer that is already down counts as a move; a move
    // or an up for a pointer that is not down only moves the hovering mouse (id 0).
    void pointerDown(int id, float x, float y);
    void pointerMove(int id, float x, float y);
    void pointerUp(int id, float x, float y);
    void scroll(float delta);  // wheel steps, positive when the wheel turns away from the user

    // Takes this frame's snapshot from what was fed since the previous call.
    void beginFrame();

    // Touches in the order their fingers went down.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }

    // The primary pointer is the first finger (or the mouse) to go down while none was down; it
    // stays primary until it lifts. A finger still down when the primary lifts does not take over.
    Vec2 pointerPosition() const { return pointer_; }  // the primary, else where it was last seen
    int pointerId() const { return pointerId_; }
    Vec2 pressPosition() const { return pressPosition_; }  // where the latest primary press began
    bool primaryHeld() const { return held_; }
    // A press and a release fed within one frame make both true in that frame.
    bool primaryPressed() const { return pressed_; }
    bool primaryReleased() const { return released_; }
    // True while the primary is held, and always once the mouse has been seen: a finger that
    // lifts leaves no pointer on the screen, the mouse keeps hovering.
    bool pointerPresent() const { return held_ || mouseSeen_; }

    // "Mouse ScrollWheel": the scroll fed during the last frame; 0 without scrolling. Any other
    // name reads 0.
    float axis(std::string_view name) const;

private:
    enum class Kind { Down, Move, Up, Scroll };
    struct Event {
        Kind kind;
        int id;
        Vec2 p;
    };
    struct Pointer {
        int id;
        Vec2 position, previous;
        bool began, ended;
    };
    Pointer* live(int id);
    void press(const Event& e);
    void move(const Event& e);
    void release(const Event& e);
    void hover(const Event& e);

    std::vector<Event> queue_;
    std::vector<Pointer> pointers_;  // down order
    std::vector<Touch> touches_;
    Vec2 pointer_, pressPosition_;
    int pointerId_ = 0;
    int primary_ = 0;  // id of the primary while held_
    bool held_ = false, pressed_ = false, released_ = false, mouseSeen_ = false;
    float scroll_ = 0;
};

}  // namespace ft

/*
 * Queues pointer and scroll events as they arrive and applies them in order in beginFrame, so what
 * the game reads stays the same for the whole frame. Each event updates the list of pointers, from
 * which the touches are rebuilt, and also a single primary pointer: the first to go down while
 * none is held.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace ft {

void Input::pointerDown(int id, float x, float y) { queue_.push_back({Kind::Down, id, {x, y}}); }
void Input::pointerMove(int id, float x, float y) { queue_.push_back({Kind::Move, id, {x, y}}); }
void Input::pointerUp(int id, float x, float y) { queue_.push_back({Kind::Up, id, {x, y}}); }
void Input::scroll(float delta) { queue_.push_back({Kind::Scroll, 0, {delta, 0}}); }

Input::Pointer* Input::live(int id) {
    for (auto& p : pointers_)
        if (p.id == id && !p.ended) return &p;
    return nullptr;
}

void Input::beginFrame() {
    // A lifted pointer stays for the frame that reports it as Ended and goes at the start of the
    // next.
    std::erase_if(pointers_, [](const Pointer& p) { return p.ended; });
    for (auto& p : pointers_) {
        p.previous = p.position;
        p.began = false;
    }
    pressed_ = released_ = false;
    scroll_ = 0;

    for (const Event& e : queue_) {
        switch (e.kind) {
            case Kind::Down: press(e); break;
            case Kind::Move: move(e); break;
            case Kind::Up: release(e); break;
            case Kind::Scroll: scroll_ += e.p.x; break;
        }
    }
    queue_.clear();

    touches_.clear();
    for (const auto& p : pointers_) {
        // Ended is tested first, so a tap that begins and ends within one frame shows only as
        // Ended, though pressed_ and released_ are both set.
        TouchPhase phase = p.ended                    ? TouchPhase::Ended
                           : p.began                  ? TouchPhase::Began
                           : p.position == p.previous ? TouchPhase::Stationary
                                                      : TouchPhase::Moved;
        touches_.push_back({p.id, p.position, p.position - p.previous, phase});
    }
}

void Input::press(const Event& e) {
    if (live(e.id)) {
        move(e);
        return;
    }
    // A finger that lifted earlier in this frame and comes down again starts a fresh touch.
    std::erase_if(pointers_, [&](const Pointer& p) { return p.id == e.id; });
    pointers_.push_back({e.id, e.p, e.p, true, false});
    if (e.id == 0) mouseSeen_ = true;
    // A second finger does not take over, and when the primary lifts, fingers still down are not
    // promoted: the next press becomes primary.
    if (!held_) {
        held_ = pressed_ = true;
        primary_ = pointerId_ = e.id;
        pointer_ = pressPosition_ = e.p;
    }
}

void Input::move(const Event& e) {
    Pointer* p = live(e.id);
    if (!p) {
        hover(e);
        return;
    }
    p->position = e.p;
    if (held_ && e.id == primary_) pointer_ = e.p;
}

void Input::release(const Event& e) {
    Pointer* p = live(e.id);
    if (!p) {
        hover(e);
        return;
    }
    p->position = e.p;
    p->ended = true;
    if (held_ && e.id == primary_) {
        held_ = false;
        released_ = true;
        pointer_ = e.p;
    }
}

void Input::hover(const Event& e) {
    // Only id 0, the mouse, can move without being pressed, and it must not drag the pointer away
    // from a finger that holds it.
    if (e.id != 0 || held_) return;
    mouseSeen_ = true;
    pointer_ = e.p;
    pointerId_ = 0;
}

float Input::axis(std::string_view name) const { return name == "Mouse ScrollWheel" ? scroll_ : 0.0f; }

}  // namespace ft

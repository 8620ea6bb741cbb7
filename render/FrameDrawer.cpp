/*
 * Fills the draw list from the scene, or empties it when the scene is null, renders it either way,
 * and times the two halves separately on a steady clock.
 */
#include "render/FrameDrawer.h"

#include <chrono>

namespace ft::render {

FrameTimes FrameDrawer::draw(Scene* scene, const Screen& screen) {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    Clock::time_point t0 = Clock::now();
    if (scene) sceneDraw_.fill(*scene, screen, list_);
    else list_.clear();
    Clock::time_point t1 = Clock::now();
    renderer_.render(list_);
    return {ms(t0, t1), ms(t1, Clock::now())};
}

}  // namespace ft::render

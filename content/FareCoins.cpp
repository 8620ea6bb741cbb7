/*
 * Builds a set of coin images under the HUD at start, then moves them along curved paths on one
 * shared clock, each starting a little after the one before. Both ends of the path are worked out
 * once at start, so later camera movement does not shift them. If the start finds no camera,
 * canvas or counter, the coin list stays empty and the frame step does nothing.
 */
#include "content/FareCoins.h"

#include <algorithm>

#include "engine/math/Elementary.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widget.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"

namespace content {

namespace {
constexpr float kCoinSize = 70;  // reference pixels
}

void FareCoins::onStart() {
    ft::Camera* camera = ft::Camera::main(scene());
    ft::SceneObject* canvasObject = scene().find("Canvas");
    ft::SceneObject* hud = scene().find("HUD");
    ft::SceneObject* counter = scene().find("MoneyPanel");
    const ft::Canvas* canvas = canvasObject ? canvasObject->get<ft::Canvas>() : nullptr;
    const ft::Widget* target = counter ? counter->get<ft::Widget>() : nullptr;
    if (!camera || !canvas || !hud || !target) return;
    const ft::Screen& screen = scene().service<ft::Screen>();
    const ft::Vec3 at = camera->worldToScreenPoint(object().position());
    if (at.z <= 0) return;
    // Turns screen pixels into reference pixels: at a scale factor of 2, pixel 700 becomes 350.
    const float perPixel = 1 / std::max(canvas->scaleFactor(screen), 1e-3f);
    const ft::Rect r = target->rect();
    const ft::Vec2 to{(r.x + r.width / 2) * perPixel, (r.y + r.height / 2) * perPixel};
    const ft::Vec2 from{at.x * perPixel, at.y * perPixel};
    for (int i = 0; i < count; ++i) {
        ft::SceneObject& o = scene().create("FlyingCoin", hud);
        auto& w = o.add<ft::Widget>();
        w.anchorMin = w.anchorMax = {0, 0};
        w.sizeDelta = {kCoinSize, kCoinSize};
        w.anchoredPosition = from;
        w.raycastTarget = false;
        o.add<ft::Image>().sprite = "coin";
        o.setActive(false);
        // Each coin swings out to its own side before it heads for the counter.
        const float side = (i % 2 == 0 ? 1.0f : -1.0f) * (60.0f + 40.0f * static_cast<float>(i / 2));
        // Sides run +60, -60, +100, -100, +140, -140 for six coins.
        coins_.push_back({o, from, {from.x + side, std::max(from.y, to.y) - 80}, to});
    }
}

void FareCoins::onFrame() {
    if (coins_.empty()) return;
    age_ += scene().deltaTime();
    for (size_t i = 0; i < coins_.size(); ++i) {
        Coin& c = coins_[i];
        if (!c.object) continue;
        // Negative until the coin's turn: coin 5 waits 0.35 s and lands at 1.10 s.
        const float t = (age_ - stagger * static_cast<float>(i)) / flight;
        if (t >= 1) {
            scene().destroy(*c.object);
            continue;
        }
        c.object->setActive(t > 0);
        if (t <= 0) continue;
        // Smoothstep eases both ends; the nested blends make a quadratic curve that bend pulls on
        // but, at e = 0.5, only half reaches.
        const float e = t * t * (3 - 2 * t);
        const ft::Vec2 a = c.from + (c.bend - c.from) * e, b = c.bend + (c.to - c.bend) * e;
        if (auto* w = c.object->get<ft::Widget>()) w->anchoredPosition = a + (b - a) * e;
        c.object->setLocalScale(ft::Vec3::uniform(1 - 0.35f * e));
    }
}

}  // namespace content

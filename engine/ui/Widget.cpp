#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/view/Screen.h"

namespace ft {

namespace {

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

const Widget::Links& Widget::links() const {
    const uint64_t version = scene().structureVersion();
    if (linksVersion_ == version) return links_;
    linksVersion_ = version;
    links_ = {};
    links_.own = object().get<Canvas>();
    if (links_.own) return links_;
    // The parent is the nearest widget above; a canvas above it (with or without a widget of its
    // own) stands for the whole screen.
    for (SceneObject* o = object().parent(); o; o = o->parent()) {
        if ((links_.parent = o->get<Widget>())) break;
        if ((links_.above = o->get<Canvas>())) break;
    }
    return links_;
}

Widget::Layout Widget::layout() const {
    const Screen& screen = scene().service<Screen>();
    Rect whole{0, 0, screen.width, screen.height};
    const Links& up = links();
    if (up.own) return {whole, {1, 1}, {}, up.own->scaleFactor(screen)};

    Layout p{whole, {1, 1}, {}, 1};
    if (up.parent) p = up.parent->layout();
    else if (up.above) p.unit = up.above->scaleFactor(screen);
    Vec2 anchorLow = p.rect.min() + mul(anchorMin, {p.rect.width, p.rect.height});
    Vec2 anchorHigh = p.rect.min() + mul(anchorMax, {p.rect.width, p.rect.height});
    Vec2 size = anchorHigh - anchorLow + sizeDelta * p.unit;
    Vec2 pivotPoint = anchorLow + mul(anchorHigh - anchorLow, pivot) + anchoredPosition * p.unit;
    Vec2 low = pivotPoint - mul(size, pivot);

    // Scaling about the pivot in the parent's space, then the parent's own mapping to the screen.
    Vec3 s3 = object().localScale();
    Vec2 s{s3.x, s3.y};
    Vec2 scale = mul(p.scale, s);
    Vec2 offset = p.offset + mul(mul(p.scale, pivotPoint), Vec2{1 - s.x, 1 - s.y});
    return {{low.x, low.y, size.x, size.y}, scale, offset, p.unit};
}

Rect Widget::rect() const {
    Layout l = layout();
    Vec2 a = mul(l.rect.min(), l.scale) + l.offset;
    Vec2 b = mul(l.rect.max(), l.scale) + l.offset;
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

float Widget::pixelScale() const {
    Layout l = layout();
    return l.unit * std::abs(l.scale.x);
}

}  // namespace ft

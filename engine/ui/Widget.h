#pragma once
// The rectangle of a screen-space UI element, laid out against its parent widget's rectangle (the
// nearest ancestor object that has a Widget) or, at the top, the whole screen:
//   - the anchors mark a sub-rectangle of the parent (0..1 of its width and height);
//   - the rect's size is the anchors' span plus sizeDelta;
//   - its pivot (0..1 of its own size) sits at the anchors' pivot-weighted point plus
//     anchoredPosition.
// sizeDelta and anchoredPosition are in reference pixels of the nearest Canvas above (screen pixels
// when there is none). The object's local scale (x, y) then scales the rect about its pivot, and
// the scales of parent widgets apply to their children too, so a pulsing button takes its labels
// with it. Draw order and hit testing follow the hierarchy depth-first: later siblings are on top.
#include <cstdint>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/math/Rect.h"

namespace ft {

class Canvas;

class Widget : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;     // reference pixels
    Vec2 sizeDelta{100, 100};  // reference pixels
    // Takes part in pointer hit tests. Clear it on labels and icons over a button, and on
    // layout-only containers, so that the widget underneath gets the press.
    bool raycastTarget = true;
    // A panel in the town (a world-space widget) that the screen's buttons, panels and lines may
    // not cover: it is drawn slid up or down clear of them.
    bool keepsClearOfHud = false;
    // A panel in the town whose smallest text a phone shows at least this many CSS pixels high
    // (more on a larger screen); 0 leaves the renderer's own floor for world text.
    float readableText = 0;

    Rect rect() const;         // screen pixels, all scales applied
    float pixelScale() const;  // screen pixels per reference pixel here, scales included

private:
    // Screen = layout * scale + offset, per axis.
    struct Layout {
        Rect rect;  // before any local scale
        Vec2 scale{1, 1};
        Vec2 offset;
        float unit = 1;  // screen pixels per reference pixel of the canvas
    };
    Layout layout() const;

    // What the layout reads from the hierarchy: the canvas on this object, else the nearest widget
    // above and the canvas above that stands for the screen. Looked up again only when the scene's
    // tree has changed (a destroy changes it too, so the pointers never outlive their targets).
    struct Links {
        const Canvas* own = nullptr;
        const Widget* parent = nullptr;
        const Canvas* above = nullptr;  // only when no widget comes first
    };
    const Links& links() const;
    mutable Links links_;
    mutable uint64_t linksVersion_ = UINT64_MAX;
};

}  // namespace ft

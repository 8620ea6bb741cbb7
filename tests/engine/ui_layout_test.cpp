/*
 * Checks where widgets end up in screen pixels and in what order they are drawn and hit. Tests
 * build a small tree under a canvas root, change the screen, the canvas or the tree, and read the
 * result straight away with no frame stepped in between, so the layout has to notice a change by
 * itself. Two of them read the same result again after each change, which is how a remembered
 * order or parent that went stale would be caught.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetTree.h"
#include "engine/view/Screen.h"

using namespace ft;

namespace {

// Allows a hundredth of a pixel on each field, for float rounding in the scaled layouts.
void expectRect(Rect r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 1e-2f);
    EXPECT_NEAR(r.y, want.y, 1e-2f);
    EXPECT_NEAR(r.width, want.width, 1e-2f);
    EXPECT_NEAR(r.height, want.height, 1e-2f);
}

struct LayoutTest : ::testing::Test {
    Services services;
    Scene scene{services};
    SceneObject& root = scene.create("canvas");
    Canvas& canvas = root.add<Canvas>();

    LayoutTest() { root.add<Widget>(); }

    // With anchorMin equal to anchorMax, `size` is the widget's whole size. With the anchors apart
    // it is added to the span between them, so 0 fills the span and -20 makes the widget 20 units
    // smaller than it.
    Widget& widget(SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 size) {
        auto& w = scene.create("w", parent).add<Widget>();
        w.anchorMin = anchorMin;
        w.anchorMax = anchorMax;
        w.pivot = pivot;
        w.anchoredPosition = pos;
        w.sizeDelta = size;
        return w;
    }
};

}  // namespace

TEST_F(LayoutTest, AnchoredRectsFollowTheScreenAtTwoAspects) {
    canvas.referenceResolution = {1080, 1920};
    // A 200 x 100 button 20 px in from the top-right corner, and a 150 px bar along the bottom.
    Widget& corner = widget(&root, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    Widget& bar = widget(&root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150});

    struct Case {
        Screen screen;
        float match;
        float scale;  // expected canvas factor
    };
    // A match of 0 takes the width ratio, 1 the height ratio, and 0.5 their geometric mean: 2160 /
    // 1080 = 2 and 1920 / 1920 = 1 give sqrt(2 * 1).
    for (Case c : {Case{{1080, 1920, 1}, 0, 1}, Case{{2160, 3840, 1}, 0, 2}, Case{{1920, 1080, 1}, 0, 1920.f / 1080},
                   Case{{1920, 1080, 1}, 1, 1080.f / 1920}, Case{{2160, 1920, 1}, 0.5f, std::sqrt(2.0f)}}) {
        services.get<Screen>() = c.screen;
        canvas.match = c.match;
        float s = c.scale, w = c.screen.width, h = c.screen.height;
        EXPECT_NEAR(canvas.scaleFactor(c.screen), s, 1e-4f);
        expectRect(root.get<Widget>()->rect(), {0, 0, w, h});
        // The pivot is the top-right corner, so the left edge is 20 + 200 = 220 units from the
        // screen's right and the bottom 20 + 100 = 120 from its top, both times the factor.
        expectRect(corner.rect(), {w - 220 * s, h - 120 * s, 200 * s, 100 * s});
        expectRect(bar.rect(), {0, 0, w, 150 * s});
    }
}

TEST_F(LayoutTest, ChildrenLayOutInTheirParentsRect) {
    services.get<Screen>() = {1080, 1920, 1};
    canvas.referenceResolution = {1080, 1920};
    Widget& panel = widget(&root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 200});
    // Stretched to the panel with 10 px padding on every side.
    Widget& inner = widget(&panel.object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    // The centre is at 1080 / 2 + 100 = 640, less half of 400 gives 440; vertically 1920 / 2 - 100
    // gives 860.
    expectRect(panel.rect(), {440, 860, 400, 200});
    expectRect(inner.rect(), {450, 870, 380, 180});
}

TEST_F(LayoutTest, LocalScaleShrinksAboutThePivotAndCarriesChildren) {
    services.get<Screen>() = {1080, 1920, 1};
    Widget& button = widget(&root, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    Widget& label = widget(&button.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    // The button shrinks to 100 x 50, so its centre moves to (150, 125). The label, now 50 x 25,
    // starts at 150 - 25 = 125 and 125 - 12.5 = 112.5.
    button.object().setLocalScale(Vec3::uniform(0.5f));
    expectRect(button.rect(), {100, 100, 100, 50});   // the pivot corner stays put
    expectRect(label.rect(), {125, 112.5f, 50, 25});  // still centred in the shrunken button
    EXPECT_NEAR(label.pixelScale(), 0.5f, 1e-6f);
}

TEST_F(LayoutTest, DrawOrderIsDepthFirstAndSkipsInactive) {
    // Anchors from 0 to 1 with no extra size make all the widgets here fill the root, so they
    // overlap at the probed point and draw order alone decides the hit.
    Widget& a = widget(&root, {}, {1, 1}, {}, {}, {});
    Widget& a1 = widget(&a.object(), {}, {1, 1}, {}, {}, {});
    Widget& b = widget(&root, {}, {1, 1}, {}, {}, {});
    Widget& hidden = widget(&b.object(), {}, {1, 1}, {}, {}, {});
    hidden.object().setActive(false);
    std::vector<Widget*> order = widgetsInDrawOrder(scene);
    EXPECT_EQ(order, (std::vector<Widget*>{root.get<Widget>(), &a, &a1, &b}));
    root.get<Widget>()->raycastTarget = false;
    EXPECT_EQ(topmostWidgetAt(scene, {10, 10}), &b);  // the later sibling is on top
    // With b out of the hit test the next one down is a1, which is drawn after its parent a.
    b.raycastTarget = false;
    EXPECT_EQ(topmostWidgetAt(scene, {10, 10}), &a1);
}

// The kept order follows every change of the tree that the hit test can see.
TEST_F(LayoutTest, KeptDrawOrderFollowsChangesOfTheTree) {
    Widget& a = widget(&root, {}, {1, 1}, {}, {}, {});
    Widget& b = widget(&root, {}, {1, 1}, {}, {}, {});
    // One object serves all the checks, so an order kept from an earlier step would differ from
    // the freshly built one if a change went unnoticed.
    WidgetOrder kept;
    auto same = [&] { return kept.of(scene) == widgetsInDrawOrder(scene); };
    EXPECT_TRUE(same());
    Widget& c = widget(&a.object(), {}, {1, 1}, {}, {}, {});  // made
    EXPECT_TRUE(same());
    b.object().setActive(false);  // switched off
    EXPECT_TRUE(same());
    c.setEnabled(false);
    EXPECT_TRUE(same());
    c.setEnabled(true);
    // c has to leave `a` before `a` is destroyed below, as the last check still uses it.
    c.object().setParent(&b.object());  // moved under another parent
    b.object().setActive(true);
    EXPECT_TRUE(same());
    scene.destroyNow(a.object());  // gone
    EXPECT_TRUE(same());
    EXPECT_EQ(kept.of(scene).back(), &c);
}

// The layout keeps what it found above a widget; every change of the tree that moves its parent
// widget is seen at the next rect.
TEST_F(LayoutTest, RectsFollowAWidgetMovedOrItsParentDestroyed) {
    services.get<Screen>() = {1080, 1920, 1};
    canvas.referenceResolution = {1080, 1920};
    Widget& left = widget(&root, {0, 0}, {0, 0}, {0, 0}, {200, 300}, {400, 400});
    Widget& right = widget(&root, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {400, 400});
    SceneObject& holder = scene.create("holder", &left.object());  // no widget of its own yet
    Widget& child = widget(&holder, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
    // The nearest widget above is `left`, past the plain holder: 200 + 10 and 300 + 10. Reading
    // the rect before the steps gives the layout a parent to remember.
    expectRect(child.rect(), {210, 310, 50, 50});
    struct Step {
        const char* change;
        std::function<void()> apply;
        Rect want;
    };
    // Each step starts from the tree the one before it left, so their order matters. The corner of
    // `right` is at (1080 - 400, 1920 - 400) = (680, 1520), which puts the child at (690, 1530)
    // first.
    const Step steps[] = {
        {"moved under the other panel", [&] { holder.setParent(&right.object()); }, {690, 1530, 50, 50}},
        {"a widget added on the way up",
         [&] {
             Widget& w = holder.add<Widget>();
             w.anchorMin = w.anchorMax = w.pivot = {0, 0};
             // The size is not set, since the child hangs on the lower-left corner: 680 + 100 + 10
             // = 790 and 1520 + 100 + 10 = 1630.
             w.anchoredPosition = {100, 100};
         },
         {790, 1630, 50, 50}},
        {"its parent widget destroyed after it moved out",
         [&] {
             child.object().setParent(&left.object());
             // This removes the widget the last rect was computed from, so the next one must come
             // from `left` again.
             scene.destroyNow(holder);
         },
         {210, 310, 50, 50}},
        {"hung from the canvas through a plain object",
         [&] { child.object().setParent(&scene.create("plain", &root)); },
         {10, 10, 50, 50}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.change);
        s.apply();
        expectRect(child.rect(), s.want);
    }
}

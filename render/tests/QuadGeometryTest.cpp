/*
 * Checks the quads that addGraphic and addPolyline append to a QuadList, and the Placement frames
 * that carry a graphic's local coordinates to the screen or the world. Quad n owns the four
 * vertices from 4n on, which is how the tests index them. Graphics are laid out around the origin
 * by one helper, with an atlas and a font that are built once and then only read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/QuadGeometry.h"

namespace ft::render {
namespace {

struct Sources {
    SpriteAtlas sprites;
    Font font;
    Sources() {
        sprites.build();
        std::string error;
        EXPECT_TRUE(font.loadEmbedded(&error)) << error;
    }
};

// Built on the first call and shared from then on, so a font that fails to load is reported in
// whichever test asks first.
const Sources& sources() {
    static Sources s;
    return s;
}

// The default Placement puts the graphic's centre at the origin, so a size of 100 by 40 spans
// -50..50 and -20..20.
QuadList layout(const Graphic& g, Vec2 size = {100, 40}) {
    QuadList out;
    addGraphic(out, g, size, Placement{}, {sources().sprites, sources().font});
    return out;
}

struct Extent {
    float x0, y0, x1, y1;
};

// Corners 0 and 2 are diagonally opposite, with corner 0 at the smaller x and y, so the result
// describes only a quad that is not turned.
Extent quadExtent(const QuadList& q, std::size_t quad) {
    const QuadVertex* v = &q.vertices()[quad * 4];
    return {v[0].position.x, v[0].position.y, v[2].position.x, v[2].position.y};
}

TEST(QuadGeometry, LinearFillsCutTheImageFromTheirStartSide) {
    struct Case {
        FillMethod method;
        bool reverse;
        Extent expected;  // the frame runs from -50..50 across and -20..20 down
    };
    // With an amount of 0.6 a horizontal fill keeps 60 of 100 units, from -50 to 10 or, reversed,
    // from 50 back to -10. A vertical one keeps 24 of 40, from 20 to -4 or from -20 to 4.
    const Case cases[] = {
        {FillMethod::Horizontal, false, {-50, -20, 10, 20}}, {FillMethod::Horizontal, true, {-10, -20, 50, 20}},
        {FillMethod::Vertical, false, {-50, -4, 50, 20}},  // from the bottom: y grows downwards
        {FillMethod::Vertical, true, {-50, -20, 50, 4}},     {FillMethod::None, false, {-50, -20, 50, 20}},
    };
    for (const Case& c : cases) {
        Graphic g{.color = Color::white(), .sprite = SpriteId::Coin, .fill = {c.method, 0.6f, c.reverse}};
        QuadList q = layout(g);
        ASSERT_EQ(q.quadCount(), 1u);
        Extent e = quadExtent(q, 0);
        SCOPED_TRACE(static_cast<int>(c.method) * 2 + c.reverse);
        EXPECT_NEAR(e.x0, c.expected.x0, 1e-3f);
        EXPECT_NEAR(e.y0, c.expected.y0, 1e-3f);
        EXPECT_NEAR(e.x1, c.expected.x1, 1e-3f);
        EXPECT_NEAR(e.y1, c.expected.y1, 1e-3f);
        // Texture coordinates are cut in the same proportion, so the sprite is revealed, not squeezed.
        UvRect full = sources().sprites.uv(SpriteId::Coin);
        const QuadVertex* v = &q.vertices()[0];
        float uFraction = (v[2].uv.x - v[0].uv.x) / (full.u1 - full.u0);
        EXPECT_NEAR(uFraction, (e.x1 - e.x0) / 100, 1e-3f);
    }
}

TEST(QuadGeometry, EmptyFillDrawsNoImageButKeepsTheLabel) {
    Graphic g{.color = Color::white(), .fill = {FillMethod::Horizontal, 0}, .label = {.text = "Hi"}};
    QuadList q = layout(g);
    // One quad for each letter of the label and none for the image.
    ASSERT_EQ(q.quadCount(), 2u);
    for (const QuadVertex& v : q.vertices()) EXPECT_EQ(v.mode, static_cast<float>(QuadMode::Text));
}

TEST(QuadGeometry, RadialFillIsLeftToTheShaderOnTheWholeQuad) {
    Graphic g{.color = Color::white(), .sprite = SpriteId::Circle, .fill = {FillMethod::Radial, 0.25f, true}};
    QuadList q = layout(g, {50, 50});
    ASSERT_EQ(q.quadCount(), 1u);
    Extent e = quadExtent(q, 0);
    EXPECT_FLOAT_EQ(e.x1 - e.x0, 50);
    // A quarter turn anticlockwise ends pointing along +x of the mirrored frame.
    EXPECT_EQ(q.vertices()[0].sweep, -1);
    EXPECT_NEAR(q.vertices()[0].cutX, 1, 1e-5f);
    EXPECT_NEAR(q.vertices()[0].cutY, 0, 1e-5f);
    EXPECT_EQ(q.vertices()[0].wide, 0);
}

TEST(QuadGeometry, OutlinesGoUnderTheImage) {
    Graphic shape{.color = Color::white(), .cornerRadius = 8, .outline = {true, {0, 0, 0, 1}, 3}};
    QuadList s = layout(shape);
    ASSERT_EQ(s.quadCount(), 2u);
    Extent outer = quadExtent(s, 0);
    // The outline's width of 3 moves the left edge from -50 to -53 and widens the corner radius
    // from 8 to 11, which keeps the border even round the corners.
    EXPECT_FLOAT_EQ(outer.x0, -53);
    EXPECT_FLOAT_EQ(s.vertices()[0].radius, 11);
    EXPECT_EQ(s.vertices()[0].color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(s.vertices()[4].color, Color::white());

    Graphic sprite{.color = Color::white(), .sprite = SpriteId::Star, .outline = {true, {0, 0, 0, 1}, 2}};
    QuadList p = layout(sprite);
    ASSERT_EQ(p.quadCount(), 5u);  // four shifted silhouettes, then the sprite
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(p.vertices()[i * 4].mode, static_cast<float>(QuadMode::Silhouette));
    EXPECT_EQ(p.vertices()[16].mode, static_cast<float>(QuadMode::Sprite));
}

TEST(QuadGeometry, ScaleAndAngleTurnAboutTheCentre) {
    Placement place = screenPlacement({100, 100, 40, 20});
    EXPECT_EQ(place.at({0, 0}), (Vec3{120, 110, 0}));
    EXPECT_EQ(place.at({0, 10}), (Vec3{120, 100, 0}));  // the frame's y runs down the screen
    Placement turned = place.turned(2, kPi / 2);
    // The centre is (120, 110) and the scale 2, so 10 units along the frame become 20 on the
    // screen: 110 + 20 = 130.
    Vec3 right = turned.at({10, 0});  // +x turned a quarter anticlockwise points up the screen
    EXPECT_NEAR(right.x, 120, 1e-4f);
    EXPECT_NEAR(right.y, 130, 1e-4f);
    Vec3 down = turned.at({0, 10});
    EXPECT_NEAR(down.x, 140, 1e-4f);
    EXPECT_NEAR(down.y, 110, 1e-4f);
}

TEST(QuadGeometry, BillboardsFaceTheCamera) {
    Billboard b{.position = {1, 2, 3}, .offset = {2, 1}};
    Placement p = billboardPlacement(b, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(p.origin, (Vec3{3, 3, 3}));
    EXPECT_EQ(p.at({0, 1}), (Vec3{3, 2, 3}));  // the frame's y runs down the camera's up
}

TEST(QuadGeometry, PolylineIsAFlatRibbonOfItsWidthWithRoundEnds) {
    QuadList q;
    addPolyline(q, {.points = {{0, 0.1f, 0}, {10, 0.1f, 0}, {10, 0.1f, 0}, {10, 0.1f, 10}}, .width = 2});
    ASSERT_EQ(q.quadCount(), 4u);  // two segments (the repeated point is dropped) and two ends
    const auto& v = q.vertices();
    // Corners 0 and 3 lie across the start of a segment, corners 1 and 2 across its end.
    EXPECT_NEAR((v[3].position - v[0].position).length(), 2, 1e-4f);
    for (const QuadVertex& x : v) EXPECT_NEAR(x.position.y, 0.1f, 1e-5f);
    // The joint is mitred: both segments share its corner points.
    EXPECT_EQ(v[1].position, v[4].position);
    EXPECT_EQ(v[2].position, v[7].position);
    // Vertex 8 begins the third quad, the first round end, whose radius is half the width.
    EXPECT_FLOAT_EQ(v[8].radius, 1);
}

TEST(QuadGeometry, DegeneratePolylines) {
    struct Case {
        Polyline line;
        std::size_t quads;
    };
    const float nan = std::nanf("");
    // A line that shrinks to one place is a single round dot. Zero width draws nothing, and a
    // point that is not finite is dropped, so the fifth case is one segment with two ends.
    const Case cases[] = {
        {{.points = {}, .width = 1}, 0},
        {{.points = {{1, 0, 1}}, .width = 1}, 1},
        {{.points = {{1, 0, 1}, {1, 0, 1}}, .width = 1}, 1},
        {{.points = {{0, 0, 0}, {5, 0, 0}}, .width = 0}, 0},
        {{.points = {{0, 0, 0}, {nan, 0, 0}, {5, 0, 0}}, .width = 1}, 3},
        {{.points = {{0, 0, 0}, {0, 5, 0}}, .width = 1}, 3},  // straight up: no side in the ground plane
    };
    for (const Case& c : cases) {
        QuadList q;
        addPolyline(q, c.line);
        EXPECT_EQ(q.quadCount(), c.quads);
        for (const QuadVertex& v : q.vertices()) EXPECT_TRUE(isFinite(v.position));
    }
}

}  // namespace
}  // namespace ft::render

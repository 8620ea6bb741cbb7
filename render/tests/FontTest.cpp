/*
 * Exercises the embedded font from loading to laid-out glyph quads, along with UTF-8 decoding. The
 * tests of glyphs share one font, loaded on first use, and check layout mainly by relations such
 * as doubling or alignment instead of exact glyph sizes. The rejection test makes its own Font,
 * which keeps the shared one untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "render/Font.h"

namespace ft::render {
namespace {

const Font& font() {
    static Font f;
    // The initialiser runs once, on the first call, so later tests reuse the baked atlas.
    static bool loaded = [] {
        std::string error;
        bool ok = f.loadEmbedded(&error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }();
    // Repeated on each call, so every test using a font that failed to load reports it.
    EXPECT_TRUE(loaded);
    return f;
}

struct Box {
    Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
};

// With no quads the result stays inverted, min above max.
Box boundsOf(const std::vector<GlyphQuad>& quads) {
    Box b;
    for (const GlyphQuad& q : quads) {
        b.min = {std::min(b.min.x, q.min.x), std::min(b.min.y, q.min.y)};
        b.max = {std::max(b.max.x, q.max.x), std::max(b.max.y, q.max.y)};
    }
    return b;
}

TEST(Font, BakesAnAtlasWithGlyphEdgesInIt) {
    const Font& f = font();
    ASSERT_GT(f.atlasWidth(), 0);
    ASSERT_EQ(f.atlas().size(), static_cast<std::size_t>(f.atlasWidth() * f.atlasHeight()));
    auto inside = std::count_if(f.atlas().begin(), f.atlas().end(), [](std::uint8_t v) { return v > 128; });
    EXPECT_GT(inside, 10000);
}

TEST(Font, WidthGrowsWithTextAndScalesWithSize) {
    const Font& f = font();
    EXPECT_GT(f.lineWidth("$100", 20), f.lineWidth("$1", 20));
    EXPECT_NEAR(f.lineWidth("$100", 40), 2 * f.lineWidth("$100", 20), 0.01f);
    EXPECT_EQ(f.lineWidth("", 20), 0);
    Vec2 two = f.measure("ab\nlonger line", 20);
    EXPECT_NEAR(two.x, f.lineWidth("longer line", 20), 0.01f);
    EXPECT_GT(two.y, f.lineHeight(20));
}

TEST(Font, AlignsTextInsideItsBox) {
    struct Case {
        HAlign h;
        VAlign v;
    };
    const Case cases[] = {{HAlign::Left, VAlign::Top},     {HAlign::Center, VAlign::Middle},
                          {HAlign::Right, VAlign::Bottom}, {HAlign::Center, VAlign::Top},
                          {HAlign::Left, VAlign::Bottom},  {HAlign::Right, VAlign::Middle}};
    const Font& f = font();
    Vec2 boxMin{100, 50}, boxMax{500, 150};
    for (const Case& c : cases) {
        std::vector<GlyphQuad> quads;
        f.layout("HUD 30", 32, c.h, c.v, boxMin, boxMax, quads);
        ASSERT_EQ(quads.size(), 5u);  // the space has no quad
        Box b = boundsOf(quads);
        // Glyph quads carry a few pixels of distance field around the letters.
        float pad = 8;
        // Tens give the horizontal alignment, units the vertical.
        SCOPED_TRACE(static_cast<int>(c.h) * 10 + static_cast<int>(c.v));
        if (c.h == HAlign::Left) {
            EXPECT_NEAR(b.min.x, boxMin.x, pad);
        }
        if (c.h == HAlign::Right) {
            EXPECT_NEAR(b.max.x, boxMax.x, pad);
        }
        if (c.h == HAlign::Center) {
            // 300 is the middle of the box, (100 + 500) / 2.
            EXPECT_NEAR((b.min.x + b.max.x) / 2, 300, pad);
        }
        if (c.v == VAlign::Top) {
            EXPECT_NEAR(b.min.y, boxMin.y, pad + 4);
        }
        if (c.v == VAlign::Bottom) {
            // One-sided, because this text has no descenders and may end above the box's bottom
            // edge.
            EXPECT_LT(b.max.y, boxMax.y + pad);
        }
        if (c.v == VAlign::Middle) {
            EXPECT_NEAR((b.min.y + b.max.y) / 2, 100, pad);
        }
        EXPECT_GE(b.min.y, boxMin.y - pad);
    }
}

TEST(Font, NewlineStartsALineBelow) {
    std::vector<GlyphQuad> quads;
    font().layout("A\nA", 30, HAlign::Left, VAlign::Top, {0, 0}, {200, 200}, quads);
    ASSERT_EQ(quads.size(), 2u);
    // Both quads show the same letter, so their tops differ by exactly one line height.
    EXPECT_NEAR(quads[1].min.y - quads[0].min.y, font().lineHeight(30), 0.01f);
    EXPECT_NEAR(quads[1].min.x, quads[0].min.x, 0.01f);
}

TEST(Font, MissingGlyphsAndBrokenUtf8DrawAsQuestionMarks) {
    std::vector<GlyphQuad> question, missing, broken;
    font().layout("?", 30, HAlign::Left, VAlign::Top, {0, 0}, {100, 100}, question);
    font().layout("\xE4\xB8\xAD", 30, HAlign::Left, VAlign::Top, {0, 0}, {100, 100}, missing);  // a CJK ideograph
    // A lead byte announcing a second byte that never comes.
    font().layout("\xC3", 30, HAlign::Left, VAlign::Top, {0, 0}, {100, 100}, broken);
    ASSERT_EQ(question.size(), 1u);
    ASSERT_EQ(missing.size(), 1u);
    ASSERT_EQ(broken.size(), 1u);
    // Equal atlas coordinates show that the same picture is drawn.
    EXPECT_FLOAT_EQ(missing[0].uv.u0, question[0].uv.u0);
    EXPECT_FLOAT_EQ(broken[0].uv.v0, question[0].uv.v0);
}

TEST(Font, DecodesUtf8) {
    // The literal is split because b is a hex digit and would otherwise join the \xAC escape.
    EXPECT_EQ(decodeUtf8("a\xE2\x82\xAC"
                         "b"),
              U"a\u20ACb");
    EXPECT_EQ(decodeUtf8("\xF0\x9F\x98\x80"), U"\U0001F600");
    // A sequence cut short yields one U+FFFD for each of its bytes, here two.
    EXPECT_EQ(decodeUtf8("\xE2\x82"), U"\uFFFD\uFFFD");
    // A stray continuation byte is replaced alone; the x after it survives.
    EXPECT_EQ(decodeUtf8("\x80x"), U"\uFFFDx");
}

TEST(Font, RejectsDataThatIsNotAFont) {
    Font f;
    const unsigned char junk[64] = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(f.load(junk, sizeof junk, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace ft::render

/*
 * Checks the pixels and names of the built sprite atlas. The tests share one atlas, built on first
 * use and only read after that, so they can run in any order. Rectangles come as texture
 * fractions, so the pixel tests turn them back into whole pixels before indexing the RGBA bytes.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "render/SpriteAtlas.h"

namespace ft::render {
namespace {

const SpriteAtlas& atlas() {
    static SpriteAtlas a = [] {
        SpriteAtlas s;
        s.build();
        return s;
    }();
    return a;
}

std::vector<std::uint8_t> cellPixels(SpriteId id) {
    const SpriteAtlas& a = atlas();
    UvRect uv = a.uv(id);
    // Adding 0.5 before the cast rounds to the nearest pixel, so a product of 63.9999 gives 64
    // rather than 63. The x1 and y1 edges are exclusive.
    int x0 = static_cast<int>(uv.u0 * static_cast<float>(a.width()) + 0.5f);
    int y0 = static_cast<int>(uv.v0 * static_cast<float>(a.height()) + 0.5f);
    int x1 = static_cast<int>(uv.u1 * static_cast<float>(a.width()) + 0.5f);
    int y1 = static_cast<int>(uv.v1 * static_cast<float>(a.height()) + 0.5f);
    std::vector<std::uint8_t> out;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 4; ++c)
                out.push_back(a.pixels()[static_cast<std::size_t>((y * a.width() + x) * 4 + c)]);
    return out;
}

TEST(SpriteAtlas, EverySpriteIsDrawnAndDifferentFromTheOthers) {
    std::set<std::vector<std::uint8_t>> seen;
    for (int i = 1; i < kSpriteCount; ++i) {
        auto id = static_cast<SpriteId>(i);
        std::vector<std::uint8_t> px = cellPixels(id);
        std::size_t covered = 0;
        for (std::size_t p = 3; p < px.size(); p += 4) covered += px[p] > 128;
        // More than a twentieth of the pixels must be covered: a 60x60 rectangle has 14400 bytes,
        // 3600 pixels, and needs at least 181. An empty rectangle fails too, as 0 is not above 0.
        EXPECT_GT(covered, px.size() / 4 / 20) << spriteName(id);
        EXPECT_TRUE(seen.insert(px).second) << spriteName(id) << " looks like another sprite";
    }
}

TEST(SpriteAtlas, ColoursArePremultiplied) {
    const std::vector<std::uint8_t>& px = atlas().pixels();
    // The sum is done in int, so an alpha of 255 gives a limit of 256 and does not wrap; the extra
    // 1 tolerates rounding.
    for (std::size_t p = 0; p < px.size(); p += 4)
        for (int c = 0; c < 3; ++c) ASSERT_LE(px[p + static_cast<std::size_t>(c)], px[p + 3] + 1);
}

TEST(SpriteAtlas, NoSpriteBleedsIntoItsNeighbours) {
    // The margin around each cell stays empty, so filtering never picks up a neighbour's edge:
    // every pixel of a sprite's cell outside its rectangle is clear, on all four sides.
    const SpriteAtlas& a = atlas();
    constexpr int kCell = SpriteAtlas::kCell;
    for (int i = 1; i < kSpriteCount; ++i) {
        SCOPED_TRACE(spriteName(static_cast<SpriteId>(i)));
        UvRect uv = a.uv(static_cast<SpriteId>(i));
        int x0 = static_cast<int>(uv.u0 * static_cast<float>(a.width()) + 0.5f);
        int y0 = static_cast<int>(uv.v0 * static_cast<float>(a.height()) + 0.5f);
        int x1 = static_cast<int>(uv.u1 * static_cast<float>(a.width()) + 0.5f);
        int y1 = static_cast<int>(uv.v1 * static_cast<float>(a.height()) + 0.5f);
        int cellX = x0 / kCell * kCell, cellY = y0 / kCell * kCell;
        // The comparisons are strict, so at least one pixel of margin must remain on each side. A
        // failure ends the whole test, leaving later sprites unchecked.
        ASSERT_TRUE(x0 > cellX && y0 > cellY && x1 < cellX + kCell && y1 < cellY + kCell) << "no margin left";
        int inked = 0;
        for (int y = cellY; y < cellY + kCell; ++y)
            for (int x = cellX; x < cellX + kCell; ++x)
                if ((x < x0 || x >= x1 || y < y0 || y >= y1) &&
                    a.pixels()[static_cast<std::size_t>((y * a.width() + x) * 4 + 3)] != 0)
                    ++inked;
        EXPECT_EQ(inked, 0);
    }
}

TEST(SpriteAtlas, NamesRoundTrip) {
    for (int i = 0; i < kSpriteCount; ++i) {
        auto id = static_cast<SpriteId>(i);
        ASSERT_FALSE(spriteName(id).empty());
        EXPECT_EQ(spriteByName(spriteName(id)), id);
    }
    EXPECT_EQ(spriteByName("taxi"), SpriteId::Taxi);
    // Lookup is case-sensitive, and an unmatched name gives an empty result.
    EXPECT_FALSE(spriteByName("Taxi").has_value());
    EXPECT_EQ(atlas().uv(SpriteId::None).u1, 0);
}

}  // namespace
}  // namespace ft::render

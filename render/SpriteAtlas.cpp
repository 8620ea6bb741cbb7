/*
 * Packs the sprites into a grid of equal cells in one image and finds them again. build paints
 * each one on its own canvas and copies it, as bytes, into its cell. uv repeats that cell
 * arithmetic, so the two must change together.
 */
#include "render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

namespace ft::render {
namespace {

constexpr int kMargin = 4;  // transparent border so neighbours do not bleed in under filtering

}  // namespace

void SpriteAtlas::build() {
    int rows = (kSpriteCount + kColumns - 1) / kColumns;
    width_ = kColumns * kCell;
    // 26 sprites need 4 rows, or 512 pixels, so doubling from 1 stops at 512.
    height_ = 1;
    while (height_ < rows * kCell) height_ *= 2;
    pixels_.assign(static_cast<std::size_t>(width_ * height_ * 4), 0);
    // Id 0 is None, so its cell stays transparent.
    for (int i = 1; i < kSpriteCount; ++i) {
        SpriteCanvas canvas(kCell - 2 * kMargin);
        drawSprite(static_cast<SpriteId>(i), canvas);
        int ox = (i % kColumns) * kCell + kMargin, oy = (i / kColumns) * kCell + kMargin;
        const std::vector<float>& src = canvas.pixels();
        for (int y = 0; y < canvas.size(); ++y)
            for (int x = 0; x < canvas.size(); ++x)
                for (int c = 0; c < 4; ++c) {
                    float v = src[static_cast<std::size_t>((y * canvas.size() + x) * 4 + c)];
                    pixels_[static_cast<std::size_t>(((oy + y) * width_ + ox + x) * 4 + c)] =
                        static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
                }
    }
}

UvRect SpriteAtlas::uv(SpriteId id) const {
    int i = static_cast<int>(id);
    // None, ids out of range and calls before build get an empty rectangle.
    if (i <= 0 || i >= kSpriteCount || width_ == 0) return {0, 0, 0, 0};
    auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    float x0 = static_cast<float>((i % kColumns) * kCell + kMargin),
          y0 = static_cast<float>((i / kColumns) * kCell + kMargin);
    float size = static_cast<float>(kCell - 2 * kMargin);
    return {x0 / w, y0 / h, (x0 + size) / w, (y0 + size) / h};
}

}  // namespace ft::render

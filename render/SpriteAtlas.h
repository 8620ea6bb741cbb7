#pragma once
// Every sprite drawn by the program into one texture at start-up; no image files.
#include <cstdint>
#include <vector>

#include "render/SpriteCanvas.h"
#include "render/Font.h"
#include "render/SpriteId.h"

namespace ft::render {

class SpriteAtlas {
public:
    static constexpr int kCell = 128;  // pixels per sprite, margin included
    static constexpr int kColumns = 8;

    void build();

    int width() const { return width_; }
    int height() const { return height_; }
    // Premultiplied RGBA8, row by row from the top.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    UvRect uv(SpriteId id) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// Paints one sprite over the whole canvas (in SpriteArt.cpp).
void drawSprite(SpriteId id, SpriteCanvas& canvas);

}  // namespace ft::render

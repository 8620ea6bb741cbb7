#pragma once
// A TrueType font baked once into a signed-distance atlas, so text stays crisp at any size, and the
// layout of UTF-8 text into glyph rectangles.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "render/DrawList.h"

namespace ft::render {

struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

struct GlyphQuad {
    Vec2 min, max;  // y down
    UvRect uv;
};

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Keeps its own copy of the file. On failure returns false with the reason in `error`.
    bool load(const unsigned char* data, std::size_t size, std::string* error);
    // The font built into the program.
    bool loadEmbedded(std::string* error);

    // One byte per texel: 0.5 is the glyph's edge, larger is inside.
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }

    // Sizes are em sizes in the caller's units.
    float lineHeight(float size) const;
    float lineWidth(std::string_view line, float size) const;
    Vec2 measure(std::string_view text, float size) const;  // widest line, height of all lines

    // Lays out text aligned inside the box [boxMin, boxMax] (y down) and appends one quad per glyph.
    // Characters the font lacks are drawn as '?'.
    void layout(std::string_view text, float size, HAlign hAlign, VAlign vAlign, Vec2 boxMin, Vec2 boxMax,
                std::vector<GlyphQuad>& out) const;

private:
    struct Glyph {
        char32_t codepoint = 0;
        float advance = 0;
        Vec2 min, max;  // bitmap rectangle from the pen on the baseline, baked pixels, y down
        UvRect uv;
        bool visible = false;
    };
    struct Impl;

    const Glyph* glyph(char32_t c) const;
    float kerning(char32_t a, char32_t b) const;
    bool bake(std::string* error);

    std::unique_ptr<Impl> impl_;
    std::vector<Glyph> glyphs_;  // sorted by codepoint
    std::vector<std::uint8_t> atlas_;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0, capHeight_ = 0;  // baked pixels
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace ft::render

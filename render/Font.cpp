/*
 * Bakes a fixed set of characters from a TrueType font into one distance field atlas, then
 * measures and lays out text with it. Loading has to succeed before glyphs can be looked up; it
 * fills the metrics, the glyph table and the atlas, all in pixels at the bake size. Measuring and
 * layout decode UTF-8, look up glyphs and kerning, and scale the results by size / kBakeSize. Both
 * share the same width calculation, so aligned lines match their measured width. Layout
 * coordinates run downwards, with boxMin at the top left.
 */
#include "render/Font.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "render/EmbeddedFont.h"
#include "stb_truetype.h"

namespace ft::render {
namespace {

constexpr float kBakeSize = 48;  // em size of the atlas, pixels
constexpr int kPadding = 6;      // distance field reach outside each glyph, pixels
// The field value on the outline itself. It falls by 128 / 6, about 21.3, per pixel outwards, so
// it reaches 0 just where the padding ends.
constexpr unsigned char kOnEdge = 128;
constexpr int kAtlasWidth = 1024;

// Printable ASCII and the few symbols money and labels use.
std::vector<char32_t> glyphSet() {
    std::vector<char32_t> set;
    for (char32_t c = 32; c < 127; ++c) set.push_back(c);
    // The set must stay in ascending order, because glyph() runs a binary search over the table
    // built from it.
    for (char32_t c : {U'\u00A3', U'\u00A5', U'\u00B0', U'\u00D7', U'\u2022', U'\u2026', U'\u20AC'}) set.push_back(c);
    return set;
}

}  // namespace

struct Font::Impl {
    // info points into these bytes instead of copying them, so they must live, unmoved, as long as
    // it does.
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float scale = 1;
    // Cache of pair kerning in bake-size pixels, filled on demand; mutable because the const
    // kerning() adds to it.
    mutable std::unordered_map<std::uint64_t, float> kerning;
};

// Defined below Impl because destroying what impl_ holds needs the complete type.
Font::Font() = default;
Font::~Font() = default;

// Decodes without ever failing: a bad lead byte, a sequence cut off by the end, or a wrong
// continuation byte yields one U+FFFD and skips a single byte, so decoding picks up again at the
// next valid character.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        bool truncated = extra > 0 && i + static_cast<std::size_t>(extra) >= s.size();
        if (extra < 0 || truncated) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte. For C2 A3, extra is 1, C2 & 1F
        // leaves 2, and (2 << 6) | 23 hex gives A3, the pound sign.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cont = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cont >> 6) != 2) ok = false;
            c = (c << 6) | (cont & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool Font::loadEmbedded(std::string* error) { return load(kEmbeddedFont, kEmbeddedFontSize, error); }

bool Font::load(const unsigned char* data, std::size_t size, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->file.assign(data, data + size);
    int offset = size >= 4 ? stbtt_GetFontOffsetForIndex(impl->file.data(), 0) : -1;
    // The new font is parsed in a local object, so data that can't be parsed leaves the current
    // font as it was.
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->file.data(), offset)) {
        if (error) *error = "the font data is not a TrueType font";
        return false;
    }
    impl->scale = stbtt_ScaleForMappingEmToPixels(&impl->info, kBakeSize);
    impl_ = std::move(impl);
    return bake(error);
}

bool Font::bake(std::string* error) {
    const stbtt_fontinfo* info = &impl_->info;
    float scale = impl_->scale;
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale;
    descent_ = static_cast<float>(descent) * scale;
    lineGap_ = static_cast<float>(gap) * scale;
    int x0, y0, x1, y1;
    // Height of a capital H, which layout() uses to centre text vertically; a font without one
    // gets 70% of the ascent.
    capHeight_ = stbtt_GetCodepointBox(info, 'H', &x0, &y0, &x1, &y1) ? static_cast<float>(y1) * scale : ascent_ * 0.7f;

    struct Bitmap {
        unsigned char* pixels;
        int w, h, xoff, yoff;
    };
    std::vector<char32_t> set = glyphSet();
    std::vector<Bitmap> bitmaps;
    glyphs_.clear();
    for (char32_t c : set) {
        int cp = static_cast<int>(c);
        // Characters the font lacks are left out and later drawn as '?'. That one must stay as the
        // fallback, and the space for its advance.
        if (c != U'?' && c != U' ' && stbtt_FindGlyphIndex(info, cp) == 0) continue;
        Glyph g;
        g.codepoint = c;
        int advance, bearing;
        stbtt_GetCodepointHMetrics(info, cp, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        Bitmap bm{};
        bm.pixels = stbtt_GetCodepointSDF(info, scale, cp, kPadding, kOnEdge, static_cast<float>(kOnEdge) / kPadding,
                                          &bm.w, &bm.h, &bm.xoff, &bm.yoff);
        // A glyph without an outline, such as the space, has no bitmap; it takes no atlas room but
        // still moves the pen.
        g.visible = bm.pixels != nullptr;
        glyphs_.push_back(g);
        bitmaps.push_back(bm);
    }

    // Shelf packing, tallest first, with a one-texel gap against bleeding under filtering.
    std::vector<std::size_t> order(glyphs_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Only the indices are sorted, so glyphs_ keeps the codepoint order that lookups need.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return bitmaps[a].h > bitmaps[b].h; });
    std::vector<Vec2> place(glyphs_.size());
    int x = 1, y = 1, shelf = 0;
    for (std::size_t i : order) {
        const Bitmap& bm = bitmaps[i];
        if (!bm.pixels) continue;
        if (x + bm.w + 1 > kAtlasWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        place[i] = {static_cast<float>(x), static_cast<float>(y)};
        x += bm.w + 1;
        shelf = std::max(shelf, bm.h);
    }
    // Rounded up to a power of two that holds the last shelf: y = 97 with a shelf of 40 needs 138
    // rows and gets 256.
    int height = 1;
    while (height < y + shelf + 1) height *= 2;
    atlasWidth_ = kAtlasWidth;
    atlasHeight_ = height;
    atlas_.assign(static_cast<std::size_t>(atlasWidth_) * static_cast<std::size_t>(atlasHeight_), 0);
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        Bitmap& bm = bitmaps[i];
        if (!bm.pixels) continue;
        int px = static_cast<int>(place[i].x), py = static_cast<int>(place[i].y);
        for (int row = 0; row < bm.h; ++row)
            std::memcpy(&atlas_[static_cast<std::size_t>((py + row) * atlasWidth_ + px)], bm.pixels + row * bm.w,
                        static_cast<std::size_t>(bm.w));
        Glyph& g = glyphs_[i];
        // Offsets from the pen position on the baseline with y down, so the parts above the
        // baseline are negative.
        g.min = {static_cast<float>(bm.xoff), static_cast<float>(bm.yoff)};
        g.max = {static_cast<float>(bm.xoff + bm.w), static_cast<float>(bm.yoff + bm.h)};
        auto w = static_cast<float>(atlasWidth_), h = static_cast<float>(atlasHeight_);
        g.uv = {static_cast<float>(px) / w, static_cast<float>(py) / h, static_cast<float>(px + bm.w) / w,
                static_cast<float>(py + bm.h) / h};
        stbtt_FreeSDF(bm.pixels, nullptr);
    }
    if (!glyph(U'?')) {
        if (error) *error = "the font has no '?' glyph";
        return false;
    }
    return true;
}

// Unknown characters resolve to '?'. The check for '?' itself ends the recursion when even that is
// absent.
const Font::Glyph* Font::glyph(char32_t c) const {
    auto it =
        std::lower_bound(glyphs_.begin(), glyphs_.end(), c, [](const Glyph& g, char32_t v) { return g.codepoint < v; });
    if (it != glyphs_.end() && it->codepoint == c) return &*it;
    if (c == U'?') return nullptr;
    return glyph(U'?');
}

float Font::kerning(char32_t a, char32_t b) const {
    // Both codepoints fit side by side in 64 bits, so the order of the pair matters, as it does
    // for kerning.
    std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | b;
    auto it = impl_->kerning.find(key);
    if (it != impl_->kerning.end()) return it->second;
    float k = static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b))) *
              impl_->scale;
    impl_->kerning.emplace(key, k);
    return k;
}

// descent_ is negative, below the baseline, so subtracting it adds: 44, -12 and a gap of 4 make
// 60, or 30 at size 24.
float Font::lineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * size / kBakeSize; }

float Font::lineWidth(std::string_view line, float size) const {
    if (!impl_) return 0;
    std::u32string text = decodeUtf8(line);
    float pen = 0;
    char32_t previous = 0;
    for (char32_t c : text) {
        if (c == U'\n') break;
        const Glyph* g = glyph(c);
        // Kerning uses the codepoint of the glyph found, so a replaced character is spaced as the
        // '?' that is drawn.
        if (previous) pen += kerning(previous, g->codepoint);
        pen += g->advance;
        previous = g->codepoint;
    }
    return pen * size / kBakeSize;
}

Vec2 Font::measure(std::string_view text, float size) const {
    float widest = 0;
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        widest = std::max(widest, lineWidth(text.substr(start, end - start), size));
        ++lines;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    float k = size / kBakeSize;
    // The line gap counts only between lines. With the metrics 44, -12 and 4, two lines at size 24
    // are (60 + 56) / 2 = 58 high, and empty text still has the height of one line.
    return {widest, (static_cast<float>(lines - 1) * (ascent_ - descent_ + lineGap_) + ascent_ - descent_) * k};
}

// Appends to out without clearing it. The box only anchors the text: nothing is wrapped or
// clipped, so a long line runs past its edges.
void Font::layout(std::string_view text, float size, HAlign hAlign, VAlign vAlign, Vec2 boxMin, Vec2 boxMax,
                  std::vector<GlyphQuad>& out) const {
    if (!impl_ || text.empty()) return;
    float k = size / kBakeSize;
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    float step = lineHeight(size);
    float block = static_cast<float>(lines.size() - 1) * step;
    float baseline;
    switch (vAlign) {
        case VAlign::Top: baseline = boxMin.y + ascent_ * k; break;
        // Moves the first baseline up by the whole block, so that the last line's descent rests on
        // the bottom edge.
        case VAlign::Bottom: baseline = boxMax.y + descent_ * k - block; break;
        // Centres the capitals instead of the full ascent and descent. In a box from 0 to 100, one
        // line with capitals 17 high gets its baseline at 58.5, and they fill 41.5 to 58.5.
        default: baseline = (boxMin.y + boxMax.y) * 0.5f - block * 0.5f + capHeight_ * k * 0.5f; break;
    }
    for (std::string_view line : lines) {
        // Each line is aligned by its own width, so centred lines of different lengths start at
        // different places.
        float width = lineWidth(line, size);
        float pen = hAlign == HAlign::Left    ? boxMin.x
                    : hAlign == HAlign::Right ? boxMax.x - width
                                              : (boxMin.x + boxMax.x - width) * 0.5f;
        char32_t previous = 0;
        for (char32_t c : decodeUtf8(line)) {
            const Glyph* g = glyph(c);
            if (previous) pen += kerning(previous, g->codepoint) * k;
            if (g->visible)
                out.push_back({{pen + g->min.x * k, baseline + g->min.y * k},
                               {pen + g->max.x * k, baseline + g->max.y * k},
                               g->uv});
            pen += g->advance * k;
            previous = g->codepoint;
        }
        baseline += step;
    }
}

}  // namespace ft::render

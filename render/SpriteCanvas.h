#pragma once
// A small square image painted with anti-aliased shapes, used to draw the sprites at start-up.
// Coordinates run 0..1 across the canvas with y pointing down; angles are degrees clockwise from +x.
#include <functional>
#include <vector>

#include "engine/math/Math.h"

namespace ft::render {

class SpriteCanvas {
public:
    explicit SpriteCanvas(int size);

    int size() const { return size_; }
    // Premultiplied RGBA, row by row from the top.
    const std::vector<float>& pixels() const { return pixels_; }

    // When erasing, shapes cut their coverage out of what is painted instead of adding colour.
    void setErase(bool erase) { erase_ = erase; }

    void circle(Vec2 center, float radius, Color color);
    void ring(Vec2 center, float radius, float width, Color color);
    void roundRect(Vec2 min, Vec2 max, float radius, Color color);
    void polygon(const std::vector<Vec2>& points, Color color);
    void line(Vec2 a, Vec2 b, float width, Color color);  // round ends
    void polyline(const std::vector<Vec2>& points, float width, Color color);
    void arc(Vec2 center, float radius, float fromDegrees, float toDegrees, float width, Color color);

    // Puts `color` under the painted shapes, grown outwards by `radiusPixels`: a sticker border.
    void outline(float radiusPixels, Color color);

    // Any shape given by its signed distance in canvas units (negative inside).
    void shape(const std::function<float(Vec2)>& distance, Color color);

private:
    int size_;
    bool erase_ = false;
    std::vector<float> pixels_;
};

}  // namespace ft::render

#pragma once
// Turns screen items, billboards and polylines into textured, shaded quads for one batched draw.
// A graphic is laid out in its own 2D frame (origin at its centre, y down); a Placement maps that
// frame onto the screen or into the world.
#include <array>
#include <vector>

#include "render/DrawList.h"
#include "render/Font.h"
#include "render/SpriteAtlas.h"

namespace ft::render {

enum class QuadMode : int { Shape = 0, Sprite = 1, Silhouette = 2, Text = 3 };

struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
    Vec2 local;  // point in the shape's frame, for its rounded corners and radial fill
    float mode = 0, halfWidth = 0, halfHeight = 0, radius = 0;
    // A radial fill as the shader tests it, without trigonometry per pixel: +1 clockwise, -1
    // anticlockwise, 0 none; the direction where the sweep ends; whether it passes half a turn.
    float sweep = 0, cutX = 0, cutY = -1, wide = 0;
};

struct Placement {
    Vec3 origin;
    Vec3 axisX{1, 0, 0};
    Vec3 axisY{0, 1, 0};
    Vec3 at(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
    // Scaled about the origin and turned anticlockwise as seen on screen.
    Placement turned(float scale, float angle) const;
};

// The shape a quad belongs to: its half size and corner radius in the frame's units.
struct QuadShape {
    QuadMode mode = QuadMode::Shape;
    Vec2 half;
    float radius = 0;
    Fill fill;
};

class QuadList {
public:
    void clear() { vertices_.clear(); }
    // The rectangle [min, max] of the frame; four vertices.
    void add(const Placement& place, Vec2 min, Vec2 max, UvRect uv, Color color, const QuadShape& shape);
    // The same with the corners already placed, in the order min, (max.x, min.y), max, (min.x, max.y).
    void addCorners(const std::array<Vec3, 4>& positions, Vec2 min, Vec2 max, UvRect uv, Color color,
                    const QuadShape& shape);
    const std::vector<QuadVertex>& vertices() const { return vertices_; }
    std::size_t quadCount() const { return vertices_.size() / 4; }

private:
    std::vector<QuadVertex> vertices_;
};

struct QuadSources {
    const SpriteAtlas& sprites;
    const Font& font;
};

// The image (with its outline and fill) and then the label of a graphic of the given size.
void addGraphic(QuadList& out, const Graphic& graphic, Vec2 size, const Placement& place, const QuadSources& src);

Placement screenPlacement(const ScreenRect& rect);
Placement billboardPlacement(const Billboard& billboard, Vec3 cameraRight, Vec3 cameraUp);

// A ribbon flat on the ground with mitred joints and round ends.
void addPolyline(QuadList& out, const Polyline& line);

}  // namespace ft::render

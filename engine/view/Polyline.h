#pragma once
// A line through world-space points (a drawn path), shown while the component is enabled.
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft {

class Polyline : public Component {
public:
    float width = 1;  // world units
    Color color = Color::white();

    int pointCount() const { return static_cast<int>(points_.size()); }
    // Grows with copies of the last point (or the origin) and shrinks from the end; below 0 is 0.
    void setPointCount(int count);
    // Indices outside 0..pointCount()-1 are ignored when set and read as the origin.
    void setPoint(int index, Vec3 p);
    Vec3 point(int index) const;
    const std::vector<Vec3>& points() const { return points_; }

private:
    std::vector<Vec3> points_;
};

}  // namespace ft

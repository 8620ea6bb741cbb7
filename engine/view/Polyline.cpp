/*
 * Keeps the points in one vector that only setPointCount resizes, so the count must be set before
 * setPoint can store anything.
 */
#include "engine/view/Polyline.h"

namespace ft {

void Polyline::setPointCount(int count) {
    Vec3 fill = points_.empty() ? Vec3{} : points_.back();
    points_.resize(count > 0 ? static_cast<size_t>(count) : 0, fill);
}

void Polyline::setPoint(int index, Vec3 p) {
    if (index >= 0 && index < pointCount()) points_[static_cast<size_t>(index)] = p;
}

Vec3 Polyline::point(int index) const {
    return index >= 0 && index < pointCount() ? points_[static_cast<size_t>(index)] : Vec3{};
}

}  // namespace ft

#include "engine/nav/NavLanes.h"

#include <algorithm>
#include <cmath>

namespace ft {

namespace {

using Sample = LaneScratch::Sample;

// Points along the route: every vertex, plus one every `spacing` units on long legs.
void resample(const std::vector<Vec2>& route, float spacing, std::vector<Sample>& out) {
    out.clear();
    float along = 0;
    Vec2 prevDir;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        Vec2 a = route[i], b = route[i + 1];
        float len = (b - a).length();
        if (len < 1e-4f) continue;
        Vec2 dir = (b - a) * (1.0f / len);
        if (prevDir.length() > 0) {
            // At a bend the road is measured across the bisector of both legs.
            Vec2 bisector = normalized2(prevDir + dir);
            out.push_back({a, bisector.length() > 0 ? bisector : dir, along});
        }
        int pieces = static_cast<int>(len / spacing);
        for (int k = 1; k < pieces; ++k)
            out.push_back({a + (b - a) * (float(k) / pieces), dir, along + len * k / pieces});
        along += len;
        prevDir = dir;
    }
}

}  // namespace

void keepToLane(const NavSurface& surface, std::vector<Vec2>& route) {
    LaneScratch scratch;
    keepToLane(surface, route, scratch);
}

void keepToLane(const NavSurface& surface, std::vector<Vec2>& route, LaneScratch& scratch) {
    const float offset = surface.laneOffset();
    if (offset <= 0 || route.size() < 2) return;
    float total = 0;
    for (size_t i = 1; i < route.size(); ++i) total += (route[i] - route[i - 1]).length();
    const float ramp = 2 * offset;
    if (total < 2 * ramp) return;

    const float probe = 4 * offset;
    const float spacing = std::max(2 * surface.cellSize(), 2.5f * offset);
    // Near its two ends a route may run close to the kerb, as the pulled route did.
    const float endSlack = surface.edgeMargin() + 2 * surface.cellSize();
    auto sees = [&](Vec2 a, Vec2 b) {
        return surface.hasLineOfSight(a, b, std::max(0.0f, endSlack - (a - route.front()).length()),
                                      std::max(0.0f, endSlack - (b - route.back()).length()));
    };
    auto fits = [&](Vec2 p) {
        int c = surface.cellAt(p);
        return c >= 0 && surface.routable(c);
    };

    std::vector<Vec2>& out = scratch.out;
    out.assign(1, route.front());
    Vec2 lastOnRoute = route.front();  // the previous sample's own place on the route
    resample(route, spacing, scratch.samples);
    for (const Sample& s : scratch.samples) {
        float weight = std::min({1.0f, s.along / ramp, (total - s.along) / ramp});
        Vec2 chosen = s.at;
        if (weight > 0) {
            Vec2 right = rightOf(s.dir);
            float toRight = surface.distanceToEdge(s.at, right, probe);
            float toLeft = surface.distanceToEdge(s.at, right * -1.0f, probe);
            Vec2 middle = s.at + right * ((toRight - toLeft) * 0.5f);
            Vec2 lane = s.at + (middle + right * offset - s.at) * weight;
            for (Vec2 candidate : {lane, (lane + s.at) * 0.5f}) {
                if (fits(candidate) && sees(out.back(), candidate)) {
                    chosen = candidate;
                    break;
                }
            }
        }
        // Falling back onto the route from a lane point that cannot see it: step back across first
        // (that move stays on the road: it is the measured line across it).
        if (chosen == s.at && out.back() != lastOnRoute && !sees(out.back(), s.at)) out.push_back(lastOnRoute);
        out.push_back(chosen);
        lastOnRoute = s.at;
    }
    if (out.back() != lastOnRoute && !sees(out.back(), route.back())) out.push_back(lastOnRoute);
    out.push_back(route.back());
    route.swap(out);  // both buffers stay for the next route
}

}  // namespace ft

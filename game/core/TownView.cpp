#include "game/core/TownView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"

namespace game {

namespace {
constexpr float kSamples = 1600;  // screen points looked at, in cells about square on the screen
constexpr int kSearchSteps = 12;
}  // namespace

TownView* townViewOf(ft::Scene& scene) {
    auto views = scene.components<TownView>();
    return views.empty() ? nullptr : views.front();
}

const ft::Camera* TownView::sample() {
    const ft::Camera* cam = ft::Camera::main(scene());
    if (!cam || cam->orthographic) return nullptr;
    const ft::Screen& screen = scene().service<ft::Screen>();
    const ft::Quat angle = cam->object().rotation();
    const float fov = cam->verticalFov();
    if (angle == angle_ && screen.width == width_ && screen.height == height_ && fov == fov_ &&
        areaMin == areaMinSeen_ && areaMax == areaMaxSeen_ && leastShare == leastSeen_)
        return cam;
    angle_ = angle;
    width_ = screen.width;
    height_ = screen.height;
    fov_ = fov;
    areaMinSeen_ = areaMin;
    areaMaxSeen_ = areaMax;
    leastSeen_ = leastShare;
    highestEye_ = -1;
    for (Kept& k : kept_) k.valid = false;
    groundX_.clear();
    groundZ_.clear();
    const float aspect = screen.height > 0 ? screen.width / screen.height : 1;
    const int across = std::max(4, static_cast<int>(std::lround(std::sqrt(kSamples * aspect))));
    const int down = std::max(4, static_cast<int>(std::lround(kSamples / static_cast<float>(across))));
    samples_ = across * down;
    lowest_ = {1e30f, 1e30f};
    highest_ = {-1e30f, -1e30f};
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i) {
            ft::Vec2 at{(static_cast<float>(i) + 0.5f) / static_cast<float>(across) * screen.width,
                        (static_cast<float>(j) + 0.5f) / static_cast<float>(down) * screen.height};
            ft::Vec3 d = cam->screenPointToRay(at).direction;
            if (d.y > -1e-3f) continue;  // sky
            ft::Vec2 u{d.x / -d.y, d.z / -d.y};
            groundX_.push_back(u.x);
            groundZ_.push_back(u.y);
            lowest_ = {std::min(lowest_.x, u.x), std::min(lowest_.y, u.y)};
            highest_ = {std::max(highest_.x, u.x), std::max(highest_.y, u.y)};
        }
    return cam;
}

float TownView::shareAt(ft::Vec3 eye) const {
    if (samples_ <= 0) return 1;
    // Apart, and without a branch, so the compiler can test several samples at once.
    int in = 0;
    const float* gx = groundX_.data();
    const float* gz = groundZ_.data();
    for (size_t k = 0, n = groundX_.size(); k < n; ++k) {
        float x = eye.x + eye.y * gx[k], z = eye.z + eye.y * gz[k];
        in += (x >= areaMin.x) & (x <= areaMax.x) & (z >= areaMin.z) & (z <= areaMax.z);
    }
    return static_cast<float>(in) / static_cast<float>(samples_);
}

// Where the eye may stand at `height` with the whole view's ground inside the town; on an axis
// where the view is wider than the town, its middle.
TownView::Box TownView::wholeViewInside(float height) const {
    auto axis = [height](float areaLo, float areaHi, float lo, float hi, float& outLo, float& outHi) {
        outLo = areaLo - height * lo;
        outHi = areaHi - height * hi;
        if (outLo > outHi) outLo = outHi = (outLo + outHi) * 0.5f;
    };
    Box b{};
    axis(areaMin.x, areaMax.x, lowest_.x, highest_.x, b.minX, b.maxX);
    axis(areaMin.z, areaMax.z, lowest_.y, highest_.y, b.minZ, b.maxZ);
    return b;
}

float TownView::share() {
    const ft::Camera* cam = sample();
    return cam ? shareAt(cam->object().position()) : 1;
}

float TownView::share(ft::Vec3 eye) { return sample() ? shareAt(eye) : 1; }

float TownView::highest() {
    if (!sample() || groundX_.empty()) return 1e30f;
    if (highestEye_ >= 0) return highestEye_;
    // The best place at a height is over the middle of the town, the view inside it where it fits;
    // the share there only falls as the eye rises.
    auto holds = [this](float h) {
        Box b = wholeViewInside(h);
        return shareAt({(b.minX + b.maxX) * 0.5f, h, (b.minZ + b.maxZ) * 0.5f}) >= leastShare;
    };
    float lo = 0, hi = 1;
    while (holds(hi) && hi < 1e6f) {
        lo = hi;
        hi *= 2;
    }
    for (int i = 0; i < 2 * kSearchSteps; ++i) {
        float mid = (lo + hi) * 0.5f;
        (holds(mid) ? lo : hi) = mid;
    }
    highestEye_ = lo;
    return highestEye_;
}

void TownView::resumeAfter(float seconds) {
    suspended_ = false;
    resumeIn_ = seconds;
}

void TownView::onFrame() {
    if (resumeIn_ > 0) resumeIn_ -= scene().time().unscaledDeltaTime;
}

ft::Vec3 TownView::kept(ft::Vec3 eye) { return suspended_ ? eye : nearestHeld(eye); }

ft::Vec3 TownView::nearestHeld(ft::Vec3 eye) {
    if (!sample() || groundX_.empty()) return eye;
    // The camera, the guide and the demo ask again from the same eye frame after frame: a search
    // looks at every sample a dozen times.
    for (const Kept& k : kept_)
        if (k.valid && k.eye == eye) return k.kept;
    Kept& slot = kept_[nextKept_];
    nextKept_ = (nextKept_ + 1) % kKeptEyes;
    slot = {true, eye, keptFresh(eye)};
    return slot.kept;
}

ft::Vec3 TownView::keptFresh(ft::Vec3 eye) {
    eye.y = std::min(eye.y, highest());
    if (shareAt(eye) >= leastShare) return eye;
    // Towards the nearest place that shows only town (or the town's middle where the view is wider),
    // as far as it takes: along an edge that moves straight in, at a corner on the slant.
    Box b = wholeViewInside(eye.y);
    ft::Vec3 best{std::clamp(eye.x, b.minX, b.maxX), eye.y, std::clamp(eye.z, b.minZ, b.maxZ)};
    float lo = 0, hi = 1;
    for (int i = 0; i < kSearchSteps; ++i) {
        float mid = (lo + hi) * 0.5f;
        (shareAt(eye + (best - eye) * mid) >= leastShare ? hi : lo) = mid;
    }
    return eye + (best - eye) * hi;
}

}  // namespace game

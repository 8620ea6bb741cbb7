#pragma once
// Keeps the camera over the town: how much of the view's ground is town, and where the camera may
// stand so that at least `leastShare` of it is. The camera only slides and rises (its slant never
// changes), so the ground under each screen point lies at a fixed offset per unit of height from
// the eye: the view is sampled once per angle and screen, then only scaled and moved.
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft {
class Camera;
class Scene;
}  // namespace ft

namespace game {

class TownView : public ft::Component {
public:
    // The town's ground (x and z; y is ignored).
    ft::Vec3 areaMin, areaMax;
    float leastShare = 0.85f;  // 0..1

    // The share, 0..1, of the screen whose ground lies in the town, seen by the main camera from
    // where it stands, or from `eye` (a world position of the camera). Sky counts as no town.
    // 1 without a main perspective camera.
    float share();
    float share(ft::Vec3 eye);
    // The eye nearest `eye` from which at least leastShare of the view is town: no higher than
    // highest(), and slid along the ground only as far as it takes. `eye` itself without a main
    // perspective camera.
    ft::Vec3 kept(ft::Vec3 eye);
    // The same, suspended or not: for a framing that weighs its own needs against the town's.
    ft::Vec3 nearestHeld(ft::Vec3 eye);
    // The greatest height of the eye from which some place shows at least leastShare of town.
    float highest();

    // While suspended, kept() leaves every eye where it is (the first ride's guide frames its way
    // itself). Resumed, glides are held over the town at once and the camera as it stands
    // `seconds` later, once a glide back has had time.
    void suspend() { suspended_ = true; }
    void resumeAfter(float seconds);
    bool suspended() const { return suspended_; }
    bool holding() const { return !suspended_ && resumeIn_ <= 0; }
    void onFrame();

private:
    struct Box {
        float minX, maxX, minZ, maxZ;
    };
    const ft::Camera* sample();
    float shareAt(ft::Vec3 eye) const;
    ft::Vec3 keptFresh(ft::Vec3 eye);
    Box wholeViewInside(float height) const;

    // Per screen sample, the ground's offset (x, z) from the eye per unit of height; samples above the
    // horizon are left out but counted in samples_.
    std::vector<float> groundX_, groundZ_;
    int samples_ = 0;
    ft::Vec2 lowest_, highest_;  // the extent of the offsets
    // What the samples were taken for: they are taken again only when one of these changes.
    ft::Quat angle_;
    float width_ = -1, height_ = -1, fov_ = -1;
    ft::Vec3 areaMinSeen_, areaMaxSeen_;
    float leastSeen_ = -1;
    float highestEye_ = -1;  // highest(), once worked out for these samples
    // The last few answers of nearestHeld() for these samples (the camera, the guide and the demo ask).
    struct Kept {
        bool valid = false;
        ft::Vec3 eye, kept;
    };
    static constexpr int kKeptEyes = 4;
    Kept kept_[kKeptEyes];
    int nextKept_ = 0;
    bool suspended_ = false;
    float resumeIn_ = 0;  // seconds of finger time
};

// The scene's town view, or null.
TownView* townViewOf(ft::Scene& scene);

}  // namespace game

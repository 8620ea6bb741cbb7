#include "content/Town.h"

#include <utility>
#include <vector>

#include "content/Palette.h"
#include "content/Prefabs.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Layers.h"
#include "engine/spline/RouteSpline.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/OffscreenMarker.h"
#include "game/core/GameController.h"
#include "game/effects/Pulse.h"

namespace content {

using ft::Color;
using ft::Scene;
using ft::SceneObject;
using ft::Vec3;

namespace {

constexpr float kSlab = 1.0f;  // thickness of the ground colliders under roads and pavements
// Seen from anywhere over the town, zoomed out or not; from a phone's steep view a column
// foreshortens, so it is tall and wide and wears a ring of light on top.
constexpr float kBeaconHeight = 110;
constexpr float kBeaconWidth = 10;

SceneObject& slab(Scene& s, SceneObject& parent, const std::string& name, const Rect& r, float top, int layer,
                  const char* kind, Color c) {
    SceneObject& o = s.create(name, &parent);
    o.setLayer(layer);
    o.setLocalPosition({r.centre().x, top, r.centre().z});
    auto& m = o.add<ft::MeshRenderer>();
    m.mesh = kind;
    m.size = {r.width(), 1, r.depth()};
    m.materials = {{c, name}};
    auto& box = o.add<ft::BoxCollider>(Vec3{r.width(), kSlab, r.depth()});
    box.setCenter({0, -kSlab / 2, 0});
    return o;
}

SceneObject& point(Scene& s, SceneObject& parent, const std::string& name, Vec3 at) {
    SceneObject& o = s.create(name, &parent);
    o.setLocalPosition(at);
    return o;
}

}  // namespace

TownObjects buildTown(Scene& s, const TownPlan& plan, game::GameController& gc) {
    TownObjects town;
    SceneObject& root = s.create("Town");
    town.root = &root;

    // Beyond the town: grass on layer 0, so a stroke that leaves the town ends there.
    Rect outside{plan.bounds.minX - 400, plan.bounds.minZ - 400, plan.bounds.maxX + 400, plan.bounds.maxZ + 400};
    slab(s, root, "Grass", outside, -0.05f, 0, "plane", Color::rgb(134, 194, 96));

    ft::NavSurfaceDesc nav;
    nav.cellSize = 2;
    nav.edgeMargin = 3;
    nav.laneOffset = plan.roadWidth / 4;
    int k = 0;
    for (const Rect& r : plan.roads) {
        slab(s, root, "Road " + std::to_string(k++), r, 0.0f, kRoadLayer, "road", Color::rgb(72, 76, 84));
        nav.areas.push_back(ft::NavArea::rect(r.minX, r.minZ, r.maxX, r.maxZ));
    }
    for (const Rect& r : plan.plazas) {
        slab(s, root, "Plaza", r, 0.02f, kRoadLayer, "plane", Color::rgb(214, 204, 186));
        nav.areas.push_back(ft::NavArea::rect(r.minX, r.minZ, r.maxX, r.maxZ));
    }
    k = 0;
    for (const Rect& r : plan.pavements)
        slab(s, root, "Pavement " + std::to_string(k++), r, 0.25f, kPavementLayer, "plane", Color::rgb(222, 219, 210));
    k = 0;
    for (const Building& b : plan.buildings) {
        SceneObject& o = s.create("Building " + std::to_string(k++), &root);
        o.setLayer(0);  // a stroke that reaches a building ends there
        o.setLocalPosition({b.footprint.centre().x, 0.25f, b.footprint.centre().z});
        auto& m = o.add<ft::MeshRenderer>();
        m.mesh = b.height < 5 ? "box" : "building";
        m.size = {b.footprint.width(), b.height, b.footprint.depth()};
        m.materials = {{b.color, "facade"}};
        o.add<ft::BoxCollider>(m.size).setCenter({0, b.height / 2, 0});
    }
    std::string report;
    if (auto* system = s.system<ft::NavSystem>()) system->setSurface(ft::NavSurface::build(nav, &report));

    k = 0;
    for (Vec3 p : plan.parking)
        gc.places().roamPoints.emplace_back(point(s, root, "Parking " + std::to_string(k++), p));
    k = 0;
    for (Vec3 p : plan.resets) gc.places().resetPoints.emplace_back(point(s, root, "Reset " + std::to_string(k++), p));

    // Drop locations: tagged with their own index, a marker on the kerb, the doorway as child 2.
    for (size_t i = 0; i < plan.drops.size(); ++i) {
        const DropPlace& d = plan.drops[i];
        SceneObject& drop = point(s, root, d.name, d.kerb);
        drop.tag = std::to_string(i);
        auto& marker = drop.add<ft::OffscreenMarker>();
        marker.icon = d.icon;
        marker.shape = ft::MarkerShape::Diamond;
        marker.color = kBeaconColor;
        marker.mergeable = false;
        // The beacon: a ring on the kerb and a tall column of light above it, both beating, in a
        // colour of their own. A child of the drop location, so it shows exactly while a car is
        // bringing someone here.
        SceneObject& beacon = point(s, drop, "Beacon", {0, 0.1f, 0});
        auto& beat = beacon.add<game::Pulse>();
        beat.period = 1.2f;
        beat.amount = {0.3f, 0, 0.3f};
        SceneObject& ring = point(s, beacon, "Ring", {});
        auto& ringMesh = ring.add<ft::MeshRenderer>();
        ringMesh.mesh = "ring";
        ringMesh.size = {24, 1, 24};
        ringMesh.materials = {{kBeaconColor, "beacon"}};
        // Lifted off the ground, so a beam of light casts no shadow.
        SceneObject& column = point(s, beacon, "Column", {0, kBeaconHeight / 2 + 1.2f, 0});
        auto& columnMesh = column.add<ft::MeshRenderer>();
        columnMesh.mesh = "cylinder";
        columnMesh.size = {kBeaconWidth, kBeaconHeight, kBeaconWidth};
        columnMesh.materials = {{{kBeaconColor.r, kBeaconColor.g, kBeaconColor.b, 0.6f}, "beam"}};
        SceneObject& crown = point(s, beacon, "Crown", {0, kBeaconHeight + 1.2f, 0});
        auto& crownMesh = crown.add<ft::MeshRenderer>();
        crownMesh.mesh = "ring";
        crownMesh.size = {26, 1, 26};
        crownMesh.materials = {{kBeaconColor, "beacon"}};
        SceneObject& sign = point(s, drop, "Sign", {0, 10, 0});
        auto& signPanel = sign.add<ft::Widget>();
        signPanel.sizeDelta = {32, 6.5f};
        signPanel.raycastTarget = false;
        auto& signBack = sign.add<ft::Image>();
        signBack.sprite = "rounded_panel";
        signBack.color = kBeaconColor;
        SceneObject& signText = point(s, sign, "Label", {});
        auto& signLabel = signText.add<ft::Widget>();
        signLabel.sizeDelta = {30, 5.5f};
        signLabel.raycastTarget = false;
        auto& text = signText.add<ft::Text>();
        text.text = d.name;
        text.fontSize = 3.0f;
        point(s, drop, "Doorway", d.doorway - d.kerb);
        gc.places().drops.emplace_back(drop);
        gc.places().dropNames.push_back(d.name);
        gc.places().dropIcons.push_back(d.icon);
    }

    // Waiting spots on the pavements: sphere triggers on layer 7, child 0 the road point faced.
    k = 0;
    for (const WaitingSpot& w : plan.spots) {
        SceneObject& spot = point(s, root, "Spot " + std::to_string(k++), {w.position.x, 0.3f, w.position.z});
        spot.setLayer(ft::kWaitingSpotLayer);
        spot.add<ft::SphereCollider>(2.5f).setTrigger(true);
        auto& pad = spot.add<ft::MeshRenderer>();
        pad.mesh = "cylinder";
        pad.size = {3.2f, 0.1f, 3.2f};
        pad.materials = {{Color::rgb(255, 255, 255), "spot"}};
        point(s, spot, "Faces", w.facing - Vec3{w.position.x, 0.3f, w.position.z});
    }

    k = 0;
    for (const auto& route : plan.routes) {
        SceneObject& o = point(s, root, "Route " + std::to_string(k++), {});
        auto& spline = o.add<ft::RouteSpline>();
        std::vector<Vec3> points;
        for (Vec3 p : route) points.push_back({p.x, 0.3f, p.z});
        spline.setPoints(std::move(points));
        spline.rebuild();
        gc.places().walkRoutes.emplace_back(spline);
    }
    return town;
}

}  // namespace content

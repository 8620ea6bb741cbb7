#include "render/SceneDraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>

#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/view/Camera.h"
#include "engine/view/ClearOfHud.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/OffscreenMarker.h"
#include "engine/view/Polyline.h"
#include "engine/view/Screen.h"

namespace ft::render {

namespace {

struct NamedKind {
    std::string_view name;
    MeshKind kind;
};

constexpr std::array<NamedKind, 14> kMeshNames = {{
    {"box", MeshKind::Box},
    {"cylinder", MeshKind::Cylinder},
    {"sphere", MeshKind::Sphere},
    {"capsule", MeshKind::Capsule},
    {"car_taxi", MeshKind::CarTaxi},
    {"car_van", MeshKind::CarVan},
    {"car_bus", MeshKind::CarBus},
    {"person", MeshKind::Person},
    {"plane", MeshKind::Plane},
    {"ring", MeshKind::Ring},
    {"coin", MeshKind::Coin},
    {"road", MeshKind::Road},
    {"building", MeshKind::Building},
    {"tree", MeshKind::Tree},
}};

// The components the drawing cares about, found in one pass over an object's list. Exact types:
// the engine's view and UI classes are not subclassed.
struct Parts {
    const MeshRenderer* mesh = nullptr;
    const ft::Polyline* line = nullptr;
    const Widget* widget = nullptr;
    const Image* image = nullptr;
    const Text* text = nullptr;
    const ft::Outline* outline = nullptr;
    const OffscreenMarker* marker = nullptr;
    const Canvas* canvas = nullptr;
    const Joystick* joystick = nullptr;
    const Button* button = nullptr;
    const ClearOfHud* clearOfHud = nullptr;
};

template <class T>
void take(const Component* c, const std::type_info& type, const T*& slot) {
    // The first component of a type wins and later ones are ignored. The exact type match is what
    // makes the static_cast valid.
    if (!slot && type == typeid(T)) slot = static_cast<const T*>(c);
}

Parts partsOf(const SceneObject& o) {
    Parts p;
    for (const auto& owned : o.components()) {
        const Component* c = owned.get();
        const std::type_info& t = typeid(*c);
        take(c, t, p.mesh);
        take(c, t, p.line);
        take(c, t, p.widget);
        take(c, t, p.image);
        take(c, t, p.text);
        take(c, t, p.outline);
        take(c, t, p.marker);
        take(c, t, p.canvas);
        take(c, t, p.joystick);
        take(c, t, p.button);
        take(c, t, p.clearOfHud);
    }
    return p;
}

// A missing component counts as hidden, so callers need no null check of their own.
bool shown(const Component* c) { return c && c->enabled(); }

// Kinds centred on their origin; the others stand on it.
bool isCentred(MeshKind k) {
    return k == MeshKind::Box || k == MeshKind::Cylinder || k == MeshKind::Sphere || k == MeshKind::Capsule ||
           k == MeshKind::Coin;
}

FillMethod fillOf(Image::FillMethod m) {
    switch (m) {
        case Image::FillMethod::Horizontal: return FillMethod::Horizontal;
        case Image::FillMethod::Vertical: return FillMethod::Vertical;
        case Image::FillMethod::Radial: return FillMethod::Radial;
        case Image::FillMethod::None: break;
    }
    return FillMethod::None;
}

HAlign hAlignOf(Text::Horizontal h) {
    return h == Text::Horizontal::Left ? HAlign::Left : h == Text::Horizontal::Right ? HAlign::Right : HAlign::Center;
}

VAlign vAlignOf(Text::Vertical v) {
    return v == Text::Vertical::Top ? VAlign::Top : v == Text::Vertical::Bottom ? VAlign::Bottom : VAlign::Middle;
}

Vec2 mul2(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

constexpr float kRoundedPanelRadius = 0.2f;  // of the shorter side, as the atlas draws the sprite
constexpr float kMarkerSize = 80;            // reference pixels of the HUD's canvas
// A button that cannot be pressed shows its image greyed and faded; its labels stay as they are.
constexpr Color kDisabledTint{0.75f, 0.75f, 0.75f, 0.85f};

}  // namespace

// The match is exact and case-sensitive.
std::optional<MeshKind> meshKindByName(std::string_view name) {
    for (const NamedKind& n : kMeshNames)
        if (n.name == name) return n.kind;
    return std::nullopt;
}

struct SceneDraw::Frame {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();

    // The same chain SceneObject::position(), rotation() and worldScale() walk, one link at a time.
    Frame child(const SceneObject& o) const {
        // The local position is scaled, then rotated, then moved by the parent. Under an unrotated
        // parent at (10, 0, 0) with scale 2, a child at local (1, 0, 0) lands at (12, 0, 0).
        // Scales multiply per axis, so a rotated child of an unevenly scaled parent is not
        // sheared.
        return {position + rotation * mul(scale, o.localPosition()), rotation * o.localRotation(),
                mul(scale, o.localScale())};
    }
};

SpriteId SceneDraw::sprite(const std::string& name) {
    if (name.empty()) return SpriteId::None;
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    // A name the atlas lacks shows as a plain rectangle: visibly missing rather than hidden.
    SpriteId id = spriteByName(name).value_or(SpriteId::None);
    // Failed lookups are stored too, so an unknown name is searched for only once.
    sprites_.emplace(name, id);
    return id;
}

// The cache holds the kind as a number, or -1 for an unknown name. The Box returned in that case
// is only a filler: callers must check `known` first.
MeshKind SceneDraw::mesh(const std::string& name, bool& known) {
    auto it = meshes_.find(name);
    if (it == meshes_.end()) {
        std::optional<MeshKind> k = meshKindByName(name);
        it = meshes_.emplace(name, k ? static_cast<int>(*k) : -1).first;
    }
    known = it->second >= 0;
    return known ? static_cast<MeshKind>(it->second) : MeshKind::Box;
}

void SceneDraw::fill(Scene& scene, const Screen& screen, DrawList& list) {
    list.clear();
    screen_ = &screen;
    canvases_.clear();
    markers_.clear();
    edgeMarkers_.clear();
    clearPanels_.clear();
    clearMeshes_.clear();
    camera_ = Camera::main(scene);

    RenderCamera& cam = list.camera;
    cam.viewportWidth = std::max(1, static_cast<int>(screen.width));
    cam.viewportHeight = std::max(1, static_cast<int>(screen.height));
    if (camera_) {
        const SceneObject& co = camera_->object();
        cam.position = co.position();
        cam.rotation = co.rotation();
        cam.fovYDegrees = camera_->verticalFov();
        cam.nearClip = camera_->nearClip;
        cam.farClip = camera_->farClip;
        cam.orthographic = camera_->orthographic;
        cam.orthoSize = camera_->orthographicSize;
    }

    Frame top;
    for (const SceneObject* root : scene.roots()) visitWorld(*root, top, list);

    float uiScale = 1;
    if (!canvases_.empty())
        if (const auto* c = canvases_.front()->get<Canvas>()) uiScale = c->scaleFactor(screen);
    hud_.clear();
    keepOut_.clear();
    panelKeepOut_.clear();
    for (const SceneObject* c : canvases_) visitScreen(*c, hud_);
    slidePanelsClear(list);
    slideMeshesClear(list);
    roads_.apply(list.meshes);  // after the slides, which name meshes by their place in the list
    addMarkers(list, uiScale);  // under the HUD, which they keep clear of
    list.ui.insert(list.ui.end(), hud_.begin(), hud_.end());
}

void SceneDraw::visitWorld(const SceneObject& o, const Frame& parent, DrawList& list) {
    if (!o.activeSelf() || o.destroyed()) return;
    Parts p = partsOf(o);
    if (p.canvas) {
        canvases_.push_back(&o);
        return;
    }
    Frame f = parent.child(o);
    const size_t firstMesh = list.meshes.size();
    if (camera_) {
        if (shown(p.mesh)) addMesh(*p.mesh, f, list);
        if (shown(p.line) && p.line->pointCount() >= 2)
            list.polylines.push_back({p.line->points(), p.line->width, p.line->color});
        if (shown(p.marker)) {
            MarkerPlacement m = p.marker->placement(*camera_, *screen_);
            if (m.offscreen) {
                SpriteId icon = sprite(p.marker->icon);
                markers_.push_back({icon, p.marker->color, p.marker->shape == MarkerShape::Diamond});
                edgeMarkers_.push_back({m.position, m.angle, static_cast<int>(icon), p.marker->mergeable});
            }
        }
        if (p.widget) {
            Vec2 scale{f.scale.x, f.scale.y};
            const size_t first = list.billboards.size();
            addPanel(o, f.position, {}, scale * readableScale(o, f.position, std::abs(scale.y)), list);
            if (p.widget->keepsClearOfHud && list.billboards.size() > first) noteClearPanel(first, list);
            return;
        }
    }
    for (const SceneObject* c : o.children()) visitWorld(*c, f, list);
    if (camera_ && shown(p.clearOfHud)) {
        const float reach =
            p.clearOfHud->reach * std::max({std::abs(f.scale.x), std::abs(f.scale.y), std::abs(f.scale.z)});
        noteClearMeshes(firstMesh, f.position, reach, list);
    }
}

void SceneDraw::addMesh(const MeshRenderer& r, const Frame& f, DrawList& list) {
    bool known = false;
    MeshKind kind = mesh(r.mesh, known);
    if (!known) return;
    MeshInstance m;
    m.kind = kind;
    m.position = f.position;
    m.rotation = f.rotation;
    // The renderer's own size and the object's world scale multiply per axis.
    m.scale = mul(r.size, f.scale);
    if (!r.materials.empty()) m.color = r.materials[0].color;
    if (r.materials.size() > 1) m.detail = r.materials[1].color;
    if (kind == MeshKind::Coin && camera_) {
        // A coin turns its face to the camera wherever it flies, or it would show as a sliver.
        Vec3 toCamera = camera_->object().position() - m.position;
        m.rotation = Quat::lookRotation(toCamera);
    }
    if (kind == MeshKind::Road && m.scale.x > m.scale.z) {
        // The model's markings run along z: a road laid out along x turns a quarter.
        m.rotation = m.rotation * Quat::axisAngle({0, 1, 0}, kPi / 2);
        // Width and length swap along with the turn: a road of (20, 1, 4) becomes (4, 1, 20)
        // turned by 90 degrees and covers the same ground. RoadJoints relies on the length being
        // in z.
        m.scale = {m.scale.z, m.scale.y, m.scale.x};
    }
    // Only what stands on the ground casts a blob: the shadows of a passenger's shirt or hat would
    // float in the air, and thin discs (waypoints, pads) cast none worth drawing.
    float bottom = isCentred(kind) ? m.position.y - m.scale.y * 0.5f : m.position.y;
    // A sphere of scale 1 at height 0.5 has its bottom at 0 and casts a shadow. A box of height
    // 0.4 centred at 1.6 has its bottom at 1.4 and casts none, nor does a disc only 0.05 high.
    m.castShadow = bottom < 1.0f && std::abs(m.scale.y) > 0.3f;
    list.meshes.push_back(std::move(m));
}

namespace {

constexpr float kMinPanelText = 12;  // CSS pixels: the smallest a panel's text is drawn in the town
constexpr float kPhoneWidth = 400;   // CSS pixels across a phone's shorter side
constexpr float kMostGrowth = 1.7f;  // a tablet's world text grows with its screen up to this

// CSS pixels the smallest text of a panel shows at least: `floor` on a phone, more on a tablet.
float textFloor(const Screen& screen, float floor) {
    const float cssShort = std::min(screen.width, screen.height) / std::max(screen.dpiScale, 1e-3f);
    return floor * std::clamp(cssShort / kPhoneWidth, 1.0f, kMostGrowth);
}

// The smallest font of a panel and its shown children, in the panel's own units; 0 when it has none.
float smallestText(const SceneObject& o, float scale) {
    float smallest = 0;
    if (const Text* t = o.get<Text>(); t && t->enabled() && !t->text.empty()) smallest = t->fontSize * scale;
    for (const SceneObject* c : o.children()) {
        if (!c->activeSelf() || c->destroyed()) continue;
        // Scales multiply on the way down, so a font of 2 under a child scale of 0.5 counts as 1
        // in its parent's units.
        float child = smallestText(*c, scale * std::abs(c->localScale().y));
        // Zero means "no text" and must not win as the smallest.
        if (child > 0 && (smallest == 0 || child < smallest)) smallest = child;
    }
    return smallest;
}

}  // namespace

// How much a panel grows so that its smallest text shows at least its floor of CSS pixels high.
float SceneDraw::readableScale(const SceneObject& o, Vec3 anchor, float scale) const {
    if (!camera_ || camera_->orthographic || !screen_) return 1;
    float font = smallestText(o, scale);
    float depth = dot(anchor - camera_->object().position(), camera_->object().rotation().forward());
    if (font <= 0 || depth <= 0) return 1;
    float pixels = font * screen_->height / (2 * depth * std::tan(camera_->verticalFov() * kDegToRad * 0.5f));
    const Widget* w = o.get<Widget>();
    const float floor = w && w->readableText > 0 ? w->readableText : kMinPanelText;
    float wanted = textFloor(*screen_, floor) * std::max(screen_->dpiScale, 1e-3f);
    return pixels < wanted ? wanted / pixels : 1;
}

// Every part keeps the anchor of the whole panel and differs only by its offset in the camera
// plane. All parts so have the same depth, and the renderer's stable sort draws children over
// their parents.
void SceneDraw::addPanel(const SceneObject& o, Vec3 anchor, Vec2 offset, Vec2 scale, DrawList& list) {
    Parts p = partsOf(o);
    // A child without a widget ends its branch: nothing below it is drawn.
    if (!p.widget) return;
    Vec2 size = mul2(p.widget->sizeDelta, scale);
    // A mirrored scale makes the size negative, so the tests use its magnitude. A part too thin to
    // show is skipped, but its children are still visited.
    bool hasSize = std::abs(size.x) > 1e-4f && std::abs(size.y) > 1e-4f;
    if (hasSize && (shown(p.image) || shown(p.text))) {
        Billboard b{.position = anchor, .offset = offset, .size = {std::abs(size.x), std::abs(size.y)}};
        Graphic& g = b.graphic;
        if (shown(p.image)) {
            g.color = p.image->color;
            g.sprite = sprite(p.image->sprite);
            // This sprite is replaced by a drawn rounded rectangle, so its corners stay round at
            // any proportion. A part of 4 by 1 gets a radius of 0.2, from the shorter side.
            if (p.image->sprite == "rounded_panel") {
                g.sprite = SpriteId::None;
                g.cornerRadius = kRoundedPanelRadius * std::min(b.size.x, b.size.y);
            }
            g.fill = {fillOf(p.image->fillMethod), p.image->fillAmount};
        }
        if (shown(p.text)) {
            g.label = {.text = p.text->text,
                       .size = p.text->fontSize * std::abs(scale.y),
                       .color = p.text->color,
                       .hAlign = hAlignOf(p.text->horizontal),
                       .vAlign = vAlignOf(p.text->vertical)};
        }
        // One outline component goes to the image when there is one, otherwise to the text.
        if (shown(p.outline)) {
            Outline ol{.enabled = true, .color = p.outline->color, .width = p.outline->width * std::abs(scale.y)};
            (shown(p.image) ? g.outline : g.label.outline) = ol;
        }
        list.billboards.push_back(std::move(b));
    }
    for (const SceneObject* c : o.children()) {
        if (!c->activeSelf() || c->destroyed()) continue;
        Vec3 lp = c->localPosition(), ls = c->localScale();
        // The local position counts in the parent's scale: with offset (1, 0) and scale (2, 2), a
        // child at (3, 1) moves to (7, 2). Local depth and rotation are ignored.
        addPanel(*c, anchor, offset + mul2(scale, {lp.x, lp.y}), mul2(scale, {ls.x, ls.y}), list);
    }
}

void SceneDraw::visitScreen(const SceneObject& o, std::vector<UiItem>& ui) {
    if (!o.activeSelf() || o.destroyed()) return;
    Parts p = partsOf(o);
    bool image = shown(p.image) && p.image->color.a > 0;
    bool text = shown(p.text) && !p.text->text.empty() && p.text->color.a > 0;
    if (p.widget && (image || text)) {
        Rect r = p.widget->rect();
        float unit = p.widget->pixelScale();
        UiItem item{.rect = {r.x, r.y, r.width, r.height}};
        Graphic& g = item.graphic;
        if (image) {
            g.color = p.image->color;
            if (p.button && !p.button->interactable) {
                const Color& t = kDisabledTint;
                g.color = {g.color.r * t.r, g.color.g * t.g, g.color.b * t.b, g.color.a * t.a};
            }
            g.sprite = sprite(p.image->sprite);
            if (p.image->sprite == "rounded_panel") {
                g.sprite = SpriteId::None;
                g.cornerRadius = kRoundedPanelRadius * std::min(r.width, r.height);
            } else if (p.image->preserveAspect && g.sprite != SpriteId::None) {
                float side = std::min(r.width, r.height);
                item.rect = {r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side};
            }
            g.fill = {fillOf(p.image->fillMethod), p.image->fillAmount};
        }
        if (text) {
            g.label = {.text = p.text->text,
                       .size = p.text->fontSize * unit,
                       .color = p.text->color,
                       .hAlign = hAlignOf(p.text->horizontal),
                       .vAlign = vAlignOf(p.text->vertical)};
        }
        if (shown(p.outline)) {
            Outline ol{.enabled = true, .color = p.outline->color, .width = p.outline->width * unit};
            (image ? g.outline : g.label.outline) = ol;
        }
        // Panels and buttons keep markers off; a backdrop over the whole screen does not. Panels in
        // the town keep off those and off lines of text, not off a pointing hand.
        if (r.width * r.height < 0.4f * screen_->width * screen_->height) {
            keepOut_.push_back(r);
            if (text || p.widget->raycastTarget) panelKeepOut_.push_back(r);
        }
        ui.push_back(std::move(item));
    }
    if (p.joystick && p.joystick->visible()) {
        float radius = p.joystick->radius;
        Vec2 c = p.joystick->centre(), k = p.joystick->knobPosition();
        // Light touch: the same press may be drawing a path, and the town must stay visible under it.
        ui.push_back({{c.x - radius, c.y - radius, radius * 2, radius * 2},
                      {.color = {1, 1, 1, 0.22f}, .sprite = SpriteId::Ring}});
        float knob = radius * 0.3f;
        ui.push_back(
            {{k.x - knob, k.y - knob, knob * 2, knob * 2}, {.color = {1, 1, 1, 0.3f}, .sprite = SpriteId::Circle}});
    }
    for (const SceneObject* c : o.children()) visitScreen(*c, ui);
}

float SceneDraw::pixelsPerUnitAt(float depth) const {
    return screen_->height / (2 * depth * std::tan(camera_->verticalFov() * kDegToRad * 0.5f));
}

// Where a panel just added shows on the screen, if it keeps clear of the HUD and shows at all.
void SceneDraw::noteClearPanel(size_t first, const DrawList& list) {
    if (!camera_ || camera_->orthographic) return;
    const Billboard& root = list.billboards[first];
    const Vec3 at = camera_->worldToScreenPoint(root.position);
    if (at.z <= 0) return;
    const float perUnit = pixelsPerUnitAt(at.z);
    const Vec2 centre{at.x + root.offset.x * perUnit, at.y + root.offset.y * perUnit};
    const Vec2 size = root.size * perUnit;
    const Rect rect{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    if (rect.overlaps({0, 0, screen_->width, screen_->height}))
        clearPanels_.push_back({first, list.billboards.size(), rect, perUnit});
}

// Where the meshes just added (from `first` on) show: a square `reach` world units around `centre`.
void SceneDraw::noteClearMeshes(size_t first, Vec3 centre, float reach, const DrawList& list) {
    if (list.meshes.size() == first || camera_->orthographic) return;
    const Vec3 at = camera_->worldToScreenPoint(centre);
    if (at.z <= 0) return;
    const float half = reach * pixelsPerUnitAt(at.z);
    const Rect rect{at.x - half, at.y - half, 2 * half, 2 * half};
    if (rect.overlaps({0, 0, screen_->width, screen_->height}))
        clearMeshes_.push_back({first, list.meshes.size(), rect, centre});
}

void SceneDraw::slidePanelsClear(DrawList& list) {
    for (const ClearPanel& p : clearPanels_) {
        const Vec2 move = clearingMove(p.rect, panelKeepOut_, {screen_->width, screen_->height});
        if (move.x == 0 && move.y == 0) continue;
        for (size_t i = p.first; i < p.end; ++i)
            list.billboards[i].offset = list.billboards[i].offset + move * (1 / p.pixelsPerUnit);
    }
}

// Over the ground at the meshes' own height, to where their middle then shows: an effect on the
// road stays on the road, in front of what it was drawn over.
void SceneDraw::slideMeshesClear(DrawList& list) {
    for (const ClearMeshes& m : clearMeshes_) {
        const Vec2 move = clearingMove(m.rect, panelKeepOut_, {screen_->width, screen_->height});
        if (move.x == 0 && move.y == 0) continue;
        const Vec2 middle{m.rect.x + m.rect.width / 2 + move.x, m.rect.y + m.rect.height / 2 + move.y};
        const Ray ray = camera_->screenPointToRay(middle);
        if (std::abs(ray.direction.y) < 1e-4f) continue;
        const float along = (m.centre.y - ray.origin.y) / ray.direction.y;
        if (along <= 0) continue;
        const Vec3 by = ray.point(along) - m.centre;
        for (size_t i = m.first; i < m.end; ++i) list.meshes[i].position = list.meshes[i].position + by;
    }
}

void SceneDraw::addMarkers(DrawList& list, float uiScale) {
    float size = kMarkerSize * uiScale;
    // The margin leaves room for half the marker and a gap beyond it: a size of 120 gives 90
    // pixels. The floor of 8 holds on very small scales.
    float margin = std::max(size * 0.75f, 8.0f);
    // Each marker's own place on the edge, inset to fit its size on this screen.
    for (EdgeMarker& e : edgeMarkers_) {
        Vec2 centre{screen_->width * 0.5f, screen_->height * 0.5f};
        Vec2 d{std::cos(e.angle), std::sin(e.angle)};
        // A point a million pixels out along the marker's angle lies beyond the edge of any real
        // screen, so the placement pulls it back to the border at this margin. Only the angle from
        // the world walk is used, and its position is overwritten.
        MarkerPlacement m =
            markerPlacement({centre.x + d.x * 1e6f, centre.y + d.y * 1e6f, 1}, screen_->width, screen_->height, margin);
        e.position = m.position;
    }
    // The keep-out areas must be complete by now, which is why fill visits the canvases first.
    placedMarkers_ = layOutMarkers(edgeMarkers_, keepOut_, {screen_->width, screen_->height, margin, size});
    for (const PlacedMarker& p : placedMarkers_) {
        // A merged group takes its colour and shape from its lead marker.
        const Marker& m = markers_[static_cast<size_t>(p.lead)];
        // A crowd of several kinds shows a plain passenger with the count.
        SpriteId icon = p.key < 0 ? SpriteId::Passenger : m.icon;
        addOffscreenMarker(list.ui, p.position, p.angle,
                           {.icon = icon, .size = size, .color = m.color, .diamond = m.diamond, .count = p.count});
    }
}

}  // namespace ft::render

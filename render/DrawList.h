#pragma once
// One frame for the renderer as plain data: an adapter fills it from the scene, the renderer draws it.
// World units, y up; an object's +z is its forward. Screen units are pixels of the framebuffer counted
// from the bottom-left corner, as the engine's input and UI count them.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "render/SpriteId.h"

namespace ft::render {

struct RenderCamera {
    Vec3 position{0, 30, -30};
    Quat rotation = Quat::euler(45, 0, 0);  // looks along its +z
    float fovYDegrees = 50;
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    float orthoSize = 20;  // half the visible height in world units, when orthographic
    int viewportWidth = 1280;
    int viewportHeight = 720;
};

struct DirectionalLight {
    Vec3 direction = Vec3{0.45f, -1.0f, 0.3f}.normalized();  // the way the light travels
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 0.45f;
    Color skyAmbient{0.86f, 0.90f, 1.0f, 1};      // ambient from above, blended towards
    Color groundAmbient{0.76f, 0.72f, 0.66f, 1};  // ambient from below by the normal's height
    float ambientIntensity = 0.72f;
    float shadowOpacity = 0.35f;  // darkness of the soft blob under each object, 0 turns them off
};

// Meshes are built in code. Unit primitives are centred on the origin; the models stand on y = 0.
enum class MeshKind : std::uint8_t {
    Box,       // 1 x 1 x 1
    Cylinder,  // diameter 1, height 1, along y
    Sphere,    // diameter 1
    Capsule,   // diameter 1, height 2, along y
    CarTaxi,   // about 1.9 wide, 1.8 high, 4.2 long; detail: roof sign
    CarVan,    // about 2.0 wide, 2.3 high, 4.8 long; detail: side stripe
    CarBus,    // about 2.5 wide, 3.0 high, 9.6 long; detail: roof and stripe
    Person,    // about 1.8 high; colour: shirt, detail: trousers
    Plane,     // 1 x 1 on y = 0, facing up
    Ring,      // flat ring on y = 0, outer radius 0.5, inner 0.4 (tap ripples)
    Coin,      // upright disc facing +z, diameter 1; detail: the face
    Road,      // 1 x 1 on y = 0, runs along z; colour: asphalt, detail: markings (drawn to world scale)
    Building,  // 1 x 1 footprint, height 1 from y = 0; detail: windows (drawn to world scale)
    Tree,      // about 1.4 wide, 2.4 high; colour: foliage
    Count
};

constexpr int kMeshKindCount = static_cast<int>(MeshKind::Count);

struct MeshInstance {
    MeshKind kind = MeshKind::Box;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    Color color = Color::white();  // alpha below 1 draws it see-through
    std::optional<Color> detail;   // second colour; each kind has its own default
    bool castShadow = true;        // flat kinds (Plane, Road, Ring) never cast one
};

// A ribbon lying on the ground through the points (a drawn path), with round ends.
struct Polyline {
    std::vector<Vec3> points;
    float width = 1;  // world units
    Color color = Color::white();
};

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

// Unlike an outline drawn inside, this one surrounds the shape by `width`.
struct Outline {
    bool enabled = false;
    Color color{0, 0, 0, 0.5f};
    float width = 2;  // pixels on screen, world units on billboards
};

struct Label {
    std::string text;  // UTF-8; '\n' starts a new line
    float size = 24;   // em size: pixels on screen, world units on billboards
    Color color = Color::white();
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    Outline outline;
};

enum class FillMethod : std::uint8_t {
    None,
    Horizontal,  // grows from the left, or from the right when reversed
    Vertical,    // grows from the bottom, or from the top when reversed
    Radial,      // grows clockwise from the top, or anticlockwise when reversed
};

struct Fill {
    FillMethod method = FillMethod::None;
    float amount = 1;  // 0..1
    bool reverse = false;
};

// What a screen item or a billboard shows inside its rectangle: an image (sprite, or a plain or rounded
// rectangle in `color`) and a label on top of it.
struct Graphic {
    Color color{1, 1, 1, 0};  // tint of the sprite, or the rectangle's colour; alpha 0 hides the image
    SpriteId sprite = SpriteId::None;
    float cornerRadius = 0;  // for the plain rectangle, in the item's units
    Fill fill;
    Outline outline;  // around the image
    Label label;
    float scale = 1;  // about the centre, for pulses
    float angle = 0;  // radians, anticlockwise on screen, about the centre
};

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size, pixels
};

struct UiItem {
    ScreenRect rect;
    Graphic graphic;
};

// A panel in the world that always faces the camera. Panels are drawn over the town, never hidden by
// it, so a passenger's wish stays readable behind a building.
struct Billboard {
    Vec3 position;
    Vec2 offset;      // along the camera's right and up, world units
    Vec2 size{1, 1};  // world units
    Graphic graphic;
};

struct DrawList {
    RenderCamera camera;
    DirectionalLight light;
    Color clearColor{0.60f, 0.82f, 0.95f, 1};
    std::vector<MeshInstance> meshes;
    std::vector<Polyline> polylines;
    std::vector<Billboard> billboards;  // farther ones are drawn first; equal distances keep list order
    std::vector<UiItem> ui;             // drawn in order, later items on top

    void clear();
};

// How an off-screen marker looks: a white disc, or a larger diamond in `color`, with an upright
// icon in it, an arrow in `color` beside it and, when it stands for several targets, a badge with
// their count.
struct MarkerLook {
    SpriteId icon = SpriteId::None;
    float size = 80;  // the disc's diameter in pixels
    Color color = Color::white();
    bool diamond = false;
    int count = 1;
};

// An off-screen marker at `center`, its arrow pointing along `angle` (radians, anticlockwise from +x).
void addOffscreenMarker(std::vector<UiItem>& ui, Vec2 center, float angle, const MarkerLook& look);

}  // namespace ft::render

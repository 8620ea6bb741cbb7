#include "content/Prefabs.h"

#include "content/Palette.h"
#include "content/CarMarks.h"
#include "content/FareCoins.h"
#include "content/PatienceBar.h"
#include "content/RefusalNotice.h"

#include <memory>

#include "content/Sounds.h"
#include "engine/math/Elementary.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/view/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/view/ClearOfHud.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/OffscreenMarker.h"
#include "engine/view/Polyline.h"
#include "game/core/MoneyView.h"
#include "game/effects/BurstFx.h"
#include "game/effects/FarePop.h"
#include "game/effects/Pulse.h"
#include "game/input/CameraLookAt.h"
#include "game/passengers/OPController.h"
#include "game/vehicles/AudioController.h"
#include "game/vehicles/CarLivery.h"
#include "game/vehicles/CarSounds.h"
#include "game/vehicles/CarPathDraw.h"
#include "game/vehicles/DetectionController.h"
#include "game/vehicles/carController.h"

namespace content {

using ft::Color;
using ft::Scene;
using ft::SceneObject;
using ft::Vec3;

namespace {

// The position is local to the parent, and leaving it out puts the child at the parent's origin.
// Children keep the order of these calls.
SceneObject& child(Scene& s, SceneObject& parent, const char* name, Vec3 at = {}) {
    SceneObject& o = s.create(name, &parent);
    o.setLocalPosition(at);
    return o;
}

// Each colour becomes one material slot, in the order given, so the length of the list fixes how
// many slots later code can recolour.
ft::MeshRenderer& mesh(SceneObject& o, const char* kind, Vec3 size, std::vector<Color> colors) {
    auto& m = o.add<ft::MeshRenderer>();
    m.mesh = kind;
    m.size = size;
    // Starts from an empty list, so that slot 0 is the first colour passed in and not something
    // the renderer came with.
    m.materials.clear();
    for (auto& c : colors) m.materials.push_back({c, ""});
    return m;
}

// A world-space panel: its Widget's size is in world units.
ft::Widget& worldPanel(SceneObject& o, float w, float h) {
    auto& widget = o.add<ft::Widget>();
    widget.sizeDelta = {w, h};
    // Panels hang over cars and people, so they must not catch the touches meant for what lies
    // under them.
    widget.raycastTarget = false;
    return widget;
}

// Callers put a Widget on the object first, since that holds the size the picture is drawn at.
ft::Image& image(SceneObject& o, const char* sprite, Color c) {
    auto& img = o.add<ft::Image>();
    img.sprite = sprite;
    img.color = c;
    return img;
}

struct CarBody {
    const char* mesh;
    float scale;     // of the renderer's unit model, as the collider fits it
    ft::Vec2 drawn;  // the model's length and width at that scale, world units
    Vec3 collider;   // full size of the body's box
    // How much larger the body is drawn than the box that collides, across, up and along: a car
    // must read on a phone from the start view's height, while the rules' distances (paths,
    // triggers, crashes) keep their world units. The bus, long already, grows less along than
    // across, so that it is no narrower than the others.
    Vec3 look;
    Color paint;

    Vec3 drawnScale() const { return look * scale; }
    ft::Vec2 drawnSize() const { return {drawn.x * look.z, drawn.y * look.x}; }
};

// By car number, in the order of CarClass.
const CarBody kBodies[game::kCarClassCount] = {
    {"car_taxi", 2.0f, {8.6f, 3.8f}, {3.8f, 3.6f, 8.4f}, {2.05f, 2.05f, 2.05f}, classColor(game::CarClass::Taxi)},
    {"car_van", 2.0f, {9.8f, 4.0f}, {4.0f, 4.6f, 9.6f}, {1.85f, 1.85f, 1.85f}, classColor(game::CarClass::Van)},
    {"car_bus", 1.5f, {14.6f, 3.8f}, {3.8f, 4.5f, 14.4f}, {2.0f, 1.6f, 1.4f}, classColor(game::CarClass::Bus)},
};

SceneObject& buildCar(Scene& s, int serial, const ft::Prefab& wayPoint, const CarTuning& tuning) {
    SceneObject& root = s.create("Car " + std::to_string(serial));
    root.setLayer(6);
    root.tag = "car";
    root.add<ft::RigidBody>();
    // A press area a little larger than the bodies, so a fingertip finds the car.
    auto& pressArea = root.add<ft::BoxCollider>(Vec3{7, 6, 15});
    pressArea.setTrigger(true);
    pressArea.setCenter({0, 3, 0});
    auto& agent = root.add<ft::NavAgent>();
    agent.radius = 5;
    agent.acceleration = 45;
    agent.angularSpeed = 240;
    auto& line = root.add<ft::Polyline>();
    line.width = 2.2f;
    line.color = Color{1, 1, 1, 0.9f};
    root.add<game::CarLivery>().pathColors.assign(std::begin(kClassColors), std::end(kClassColors));
    root.add<ft::SplineFollower>().setEnabled(false);
    root.add<ft::AudioSource>();
    root.add<game::AudioController>();
    auto& sounds = root.add<game::CarSounds>();
    sounds.engineClips.assign(std::begin(clips::kEngine), std::end(clips::kEngine));
    sounds.warningClip = clips::kWarning;
    sounds.crashClip = clips::kCrash;
    auto& path = root.add<game::CarPathDraw>();
    path.wayPoint = wayPoint;
    auto& cc = root.add<game::carController>();
    cc.maxDistance = tuning.maxDistance;
    cc.startMoney = tuning.startMoney;

    // Child 0 is the car in play: hidden while wrecked, and with it the bodies' colliders. The
    // bodies carry the car's own name and layer, so the car's pick-up trigger knows them as its own.
    SceneObject& inPlay = child(s, root, "Body");
    for (const CarBody& b : kBodies) {
        SceneObject& variant = child(s, inPlay, root.name.c_str());
        variant.setLayer(6);
        mesh(variant, b.mesh, b.drawnScale(), {b.paint});
        auto& box = variant.add<ft::BoxCollider>(b.collider);
        box.setCenter({0, b.collider.y / 2, 0});
        cc.bus.emplace_back(variant);
    }

    // The marks on the ground that find the car for the eye (CarMarks sizes them per class).
    auto& marks = root.add<CarMarks>();
    for (int i = 0; i < 3; ++i) {
        marks.bodySizes[i] = kBodies[i].drawnSize();
        marks.classColors[i] = kBodies[i].paint;
    }
    SceneObject& ring = child(s, inPlay, "FreeRing", {0, 0.08f, 0});
    mesh(ring, "ring", Vec3::one(), {Color::white()});
    mesh(child(s, ring, "Glow"), "cylinder", {0.84f, 0.02f, 0.84f}, {Color::white()});
    marks.freeRing = ring;
    SceneObject& outline = child(s, inPlay, "Outline", {0, 0.06f, 0});
    mesh(outline, "box", Vec3::one(), {Color::white()});
    marks.outline = outline;
    SceneObject& dot = child(s, inPlay, "Dot", {0, 0.1f, 0});
    mesh(dot, "cylinder", Vec3::one(), {Color::white()});
    marks.dot = dot;

    // Why a passenger was turned away, over the car while it stands after the refusal: the class
    // wanted, large in a red ring, and what the car needs.
    SceneObject& refusal = child(s, root, "RefusalPanel", {0, 15, 0});
    worldPanel(refusal, 13.0f, 4.6f).keepsClearOfHud = true;
    image(refusal, "rounded_panel", Color{1, 1, 1, 0.95f});
    refusal.add<game::CameraLookAt>();
    auto& notice = root.add<RefusalNotice>();
    SceneObject& noRing = child(s, refusal, "NoRing", {-4.0f, 0, 0});
    worldPanel(noRing, 4.2f, 4.2f);
    image(noRing, "ring", kWarningColor);
    SceneObject& wantedIcon = child(s, refusal, "WantedIcon", {-4.0f, 0, 0});
    worldPanel(wantedIcon, 3.4f, 3.4f);
    notice.icon = image(wantedIcon, "van", Color::white());
    SceneObject& reason = child(s, refusal, "Reason", {2.1f, 0, 0});
    worldPanel(reason, 7.8f, 2.4f);
    auto& reasonText = reason.add<ft::Text>();
    reasonText.color = Color::rgb(200, 30, 40);
    reasonText.fontSize = 1.0f;
    notice.reason = reasonText;
    notice.panel = refusal;
    refusal.setActive(false);

    SceneObject& info = child(s, root, "InfoPanel", {0, 15, 0});
    // Read over the town, so never under the HUD.
    worldPanel(info, 7.6f, 1.6f).keepsClearOfHud = true;
    // In the beacon's colour: the panel names the place the beacon stands at.
    image(info, "rounded_panel", kBeaconColor);
    info.add<game::CameraLookAt>();
    SceneObject& icon = child(s, info, "LocationIcon", {-3.0f, 0, 0});
    worldPanel(icon, 1.3f, 1.3f);
    cc.locationIcon = &image(icon, "pin", Color::white());
    SceneObject& label = child(s, info, "LocationName", {0.65f, 0, 0});
    worldPanel(label, 6.0f, 1.4f);
    auto& text = label.add<ft::Text>();
    text.color = Color::white();
    text.fontSize = 0.6f;
    cc.locationName = &text;
    cc.infoPanel = info;

    // The warning that another car is close: red, with a "!" and a beat, so it reads as danger
    // and not as the white ripple of a tap. Under the car in play, so a wreck never shows it.
    SceneObject& select = child(s, inPlay, "SelectIcon", {0, 9, 0});
    worldPanel(select, 8, 8);
    image(select, "ring", kWarningColor);
    auto& beat = select.add<game::Pulse>();
    beat.period = 0.5f;
    beat.amount = {0.25f, 0.25f, 0};
    SceneObject& mark = child(s, select, "Mark");
    worldPanel(mark, 6, 6);
    auto& bang = mark.add<ft::Text>();
    bang.text = "!";
    bang.fontSize = 5;
    bang.color = kWarningColor;
    cc.selectIcon = select;

    SceneObject& trigger = child(s, root, "PickupTrigger", {0, 2, 0});
    trigger.setLayer(ft::kIgnoreRaycastLayer);
    trigger.add<ft::SphereCollider>(16.0f).setTrigger(true);
    trigger.add<game::DetectionController>();
    return root;
}

// The crowd's wardrobe.
// The figure is drawn larger than life, so that people read from the camera's height.
constexpr float kFigure = 1.5f;

const Color kSkins[] = {Color::rgb(255, 219, 172), Color::rgb(241, 194, 125), Color::rgb(224, 172, 105),
                        Color::rgb(198, 134, 66), Color::rgb(141, 85, 36)};

SceneObject& buildPassenger(Scene& s, int serial) {
    SceneObject& root = s.create("Passenger " + std::to_string(serial));
    root.setLayer(10);
    root.add<ft::RigidBody>();
    root.add<ft::CapsuleCollider>(1.2f, 4.6f).setCenter({0, 2.3f, 0});
    auto& follower = root.add<ft::SplineFollower>();
    root.add<ft::Animator>();
    root.add<ft::OffscreenMarker>().icon = "passenger";
    auto& op = root.add<game::OPController>();
    op.m_splineController = &follower;

    SceneObject& info = child(s, root, "InfoPanel", {0, 20, 0});
    worldPanel(info, 13.6f, 7.2f).keepsClearOfHud = true;  // the wish and the fare, never under the HUD
    image(info, "rounded_panel", Color{1, 1, 1, 0.95f});
    info.add<game::CameraLookAt>();
    SceneObject& icon = child(s, info, "CarIcon", {-3.8f, 0.5f, 0});
    worldPanel(icon, 4.8f, 4.8f);
    op.car_icone = &image(icon, "taxi", Color::white());  // the icon carries its class colour
    SceneObject& price = child(s, info, "Price", {2.4f, 0.5f, 0});
    worldPanel(price, 7.6f, 4.4f);
    auto& text = price.add<ft::Text>();
    text.color = Color::rgb(42, 157, 143);
    text.fontSize = 2.6f;
    op.priceTxt = &text;
    op.infoPanel = info;
    // Patience: a bar along the panel's foot that drains with the give-up timer.
    SceneObject& track = child(s, info, "PatienceTrack", {0, -2.7f, 0});
    worldPanel(track, 11.4f, 0.9f);
    image(track, "rounded_panel", Color{0.15f, 0.27f, 0.33f, 0.25f});
    SceneObject& bar = child(s, info, "Patience", {0, -2.7f, 0});
    worldPanel(bar, 11.4f, 0.9f);
    auto& fill = image(bar, "", Color::white());
    fill.fillMethod = ft::Image::FillMethod::Horizontal;
    root.add<PatienceBar>().fill = fill;

    SceneObject& location = child(s, root, "Location", {0, 0.1f, 0});
    SceneObject& ringAt = child(s, location, "Ring");
    mesh(ringAt, "ring", {0.4f, 1, 0.4f}, {Color::rgb(255, 209, 102)});
    op.location = location;

    // The little person, built from parts; dressing switches one of each on.
    SceneObject& body = child(s, root, "Skin");
    auto& skin = mesh(body, "sphere", Vec3::uniform(1.3f * kFigure), {kSkins[0], kSkins[0]});
    body.setLocalPosition(Vec3{0, 4.05f, 0} * kFigure);
    op.m_BodyMesh = &skin;
    for (const Color& c : kSkins) op.bodyMats.push_back({c, "skin"});

    auto piece = [&](std::vector<ft::Ref<SceneObject>>& list, const char* name, const char* kind, Vec3 at, Vec3 size,
                     std::vector<Color> colors) {
        SceneObject& o = child(s, root, name, at * kFigure);
        mesh(o, kind, size * kFigure, std::move(colors));
        o.setActive(false);
        list.emplace_back(o);
    };
    const Color white = Color::white();
    piece(op.d_Tops, "Tee", "box", {0, 2.85f, 0}, {1.6f, 1.5f, 0.95f}, {white});
    piece(op.d_Tops, "Jacket", "box", {0, 2.85f, 0}, {1.75f, 1.6f, 1.05f}, {white, white});
    piece(op.d_Tops, "Hoodie", "box", {0, 2.85f, 0}, {1.7f, 1.55f, 1.0f}, {white, white, white});
    piece(op.d_Pants, "Trousers", "box", {0, 1.1f, 0}, {1.4f, 2.0f, 0.9f}, {Color::rgb(52, 73, 94)});
    piece(op.d_Pants, "Skirt", "cylinder", {0, 1.5f, 0}, {1.6f, 1.2f, 1.6f}, {Color::rgb(106, 76, 147)});
    piece(op.d_Pants, "Shorts", "box", {0, 1.55f, 0}, {1.45f, 1.0f, 0.95f}, {Color::rgb(193, 154, 107)});
    piece(op.d_Glasses, "Round Glasses", "box", {0, 4.15f, 0.6f}, {1.0f, 0.22f, 0.1f}, {Color::rgb(30, 30, 30)});
    piece(op.d_Glasses, "Sunglasses", "box", {0, 4.15f, 0.6f}, {1.1f, 0.3f, 0.1f}, {Color::rgb(20, 20, 40)});
    piece(op.d_Shoese, "Trainers", "box", {0, 0.15f, 0.1f}, {1.3f, 0.3f, 1.1f}, {Color::rgb(245, 245, 245)});
    piece(op.d_Shoese, "Boots", "box", {0, 0.2f, 0.05f}, {1.35f, 0.4f, 1.0f}, {Color::rgb(93, 64, 55)});
    piece(op.d_Hats, "Cap", "cylinder", {0, 4.75f, 0}, {1.4f, 0.45f, 1.4f}, {white});
    op.d_Hats.emplace_back();  // drawing this one means no hat
    piece(op.d_Hats, "Top Hat", "cylinder", {0, 5.0f, 0}, {1.1f, 1.1f, 1.1f}, {white});
    piece(op.d_Hairs, "Long Hair", "sphere", {0, 4.3f, -0.15f}, {1.45f, 1.25f, 1.45f}, {white});
    piece(op.d_Hairs, "Short Hair", "sphere", {0, 4.2f, -0.1f}, {1.38f, 1.0f, 1.38f}, {white});
    return root;
}

// Effects turned by the game at spawn get a pre-turned child, so they end up lying flat.
SceneObject& flatRing(Scene& s, const char* name, float turnDegrees, Color c, float size) {
    SceneObject& root = s.create(name);
    SceneObject& ring = child(s, root, "Ring");
    // The turn sits on the child, so a rotation given to the root at spawn combines with it and
    // does not replace it: -90 on the root and 90 here cancel out.
    ring.setLocalRotation(ft::Quat::axisAngle({1, 0, 0}, turnDegrees * ft::kDegToRad));
    mesh(ring, "ring", {size, 1, size}, {c});
    return root;
}

// Has no component that moves or ends it, so the code that spawns it must see to both.
SceneObject& emoji(Scene& s, const char* name, const char* sprite) {
    SceneObject& root = s.create(name);
    worldPanel(root, 1, 1);
    image(root, sprite, Color::white());
    return root;
}

// A burst: a core and a ring of puffs that fly apart and fade within `life` seconds. A crash's
// keeps clear of the HUD: a wreck hidden under the money teaches the player nothing.
SceneObject& burst(Scene& s, const char* name, Color core, Color edge, int puffs, float life, bool keepsClear) {
    constexpr float kPuffOut = 0.45f, kPuffSize = 0.45f;
    SceneObject& root = s.create(name);
    mesh(child(s, root, "Core", {0, 0.3f, 0}), "sphere", Vec3::uniform(0.7f), {core});
    for (int i = 0; i < puffs; ++i) {
        float a = static_cast<float>(i) * 2 * ft::kPi / static_cast<float>(puffs);
        mesh(child(s, root, "Puff",
                   {kPuffOut * ft::cos(a), 0.25f + 0.1f * static_cast<float>(i % 2), kPuffOut * ft::sin(a)}),
             "sphere", Vec3::uniform(kPuffSize), {edge});
    }
    auto& fx = root.add<game::BurstFx>();
    fx.life = life;
    // Its reach when it has flown apart: the puffs out by `spread`, grown by `growth`.
    if (keepsClear) root.add<ft::ClearOfHud>().reach = kPuffOut * fx.spread + kPuffSize * fx.growth * 0.5f;
    return root;
}

// White in a dark outline: it reads on the grey road, the grass and the blocks alike.
SceneObject& farePop(Scene& s) {
    SceneObject& root = s.create("FarePop");
    worldPanel(root, 22, 8).readableText = 20;
    auto& text = root.add<ft::Text>();
    text.fontSize = 7.5f;
    text.color = Color::white();
    auto& outline = root.add<ft::Outline>();
    outline.color = Color{0.08f, 0.14f, 0.18f, 0.95f};
    outline.width = 0.9f;
    root.add<game::FarePop>();
    root.add<FareCoins>();
    return root;
}

}  // namespace

// Returns a new vector on each call, so a caller may change its copy freely.
std::vector<Color> hairColors() {
    return {Color::rgb(44, 34, 43),    Color::rgb(113, 99, 90),  Color::rgb(183, 166, 158), Color::rgb(214, 196, 194),
            Color::rgb(202, 191, 177), Color::rgb(165, 107, 70), Color::rgb(145, 85, 61),   Color::rgb(83, 61, 53)};
}

std::vector<Color> clothesColors() {
    return {Color::rgb(230, 57, 70),  Color::rgb(69, 123, 157), Color::rgb(42, 157, 143), Color::rgb(233, 196, 106),
            Color::rgb(244, 162, 97), Color::rgb(131, 56, 236), Color::rgb(255, 0, 110),  Color::rgb(58, 134, 255),
            Color::rgb(251, 86, 7),   Color::rgb(6, 214, 160)};
}

SceneObject& purchaseBurst(Scene& s) {
    return burst(s, "Welcome", Color::rgb(255, 240, 170), Color::rgb(255, 209, 102), 8, 0.9f, false);
}

// These must match the names the builders pass to the scene, not the prefab names: the landing
// prefab is "magicBuffs", but its object is "Landing". The list is built on the first call and
// lives until the program ends, so the reference stays valid.
const std::vector<std::string>& effectNames() {
    static const std::vector<std::string> names{"Landing", "Ripple", "Hit", "Smoke", "Happy", "Star", "Sad"};
    return names;
}

Prefabs makePrefabs(const CarTuning& tuning) {
    Prefabs p;
    p.wayPoint = {"WayPoint", [](Scene& s) -> SceneObject& {
                      SceneObject& o = s.create("WayPoint");
                      mesh(o, "cylinder", {2.2f, 0.15f, 2.2f}, {Color{1, 1, 1, 0.85f}});
                      return o;
                  }};
    // Spawned cars and passengers get a serial, so every one has its own name in the dump and scripts.
    auto carSerial = std::make_shared<int>(0);
    p.car = {"Cars", [carSerial, wayPoint = p.wayPoint, tuning](Scene& s) -> SceneObject& {
                 return buildCar(s, ++*carSerial, wayPoint, tuning);
             }};
    auto passengerSerial = std::make_shared<int>(0);
    p.passenger = {"femaleOPC",
                   [passengerSerial](Scene& s) -> SceneObject& { return buildPassenger(s, ++*passengerSerial); }};
    p.coin = {"Coin", [](Scene& s) -> SceneObject& {
                  SceneObject& o = s.create(kCoinName);
                  mesh(o, "coin", Vec3::uniform(2.5f), {Color::rgb(255, 200, 40)});
                  o.add<game::MoneyView>();
                  return o;
              }};
    p.landing = {"magicBuffs", [](Scene& s) -> SceneObject& {
                     return flatRing(s, "Landing", 90, Color{0.7f, 0.9f, 1, 0.8f}, 9);
                 }};
    p.ripple = {"rippleFX", [](Scene& s) -> SceneObject& {
                    return flatRing(s, "Ripple", -90, Color{1, 1, 1, 0.8f}, 8);
                }};
    p.hitFx = {"hitFx", [](Scene& s) -> SceneObject& {
                   return burst(s, "Hit", Color::rgb(255, 214, 10), Color::rgb(255, 120, 30), 6, 0.7f, true);
               }};
    p.smokeFx = {
        "smokeFx", [](Scene& s) -> SceneObject& {
            return burst(s, "Smoke", Color{0.45f, 0.45f, 0.48f, 0.8f}, Color{0.7f, 0.7f, 0.72f, 0.7f}, 8, 1.9f, true);
        }};
    p.farePop = {"farePop", [](Scene& s) -> SceneObject& { return farePop(s); }};
    p.purchaseBurst = {"purchaseBurst", [](Scene& s) -> SceneObject& { return purchaseBurst(s); }};
    p.happyEmojis = {{"Happy", [](Scene& s) -> SceneObject& { return emoji(s, "Happy", "face_happy"); }},
                     {"Star", [](Scene& s) -> SceneObject& { return emoji(s, "Star", "star"); }}};
    p.sadEmojis = {{"Sad", [](Scene& s) -> SceneObject& { return emoji(s, "Sad", "face_sad"); }}};
    return p;
}

}  // namespace content

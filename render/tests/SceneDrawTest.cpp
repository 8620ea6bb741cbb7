// Reading a small scene into the draw list: what is shown and where, without a GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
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
#include "render/RoadJoints.h"
#include "render/SceneDraw.h"

namespace ft::render {
namespace {

// Compares by component with a small tolerance, as rotations and scales leave rounding errors. A
// failure is reported at these lines rather than at the caller, so use SCOPED_TRACE where several
// calls could be confused.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// A camera 50 above the origin looking straight down, on an 800 x 600 screen.
class SceneDrawTest : public ::testing::Test {
protected:
    // The up vector is given as +z because the view runs along -y, where a y-up vector would be
    // parallel to it. So +z is the top of the picture and +x its right, which the pixel sums in
    // the tests below rely on.
    SceneDrawTest() {
        Screen& s = services.get<Screen>();
        s.width = 800;
        s.height = 600;
        SceneObject& cam = scene.create("MainCamera");
        cam.tag = "MainCamera";
        cam.setPosition({0, 50, 0});
        cam.setRotation(Quat::lookRotation({0, -1, 0}, {0, 0, 1}));
        cam.add<Camera>().fieldOfView = 60;
    }
    // Each call fills a fresh list, but the SceneDraw is kept for the whole test. A second read
    // therefore also shows whether anything from the frame before leaks into the next.
    DrawList read() {
        DrawList list;
        draw.fill(scene, services.get<Screen>(), list);
        return list;
    }
    // The first colour is expected back as the instance's colour and the second as its detail. The
    // default materials are cleared first so that the indices match the list passed in.
    MeshRenderer& mesh(SceneObject& o, const char* kind, Vec3 size, std::vector<Color> colors) {
        auto& m = o.add<MeshRenderer>();
        m.mesh = kind;
        m.size = size;
        m.materials.clear();
        for (Color c : colors) m.materials.push_back({c, ""});
        return m;
    }

    // Keep the services above the scene: the scene is built from them, and members are destroyed
    // in reverse order, so they outlive it.
    Services services;
    Scene scene{services};
    SceneDraw draw;
};

// One good mesh sits beside three that must be left out, each for a different reason: an inactive
// object, a disabled renderer and a mesh name without a model.
TEST_F(SceneDrawTest, MeshesTakeTheWorldPlacementAndOnlyShownOnesAreRead) {
    SceneObject& car = scene.create("Car");
    car.setPosition({10, 0, 5});
    car.setRotation(Quat::euler(0, 90, 0));
    car.setLocalScale(Vec3::uniform(2));
    SceneObject& body = scene.create("Body", &car);
    body.setLocalPosition({0, 0.25f, 0});
    mesh(body, "car_taxi", {1.5f, 1.5f, 1.5f}, {Color::rgb(255, 196, 37), Color::rgb(10, 20, 30)});
    mesh(scene.create("Hidden", &car), "box", Vec3::one(), {Color::white()}).object().setActive(false);
    mesh(scene.create("Off", &car), "box", Vec3::one(), {Color::white()}).setEnabled(false);
    mesh(scene.create("Unknown", &car), "teapot", Vec3::one(), {Color::white()});

    DrawList list = read();
    ASSERT_EQ(list.meshes.size(), 1u);
    const MeshInstance& m = list.meshes[0];
    EXPECT_EQ(m.kind, MeshKind::CarTaxi);
    expectNear(m.position, {10, 0.5f, 5});  // the local lift doubled by the parent's scale
    // The size of 1.5 times the parent's scale of 2.
    expectNear(m.scale, {3, 3, 3});
    // A quarter turn about y takes the forward axis from +z to +x, and the child inherits it from
    // the car.
    expectNear(m.rotation.forward(), {1, 0, 0});
    EXPECT_EQ(m.color, Color::rgb(255, 196, 37));
    ASSERT_TRUE(m.detail.has_value());
    EXPECT_EQ(*m.detail, Color::rgb(10, 20, 30));
    EXPECT_TRUE(m.castShadow);
}

// Position and rotation come from the camera's object, the angle from its Camera component and the
// viewport from Screen.
TEST_F(SceneDrawTest, TheMainCameraAndTheScreenSetTheView) {
    DrawList list = read();
    expectNear(list.camera.position, {0, 50, 0});
    expectNear(list.camera.rotation.forward(), {0, -1, 0});
    EXPECT_FLOAT_EQ(list.camera.fovYDegrees, 60);
    EXPECT_EQ(list.camera.viewportWidth, 800);
    EXPECT_EQ(list.camera.viewportHeight, 600);
}

TEST_F(SceneDrawTest, ShadowsComeOnlyFromWhatStandsOnTheGround) {
    struct Case {
        const char* kind;
        float y;
        Vec3 size;
        bool shadow;
    };
    // For a centred box the base is y minus half the height: 1.5 - 1.5 = 0 stands on the ground,
    // while 4 - 0.5 = 3.5 floats.
    const Case cases[] = {
        {"box", 1.5f, {1, 3, 1}, true},   // centred: stands on y = 0
        {"box", 4.0f, {1, 1, 1}, false},  // a hat in the air
        {"building", 0.25f, {20, 9, 20}, true},
        {"cylinder", 0.1f, {2, 0.15f, 2}, false},  // a thin disc on the road
    };
    for (const Case& c : cases) {
        SceneObject& o = scene.create(c.kind);
        o.setPosition({0, c.y, 0});
        mesh(o, c.kind, c.size, {Color::white()});
        DrawList list = read();
        ASSERT_EQ(list.meshes.size(), 1u);
        EXPECT_EQ(list.meshes[0].castShadow, c.shadow) << c.kind << " at " << c.y;
        // Removed at once, because the next round expects to find a single mesh in the scene.
        scene.destroyNow(o);
    }
}

TEST_F(SceneDrawTest, CrossingRoadsArePavedPlainWhereTheyMeet) {
    // A road along x over one along z, both 10 wide and 100 long, meeting at the origin.
    mesh(scene.create("Road X"), "road", {100, 1, 10}, {Color::rgb(72, 76, 84)});
    // This road already has its length along z. The one above has it along x, so its pieces must
    // come back turned, with the length in scale.z, for the road markings to run the right way.
    mesh(scene.create("Road Z"), "road", {10, 1, 100}, {Color::rgb(72, 76, 84)});
    DrawList list = read();

    int roads = 0, squares = 0;
    float roadLength = 0;
    for (const MeshInstance& m : list.meshes) {
        if (m.kind == MeshKind::Road) {
            ++roads;
            // The sign is dropped because a piece may face either way along its road.
            roadLength += std::abs(m.scale.z);
            // Pieces of the road along x have their middles at x = 27.5 and -27.5, halfway between
            // 5 and 50; those of the other road stay at x = 0. That tells the two apart.
            expectNear({std::abs(m.rotation.forward().x), 0, std::abs(m.rotation.forward().z)},
                       std::abs(m.position.x) > 1 ? Vec3{1, 0, 0} : Vec3{0, 0, 1});  // markings run along the road
        } else if (m.kind == MeshKind::Plane) {
            // The shared 10 x 10 square is a Plane, which has no lane markings, so no lines cross
            // in the junction.
            ++squares;
            expectNear(m.position, {0, 0, 0});
            expectNear(m.scale, {10, 1, 10});
        }
    }
    EXPECT_EQ(roads, 4);  // each strip cut in two by the other
    EXPECT_EQ(squares, 1);
    // Each road loses the 10 units under the square, leaving two pieces of 45, so the four add up
    // to 180.
    EXPECT_NEAR(roadLength, 2 * 90, 1e-3f);
}

TEST(RoadJoints, LeavesALoneOrSlantedRoadAlone) {
    // A road along z crossed only by a slanted one, which joints leave to the renderer as it is:
    // nothing is cut, added or moved (the list may come back in another order).
    RoadJoints joints;
    const std::vector<MeshInstance> given{
        {.kind = MeshKind::Road, .position = {0, 0, 5}, .scale = {10, 1, 100}},
        {.kind = MeshKind::Road, .rotation = Quat::euler(0, 45, 0), .scale = {10, 1, 100}},
        {.kind = MeshKind::Box, .position = {3, 0, 0}},
    };
    // Works on a copy, since apply changes the vector in place and the original is needed for
    // comparison.
    std::vector<MeshInstance> meshes = given;
    joints.apply(meshes);
    ASSERT_EQ(meshes.size(), given.size());
    for (const MeshInstance& want : given) {
        // Exact equality is meant here: a road that is left alone should not pick up even a
        // rounding error.
        auto same = [&](const MeshInstance& m) {
            return m.kind == want.kind && m.position == want.position && m.rotation == want.rotation &&
                   m.scale == want.scale;
        };
        // A count of one catches both a lost instance and a duplicated one, whatever the order.
        EXPECT_EQ(std::count_if(meshes.begin(), meshes.end(), same), 1)
            << static_cast<int>(want.kind) << " at " << want.position.x << ", " << want.position.z;
    }
}

TEST_F(SceneDrawTest, WorldPanelsBecomeBillboardsComposedAtTheirChildrensOffsets) {
    SceneObject& panel = scene.create("Panel");
    panel.setPosition({3, 10, 4});
    panel.setLocalScale(Vec3::uniform(2));
    auto& w = panel.add<Widget>();
    // In world units before scaling; with the object's scale of 2 the billboard measures 8 x 3.
    w.sizeDelta = {4, 1.5f};
    auto& back = panel.add<Image>();
    back.sprite = "rounded_panel";
    back.color = Color::white();
    SceneObject& label = scene.create("Label", &panel);
    label.setLocalPosition({1, 0.25f, 0});
    label.add<Widget>().sizeDelta = {2, 1};
    auto& text = label.add<Text>();
    text.text = "$20";
    text.fontSize = 0.75f;  // large enough to need no growth on this screen
    // A panel scaled to nothing must give no billboard, so the count below stays at two.
    SceneObject& gone = scene.create("Shrunk");
    gone.setLocalScale({});
    gone.add<Widget>().sizeDelta = {4, 4};
    gone.add<Image>().sprite = "star";

    DrawList list = read();
    ASSERT_EQ(list.billboards.size(), 2u);
    const Billboard& b = list.billboards[0];
    expectNear(b.position, {3, 10, 4});
    EXPECT_NEAR(b.size.x, 8, 1e-4f);
    EXPECT_NEAR(b.size.y, 3, 1e-4f);
    EXPECT_EQ(b.graphic.sprite, SpriteId::None);  // a rounded rectangle of any aspect
    // The named sprite is replaced by a drawn shape whose radius, in world units, is here a fifth
    // of the panel's height of 3.
    EXPECT_NEAR(b.graphic.cornerRadius, 0.6f, 1e-4f);
    const Billboard& l = list.billboards[1];
    expectNear(l.position, {3, 10, 4});  // the same anchor, so both sort as one panel
    // The child's local offset of (1, 0.25) doubled by the panel's scale. It is kept apart from
    // the anchor, which is what lets both share one position.
    EXPECT_NEAR(l.offset.x, 2, 1e-4f);
    EXPECT_NEAR(l.offset.y, 0.5f, 1e-4f);
    EXPECT_EQ(l.graphic.label.text, "$20");
    // The font size scales with the panel too: 0.75 x 2. At depth 40 this view shows about 13
    // pixels per unit, so the text is already near 19.5 pixels high.
    EXPECT_NEAR(l.graphic.label.size, 1.5f, 1e-4f);
}

// Text in the town keeps 12 CSS px on a phone, grows with a tablet's larger screen, and a panel
// may ask for a higher floor (the fare pop's 20).
TEST_F(SceneDrawTest, WorldTextKeepsItsFloorOnAPhoneAndGrowsOnATablet) {
    struct Case {
        float cssWidth, cssHeight, ratio, readable, shownCss;
    };
    // Phones are tried upright and on their side, tablets likewise. A readable value of 0 leaves
    // the usual floor of 12, and the tablet's factor of 1.7 applies to either floor: 12 becomes
    // 20.4 and 20 becomes 34.
    for (const Case& c : {Case{390, 844, 3, 0, 12}, Case{844, 390, 3, 0, 12}, Case{768, 1024, 2, 0, 12 * 1.7f},
                          Case{390, 844, 3, 20, 20}, Case{1024, 768, 2, 20, 20 * 1.7f}}) {
        Screen& s = services.get<Screen>();
        // Screen sizes are in device pixels, so 390 x 844 at ratio 3 becomes 1170 x 2532.
        s = Screen{c.cssWidth * c.ratio, c.cssHeight * c.ratio, c.ratio};
        SceneObject& panel = scene.create("Panel");
        panel.setPosition({0, 10, 0});
        auto& w = panel.add<Widget>();
        w.sizeDelta = {4, 1};
        w.readableText = c.readable;
        auto& text = panel.add<Text>();
        text.text = "$20";
        text.fontSize = 0.05f;  // far too small to read unless grown
        DrawList list = read();
        ASSERT_EQ(list.billboards.size(), 1u);
        const Camera& cam = *Camera::main(scene);
        // The 40 is the panel's depth: the camera at height 50 less the panel at 10. The angle is
        // asked of the camera, so the sum follows whatever it uses for this screen shape.
        const float pixelsPerUnit = s.height / (2 * 40 * std::tan(cam.verticalFov() * kDegToRad * 0.5f));
        // World size times pixels per unit gives device pixels, and dividing by the ratio gives
        // CSS pixels.
        EXPECT_NEAR(list.billboards[0].graphic.label.size * pixelsPerUnit / c.ratio, c.shownCss, 0.01f)
            << c.cssWidth << "x" << c.cssHeight;
        // A panel left behind would add a second billboard to the next case.
        scene.destroyNow(panel);
    }
}

// The screen is twice the reference resolution, so sizes, outline and font should all come out
// doubled. The button has to come before its caption, or it would be painted over the text.
TEST_F(SceneDrawTest, ScreenWidgetsAreReadInDrawOrderWithScaledTextAndGreyedButtons) {
    SceneObject& root = scene.create("Canvas");
    auto& canvas = root.add<Canvas>();
    canvas.referenceResolution = {400, 300};  // half the screen: two pixels per reference pixel
    root.add<Widget>();
    SceneObject& button = scene.create("Button", &root);
    auto& bw = button.add<Widget>();
    bw.sizeDelta = {100, 50};
    auto& img = button.add<Image>();
    img.color = Color::rgb(255, 255, 255);
    button.add<Button>().interactable = false;
    auto& outline = button.add<ft::Outline>();
    outline.width = 3;
    SceneObject& caption = scene.create("Caption", &button);
    caption.add<Widget>().sizeDelta = {100, 50};
    auto& t = caption.add<Text>();
    t.text = "Taxi";
    t.fontSize = 20;
    SceneObject& catcher = scene.create("Catcher", &root);  // transparent: nothing to draw
    catcher.add<Widget>();
    catcher.add<Image>().color = Color{0, 0, 0, 0};

    DrawList list = read();
    // The button and its caption. The canvas root has no graphic, and the catcher is fully
    // transparent.
    ASSERT_EQ(list.ui.size(), 2u);
    const UiItem& b = list.ui[0];
    EXPECT_FLOAT_EQ(b.rect.width, 200);
    EXPECT_FLOAT_EQ(b.rect.height, 100);
    // (800 - 200) / 2 = 300 across, and (600 - 100) / 2 = 250 up.
    EXPECT_FLOAT_EQ(b.rect.x, 300);  // centred on the 800 x 600 screen
    EXPECT_FLOAT_EQ(b.rect.y, 250);
    EXPECT_LT(b.graphic.color.r, 1.0f);  // greyed while it cannot be pressed
    EXPECT_LT(b.graphic.color.a, 1.0f);
    EXPECT_TRUE(b.graphic.outline.enabled);
    EXPECT_FLOAT_EQ(b.graphic.outline.width, 6);
    EXPECT_EQ(list.ui[1].graphic.label.text, "Taxi");
    EXPECT_FLOAT_EQ(list.ui[1].graphic.label.size, 40);

    // Going back to pure white shows that the grey is worked out while reading and not written
    // into the Image, where it would have stuck.
    button.get<Button>()->interactable = true;
    EXPECT_EQ(read().ui[0].graphic.color, Color::white());
}

TEST_F(SceneDrawTest, OffscreenMarkersShowOnlyForTargetsOutOfView) {
    // At the origin, in the middle of the view, so it must add nothing to the list.
    SceneObject& near = scene.create("Near");
    near.add<OffscreenMarker>().icon = "shop";
    SceneObject& far = scene.create("Far");
    // The view reaches about 29 units from the centre along z at ground level, so 500 is well past
    // its top edge.
    far.setPosition({0, 0, 500});
    far.add<OffscreenMarker>().icon = "shop";

    DrawList list = read();
    // One marker: arrow, disc and icon.
    ASSERT_EQ(list.ui.size(), 3u);
    // Found by its sprite, so the test does not depend on the order of the marker's pieces.
    auto icon = std::find_if(list.ui.begin(), list.ui.end(),
                             [](const UiItem& u) { return u.graphic.sprite == SpriteId::Shop; });
    ASSERT_NE(icon, list.ui.end());
    float cy = icon->rect.y + icon->rect.height / 2;
    EXPECT_GT(cy, 300.0f);  // +z is the top of this camera's view

    // With the far marker off, an empty list also proves that the near one was not among the three
    // items.
    far.get<OffscreenMarker>()->setEnabled(false);
    EXPECT_TRUE(read().ui.empty());
}

TEST_F(SceneDrawTest, MarkersKeepOffTheHudAndACrowdShowsItsCount) {
    // A bar of buttons along the bottom of the screen, behind a full-screen backdrop.
    SceneObject& root = scene.create("Canvas");
    root.add<Canvas>().referenceResolution = {800, 600};
    root.add<Widget>();
    SceneObject& backdrop = scene.create("Backdrop", &root);
    // Anchors at opposite corners with no extra size stretch it over the whole screen. Were it
    // counted as HUD, the markers would have nowhere left to go.
    auto& bd = backdrop.add<Widget>();
    bd.anchorMin = {0, 0};
    bd.anchorMax = {1, 1};
    bd.sizeDelta = {0, 0};
    backdrop.add<Image>().color = Color{0, 0, 0, 0.3f};
    SceneObject& bar = scene.create("Bar", &root);
    auto& w = bar.add<Widget>();
    w.anchorMin = w.anchorMax = {0.5f, 0};
    // Measured from the bottom centre, so the bar covers x 50 to 750 and y 0 to 120.
    w.anchoredPosition = {0, 60};
    w.sizeDelta = {700, 120};
    bar.add<Image>();
    // Five passengers just past the bottom edge, under the bar; -z is the bottom of this view.
    for (int i = 0; i < 5; ++i) {
        SceneObject& p = scene.create("Passenger");
        // They stand one unit apart and very far off, so their directions nearly agree and their
        // markers would land on top of each other.
        p.setPosition({-10.0f + static_cast<float>(i), 0, -400});
        p.add<OffscreenMarker>().icon = "taxi";
    }

    // The list itself is not needed; the read refreshes markers() and keepOut(), which describe
    // the last fill.
    read();
    ASSERT_EQ(draw.keepOut().size(), 1u);  // the bar, not the backdrop
    const Rect bar0 = draw.keepOut()[0];
    ASSERT_EQ(draw.markers().size(), 1u);
    const PlacedMarker& m = draw.markers()[0];
    EXPECT_EQ(m.count, 5);
    // The key is the icon's sprite id, shared by the five.
    EXPECT_EQ(m.key, static_cast<int>(SpriteId::Taxi));
    float half = 40;  // the marker's radius at this canvas scale
    // Treats the round marker as a square of half side 40, which is slightly stricter than testing
    // the circle.
    bool overBar = m.position.x + half > bar0.x && m.position.x - half < bar0.x + bar0.width &&
                   m.position.y + half > bar0.y && m.position.y - half < bar0.y + bar0.height;
    EXPECT_FALSE(overBar) << m.position.x << "," << m.position.y;
}

// A panel gives way when it asks to and when what covers it must be seen or pressed. The four
// cases vary one or the other.
TEST_F(SceneDrawTest, PanelsInTheTownSlideClearOfTheHudButNotOfAPointingHand) {
    SceneObject& root = scene.create("Canvas");
    root.add<Canvas>().referenceResolution = {800, 600};
    root.add<Widget>();
    // Along the top: y 480 to 600.
    auto topWidget = [&](const char* name, Vec2 size) -> SceneObject& {
        SceneObject& o = scene.create(name, &root);
        auto& w = o.add<Widget>();
        w.anchorMin = w.anchorMax = {0.5f, 1};
        // Half the height below the top edge, which puts the widget flush with the top of the
        // screen.
        w.anchoredPosition = {0, -size.y / 2};
        w.sizeDelta = size;
        return o;
    };
    struct Case {
        const char* over;  // what lies over the panel
        bool keepsClear;
        bool slides;
    } cases[] = {{"button", true, true}, {"line of text", true, true}, {"button", false, false}, {"hand", true, false}};
    // About 10.39 pixels. It holds at depth 50, the distance from the camera to the ground, so
    // things placed at another height need another value.
    const float perUnit = 600 / (2 * 50 * std::tan(30 * kDegToRad));  // pixels per unit on the ground
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.over << (c.keepsClear ? ", keeps clear" : ""));
        SceneObject& hud = topWidget("Hud", {700, 120});
        if (std::string(c.over) == "line of text") {
            // Text that takes no touches still counts as HUD, whereas the image without touches
            // further down, the hand, does not.
            hud.get<Widget>()->raycastTarget = false;
            hud.add<Text>().text = "Drag from your car";
        } else {
            hud.add<Image>();
            hud.get<Widget>()->raycastTarget = std::string(c.over) != "hand";
        }
        // A panel 8 x 2 on the ground whose middle shows at y 540, under the HUD.
        SceneObject& panel = scene.create("Panel");
        // 240 pixels above the middle of the screen at 300, which makes 540.
        panel.setPosition({0, 0, 240 / perUnit});
        auto& w = panel.add<Widget>();
        w.sizeDelta = {8, 2};
        w.keepsClearOfHud = c.keepsClear;
        panel.add<Image>().sprite = "rounded_panel";
        SceneObject& label = scene.create("Fare", &panel);
        label.add<Widget>().sizeDelta = {4, 2};
        label.add<Text>().text = "$20";

        DrawList list = read();
        ASSERT_EQ(list.billboards.size(), 2u);
        // The panel's half height is 1 unit, so its top starts near 550. To get under 480 the
        // offset must be about -6.8 units.
        const float top = 540 + (1 + list.billboards[0].offset.y) * perUnit;
        if (c.slides) {
            EXPECT_LE(top, 480) << "just under the HUD";
            // The lower bound checks that it slides no further than it needs to.
            EXPECT_GT(top, 478);
            // If each billboard were slid on its own, the fare would drift away from its
            // background.
            EXPECT_EQ(list.billboards[1].offset.y, list.billboards[0].offset.y) << "the label goes with it";
        } else {
            EXPECT_EQ(list.billboards[0].offset.y, 0);
        }
        scene.destroyNow(hud);
        scene.destroyNow(panel);
    }
}

// Meshes have no screen offset as billboards do, so here the drawn instances are moved in the
// world while the scene's objects stay put.
TEST_F(SceneDrawTest, AnEffectThatKeepsClearIsDrawnBelowTheHudWithItsPieces) {
    SceneObject& root = scene.create("Canvas");
    root.add<Canvas>().referenceResolution = {800, 600};
    root.add<Widget>();
    // The money panel along the top: y 480 to 600.
    SceneObject& money = scene.create("Money", &root);
    auto& w = money.add<Widget>();
    w.anchorMin = w.anchorMax = {0.5f, 1};
    w.anchoredPosition = {0, -60};
    w.sizeDelta = {700, 120};
    money.add<Image>();
    const float perUnit = 600 / (2 * 50 * std::tan(30 * kDegToRad));
    for (bool keepsClear : {true, false}) {
        SCOPED_TRACE(keepsClear ? "keeps clear" : "does not");
        // A burst of scale 10 whose middle shows at y 540, under the panel; it reaches 2 * 10 units.
        SceneObject& burst = scene.create("Hit");
        burst.setPosition({0, 0, 240 / perUnit});
        burst.setLocalScale(Vec3::uniform(10));
        // Reach is in the object's own units, so the scale of 10 makes it 20 in the world. Without
        // this component the burst is left where it is.
        if (keepsClear) burst.add<ClearOfHud>().reach = 2;
        mesh(scene.create("Core", &burst), "sphere", Vec3::one(), {Color::white()});
        SceneObject& puff = scene.create("Puff", &burst);
        puff.setLocalPosition({1, 0, 0});
        mesh(puff, "sphere", Vec3::one(), {Color::white()});

        DrawList list = read();
        ASSERT_EQ(list.meshes.size(), 2u);
        // The core sits at the burst's middle, so its distance from the object is the whole shift.
        // The effect's top starts near 748 pixels and has to come down by about 25.8 units.
        const float top = 540 + (list.meshes[0].position.z - burst.position().z + 20) * perUnit;
        if (keepsClear) {
            EXPECT_LE(top, 480) << "just under the panel";
            EXPECT_GT(top, 478);
            // The puff's local offset of 1 times the scale of 10, unchanged by the shift.
            EXPECT_NEAR(list.meshes[1].position.x - list.meshes[0].position.x, 10, 1e-3f) << "the pieces go together";
            expectNear(burst.position(), {0, 0, 240 / perUnit});  // only drawn there
        } else {
            expectNear(list.meshes[0].position, burst.position());
        }
        scene.destroyNow(burst);
    }
}

TEST_F(SceneDrawTest, PathsNeedTwoPointsAndCoinsFaceTheCamera) {
    SceneObject& car = scene.create("Car");
    auto& line = car.add<ft::Polyline>();
    line.width = 2;
    // A single point has no length to draw, so the path must be left out entirely.
    line.setPointCount(1);
    EXPECT_TRUE(read().polylines.empty());
    line.setPointCount(2);
    line.setPoint(1, {0, 0, 10});
    DrawList list = read();
    ASSERT_EQ(list.polylines.size(), 1u);
    EXPECT_EQ(list.polylines[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(list.polylines[0].width, 2);

    SceneObject& coin = scene.create("Coin");
    // Straight below the camera, so facing it means pointing along +y. The object is not rotated,
    // and its own forward would be +z; the turn is made while reading.
    coin.setPosition({0, 20, 0});
    mesh(coin, "coin", Vec3::one(), {Color::white()});
    list = read();
    // The car from the first half is still in the scene, but it carries a path and no mesh.
    ASSERT_EQ(list.meshes.size(), 1u);
    expectNear(list.meshes[0].rotation.forward(), {0, 1, 0});  // its face towards the camera above
}

}  // namespace
}  // namespace ft::render

/*
 * Builds draw lists straight from code, with no scene behind them: a town of roads, blocks, cars
 * and persons, and on request a fixed cast and a screen interface. One seeded generator is passed
 * by reference through the steps of buildTown, so equal options give an equal town, and adding or
 * moving a draw changes all that is placed after it. The two sample functions append to a list
 * that already exists. addSampleCast re-aims the camera, and addSampleUi reads the viewport size
 * from it, so buildTown has to come first.
 */
#include "DemoTown.h"

#include <cmath>
#include <cstdint>

namespace ft::render::demo {
namespace {

constexpr float kBlock = 40;  // distance between road centres
constexpr float kRoadWidth = 8;

// A linear congruential generator whose state wraps modulo 2^32. The upper 24 bits are divided by
// 2^24; a float holds 24 bits exactly, so the result lies in 0..1 and never reaches 1.
struct Random {
    std::uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

// addBlock picks from this table with a literal 7, so the two must change together.
const Color kBuildingColors[] = {Color::rgb(255, 183, 148), Color::rgb(255, 226, 160), Color::rgb(170, 214, 255),
                                 Color::rgb(182, 232, 190), Color::rgb(214, 196, 255), Color::rgb(255, 200, 210),
                                 Color::rgb(250, 245, 232)};
// In the same order as the kinds in addCars: taxi, van, bus.
const Color kCarColors[] = {Color::rgb(255, 204, 28), Color::rgb(58, 146, 245), Color::rgb(240, 88, 70)};
const Color kShirts[] = {Color::rgb(240, 90, 90), Color::rgb(70, 170, 240), Color::rgb(255, 200, 60),
                         Color::rgb(120, 200, 120), Color::rgb(190, 120, 230)};

// Centre line of road i, with the town centred on the origin. There is one road more than there
// are blocks: 4 blocks give roads at -80, -40, 0, 40 and 80, while 3 give -60, -20, 20 and 60 and
// leave a block in the middle.
float roadCoord(int i, int blocks) { return (static_cast<float>(i) - static_cast<float>(blocks) * 0.5f) * kBlock; }

// Flat layers are told apart by small steps in height, as surfaces at the same height would
// flicker through each other: ground 0, pavement 0.01, grass 0.015, roads 0.02, crossings 0.03.
// Each road runs half a road width past the outermost centre lines, so that the corners of the
// town are closed.
void addRoads(DrawList& list, int blocks) {
    float extent = static_cast<float>(blocks) * kBlock;
    for (int i = 0; i <= blocks; ++i) {
        float c = roadCoord(i, blocks);
        list.meshes.push_back({.kind = MeshKind::Road,
                               .position = {c, 0.02f, 0},
                               .scale = {kRoadWidth, 1, extent + kRoadWidth},
                               .color = Color::rgb(84, 90, 104)});
        list.meshes.push_back({.kind = MeshKind::Road,
                               .position = {0, 0.02f, c},
                               .rotation = Quat::euler(0, 90, 0),
                               .scale = {kRoadWidth, 1, extent + kRoadWidth},
                               .color = Color::rgb(84, 90, 104)});
        // A plain square in the road's colour hides the markings of both roads where they cross.
        for (int j = 0; j <= blocks; ++j)
            list.meshes.push_back({.kind = MeshKind::Plane,
                                   .position = {c, 0.03f, roadCoord(j, blocks)},
                                   .scale = {kRoadWidth, 1, kRoadWidth},
                                   .color = Color::rgb(84, 90, 104)});
    }
}

// Lays one block around its centre: a pavement 32 wide, then grass 28 wide, which leaves a strip
// of 2 along each side. A park takes 36 numbers from the generator and a built block 16, so
// turning one into the other changes the blocks, cars and persons that follow.
void addBlock(DrawList& list, Vec3 center, bool park, float maxHeight, Random& rnd) {
    list.meshes.push_back({.kind = MeshKind::Plane,
                           .position = center + Vec3{0, 0.01f, 0},
                           .scale = {kBlock - kRoadWidth, 1, kBlock - kRoadWidth},
                           .color = Color::rgb(226, 222, 210)});
    list.meshes.push_back({.kind = MeshKind::Plane,
                           .position = center + Vec3{0, 0.015f, 0},
                           .scale = {kBlock - kRoadWidth - 4, 1, kBlock - kRoadWidth - 4},
                           .color = park ? Color::rgb(120, 200, 90) : Color::rgb(150, 208, 110)});
    if (park) {
        for (int i = 0; i < 9; ++i) {
            // Trees stay within 12 of the centre, inside the grass that ends at 14. Braced
            // initialisers are evaluated from left to right, so x is drawn before z with any
            // compiler; a function call's arguments would not promise that.
            Vec3 p = center + Vec3{rnd.range(-12, 12), 0, rnd.range(-12, 12)};
            float s = rnd.range(2.2f, 3.4f);
            list.meshes.push_back({.kind = MeshKind::Tree,
                                   .position = p,
                                   .rotation = Quat::euler(0, rnd.range(0, 360), 0),
                                   .scale = Vec3::uniform(s),
                                   .color = Color::rgb(80, 176, 72)});
        }
        return;
    }
    for (int qx = -1; qx <= 1; qx += 2)
        for (int qz = -1; qz <= 1; qz += 2) {
            // The lower bound for the height is 5, so maxHeight is expected to be at least that.
            float w = rnd.range(9, 12.5f), d = rnd.range(9, 12.5f), h = rnd.range(5, maxHeight);
            // One building in each quarter. At the greatest width of 12.5 it reaches from 7.2 -
            // 6.25 = 0.95 to 13.45, so neighbours keep a gap of at least 1.9 and stay on the
            // grass.
            Vec3 p = center + Vec3{static_cast<float>(qx) * 7.2f, 0, static_cast<float>(qz) * 7.2f};
            Color c = kBuildingColors[static_cast<int>(rnd.next() * 7) % 7];
            list.meshes.push_back({.kind = MeshKind::Building, .position = p, .scale = {w, h, d}, .color = c});
        }
}

// Places each car as a function of time alone. The number of draws does not depend on the time, so
// calls that differ only in time show the same cars further along their roads.
void addCars(DrawList& list, const TownOptions& o, Random& rnd) {
    const MeshKind kinds[3] = {MeshKind::CarTaxi, MeshKind::CarVan, MeshKind::CarBus};
    float extent = static_cast<float>(o.blocks) * kBlock;
    for (int i = 0; i < o.cars; ++i) {
        int cls = i % 3;
        bool alongZ = rnd.next() < 0.5f;
        float road =
            roadCoord(static_cast<int>(rnd.next() * static_cast<float>(o.blocks + 1)) % (o.blocks + 1), o.blocks);
        float dir = rnd.next() < 0.5f ? 1.0f : -1.0f;
        float speed = rnd.range(4, 9);
        // Wraps the car round the town's length. fmod keeps the sign of its first argument, so ten
        // lengths are added to keep the sum positive for cars driving backwards, as long as they
        // have covered less than that. With a length of 160, a start of 10 and 20 units driven
        // backwards, 1590 leaves 150, which becomes 70: past one end, the car comes in at the
        // other.
        float along = std::fmod(rnd.range(0, extent) + dir * speed * o.time + extent * 10, extent) - extent * 0.5f;
        float lane = 2.0f * dir;
        // The lane's sign differs between the axes so that cars keep to the same side of their
        // heading: one driving towards +z is at +2 in x, one driving towards +x at -2 in z.
        // Opposite directions thus never share a lane.
        Vec3 pos = alongZ ? Vec3{road + lane, 0.02f, along} : Vec3{along, 0.02f, road - lane};
        float yaw = alongZ ? (dir > 0 ? 0.0f : 180.0f) : (dir > 0 ? 90.0f : -90.0f);
        list.meshes.push_back(
            {.kind = kinds[cls], .position = pos, .rotation = Quat::euler(0, yaw, 0), .color = kCarColors[cls]});
    }
}

// Sets persons on the pavements, turned towards the road. The remainder by blocks needs at least
// one block whenever there are persons.
void addPersons(DrawList& list, const TownOptions& o, Random& rnd) {
    for (int i = 0; i < o.persons; ++i) {
        int bx = static_cast<int>(rnd.next() * static_cast<float>(o.blocks)) % o.blocks;
        int bz = static_cast<int>(rnd.next() * static_cast<float>(o.blocks)) % o.blocks;
        Vec3 center{roadCoord(bx, o.blocks) + kBlock / 2, 0.01f, roadCoord(bz, o.blocks) + kBlock / 2};
        // 20 - 4 - 1 = 15, the middle of the pavement strip between the grass at 14 and the road
        // at 16.
        float edge = kBlock / 2 - kRoadWidth / 2 - 1.0f;
        // Odd persons stand along the -z side and look towards -z, even ones along the +x side and
        // look towards +x.
        Vec3 p = center + (i % 2 ? Vec3{rnd.range(-edge, edge), 0, -edge} : Vec3{edge, 0, rnd.range(-edge, edge)});
        float yaw = i % 2 ? 180.0f : 90.0f;
        list.meshes.push_back({.kind = MeshKind::Person,
                               .position = p,
                               .rotation = Quat::euler(0, yaw, 0),
                               .scale = Vec3::uniform(1.4f),
                               .color = kShirts[i % 5]});
    }
}

}  // namespace

// Blocks draw their random numbers first, then cars, then persons. Changing the number of persons
// therefore leaves the rest as it was, while changing the number of cars moves the persons too.
DrawList buildTown(const TownOptions& o) {
    DrawList list;
    Random rnd{12345};
    float extent = static_cast<float>(o.blocks) * kBlock;
    list.meshes.push_back({.kind = MeshKind::Plane,
                           .position = {0, 0, 0},
                           .scale = {extent * 3, 1, extent * 3},
                           .color = Color::rgb(150, 208, 110)});
    addRoads(list, o.blocks);
    for (int bx = 0; bx < o.blocks; ++bx)
        for (int bz = 0; bz < o.blocks; ++bz) {
            Vec3 center{roadCoord(bx, o.blocks) + kBlock / 2, 0, roadCoord(bz, o.blocks) + kBlock / 2};
            // Makes one block in five a park, never two side by side: (1, 0), (2, 1), (3, 2), (4,
            // 3) and (0, 4) are the first ones.
            bool park = o.parks && (bx * 7 + bz * 3) % 5 == 2;
            addBlock(list, center, park, o.maxBuildingHeight, rnd);
        }
    addCars(list, o, rnd);
    addPersons(list, o, rnd);

    RenderCamera& cam = list.camera;
    cam.viewportWidth = o.viewportWidth;
    cam.viewportHeight = o.viewportHeight;
    cam.rotation = Quat::euler(52, 30, 0);
    cam.fovYDegrees = 45;
    // Grows with the town to keep it in view: 4 blocks give 160 * 1.05 + 20 = 188 and a far clip
    // of 752. Stepping back from the origin along the camera's own forward axis keeps the town's
    // centre in the middle of the picture.
    float distance = extent * 1.05f + 20;
    cam.position = Vec3{0, 0, 0} - cam.rotation.forward() * distance;
    cam.farClip = distance * 4;
    return list;
}

// Adds cars, passengers, a path and labels at fixed places around a crossing at the origin, which
// a town has there only with an even number of blocks.
void addSampleCast(DrawList& list) {
    auto car = [&](MeshKind kind, Vec3 at, float yaw, Color c) {
        list.meshes.push_back({.kind = kind, .position = at, .rotation = Quat::euler(0, yaw, 0), .color = c});
    };
    car(MeshKind::CarTaxi, {2, 0.02f, -14}, 0, kCarColors[0]);
    car(MeshKind::CarVan, {12, 0.02f, -2}, -90, kCarColors[1]);
    car(MeshKind::CarBus, {-16, 0.02f, 2}, 90, kCarColors[2]);
    const Vec3 people[] = {{6.5f, 0.01f, 9}, {9, 0.01f, 6.5f}, {-6.5f, 0.01f, -8}, {-11, 0.01f, 6.5f}};
    for (int i = 0; i < 4; ++i)
        list.meshes.push_back({.kind = MeshKind::Person,
                               .position = people[i],
                               .rotation = Quat::euler(0, 200.0f + 60.0f * static_cast<float>(i), 0),
                               .scale = Vec3::uniform(1.4f),
                               .color = kShirts[i]});

    // The path drawn from the taxi to the first passenger.
    Polyline path{.width = 1.1f, .color = {1, 1, 1, 0.92f}};
    Vec3 start{2, 0, -10}, bend{2, 0, 9}, end{5.5f, 0, 9};
    for (int i = 0; i <= 16; ++i) {
        float t = static_cast<float>(i) / 16;
        // Blending two blends gives a quadratic curve that leaves the taxi straight ahead and
        // bends towards the passenger. Halfway, (2, -0.5) and (3.75, 9) in x and z average to
        // (2.875, 4.25).
        Vec3 p = lerp(lerp(start, bend, t), lerp(bend, end, t), t);
        path.points.push_back({p.x, 0.25f, p.z});
    }
    list.polylines.push_back(path);

    // The passenger's panel: the wished class and the fare.
    Vec3 above = people[0] + Vec3{0, 4.4f, 0};
    // Panel, icon and fare share one position, so that they sort as one panel, and differ only in
    // their offset. Across the panel's -3.5..3.5 the icon takes -3.3..-0.9 and the text -0.8..3.2.
    list.billboards.push_back({.position = above,
                               .size = {7.0f, 2.8f},
                               .graphic = {.color = Color::white(),
                                           .sprite = SpriteId::RoundedPanel,
                                           .outline = {.enabled = true, .color = {0, 0, 0, 0.25f}, .width = 0.1f}}});
    list.billboards.push_back({.position = above,
                               .offset = {-2.1f, 0},
                               .size = {2.4f, 2.4f},
                               .graphic = {.color = Color::white(), .sprite = SpriteId::Taxi}});
    list.billboards.push_back({.position = above,
                               .offset = {1.2f, 0},
                               .size = {4.0f, 2.8f},
                               .graphic = {.label = {.text = "$100", .size = 1.45f, .color = Color::rgb(40, 48, 70)}}});

    // A drop location: a ring on the ground with its pin and name.
    Vec3 drop{-31, 0, -1};
    // At 0.06 the ring lies above all the flat layers of the town, the crossings included.
    list.meshes.push_back({.kind = MeshKind::Ring,
                           .position = {drop.x, 0.06f, drop.z},
                           .scale = Vec3::uniform(6),
                           .color = Color::rgb(255, 90, 90)});
    list.billboards.push_back({.position = drop,
                               .offset = {0, 3.4f},
                               .size = {3.6f, 3.6f},
                               .graphic = {.color = Color::white(), .sprite = SpriteId::Pin}});
    list.billboards.push_back(
        {.position = drop,
         .offset = {0, 0.9f},
         .size = {8, 1.6f},
         .graphic = {.label = {.text = "Bakery",
                               .size = 1.3f,
                               .color = Color::white(),
                               .outline = {.enabled = true, .color = {0, 0, 0, 0.55f}, .width = 0.07f}}}});

    RenderCamera& cam = list.camera;
    // Aims at (-6, 0, -1) from 56 units away. Only rotation and position are replaced; viewport,
    // field of view and far clip stay as they were.
    cam.rotation = Quat::euler(58, 30, 0);
    cam.position = Vec3{-6, 0, -1} - cam.rotation.forward() * 56.0f;
}

void addSampleUi(DrawList& list) {
    auto w = static_cast<float>(list.camera.viewportWidth), h = static_cast<float>(list.camera.viewportHeight);
    // Laid out from the top edge down; screen rectangles count from the bottom.
    auto fromTop = [h](float x, float top, float width, float height) {
        return ScreenRect{x, h - top - height, width, height};
    };
    // Money read-out at the top.
    list.ui.push_back({fromTop(w / 2 - 110, 16, 220, 64),
                       {.color = Color::rgb(40, 48, 70),
                        .cornerRadius = 32,
                        .outline = {.enabled = true, .color = {1, 1, 1, 0.9f}, .width = 3}}});
    list.ui.push_back({fromTop(w / 2 - 98, 24, 48, 48), {.color = Color::white(), .sprite = SpriteId::Coin}});
    list.ui.push_back({fromTop(w / 2 - 40, 16, 140, 64),
                       {.label = {.text = "$30", .size = 44, .color = Color::white(), .hAlign = HAlign::Left}}});
    // A shop button with an outline and its price.
    list.ui.push_back({fromTop(w - 250, h - 120, 220, 90),
                       {.color = Color::rgb(76, 196, 96),
                        .cornerRadius = 22,
                        .outline = {.enabled = true, .color = Color::white(), .width = 4}}});
    // The text box is 16 narrower than the button, which keeps the right-aligned lines off its
    // edge.
    list.ui.push_back({fromTop(w - 250, h - 120, 204, 90),
                       {.label = {.text = "BUY\n$250",
                                  .size = 26,
                                  .color = Color::white(),
                                  .hAlign = HAlign::Right,
                                  .outline = {.enabled = true, .color = {0, 0.3f, 0, 0.6f}, .width = 2}}}});
    list.ui.push_back({fromTop(w - 240, h - 110, 110, 70), {.color = Color::white(), .sprite = SpriteId::Taxi}});
    // A repair bar filled to 0.6 with its wrench, and a radial timer.
    list.ui.push_back({fromTop(30, h - 80, 300, 40), {.color = Color::rgb(40, 48, 70), .cornerRadius = 20}});
    // Inset by 4 on each side of the dark track, with the radius reduced by the same 4 so that the
    // rounded ends run parallel. The fill covers 0.6 * 292 = 175.2 pixels from the left.
    list.ui.push_back({fromTop(34, h - 76, 292, 32),
                       {.color = Color::rgb(255, 170, 50),
                        .cornerRadius = 16,
                        .fill = {.method = FillMethod::Horizontal, .amount = 0.6f}}});
    list.ui.push_back({fromTop(8, h - 100, 70, 70), {.color = Color::white(), .sprite = SpriteId::Wrench}});
    list.ui.push_back({fromTop(350, h - 96, 72, 72),
                       {.color = Color::rgb(255, 255, 255),
                        .sprite = SpriteId::Circle,
                        .fill = {.method = FillMethod::Radial, .amount = 0.6f},
                        .outline = {.enabled = true, .color = {0, 0, 0, 0.35f}, .width = 2}}});
    // The face is 48 wide inside the dial's 72, so a ring of 12 stays visible round it as the
    // timer.
    list.ui.push_back({fromTop(362, h - 84, 48, 48), {.color = Color::white(), .sprite = SpriteId::FaceHappy}});
    // A drop location off to the right.
    addOffscreenMarker(list.ui, {w - 60, h / 2 + 60}, 0.2f,
                       {.icon = SpriteId::House, .size = 64, .color = Color::rgb(255, 90, 90)});
    // Tap hint over the button.
    list.ui.push_back(
        {fromTop(w - 120, h - 170, 70, 70), {.color = Color::white(), .sprite = SpriteId::Hand, .angle = 0.3f}});
}

}  // namespace ft::render::demo

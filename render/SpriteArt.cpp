// The drawings of every sprite: bright flat icons, most with a white sticker border so they read on
// any background.
#include <cmath>

#include "render/SpriteAtlas.h"

namespace ft::render {
namespace {

// Positions and sizes below are fractions of a unit square, with x to the right and y downwards:
// 0.1 is near the top, 0.9 near the bottom. Later shapes cover earlier ones, so the order of calls
// matters.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.18f, 0.20f, 0.26f, 1};
constexpr Color kGlass{0.34f, 0.52f, 0.70f, 1};
constexpr Color kTyre{0.16f, 0.16f, 0.19f, 1};
constexpr Color kHub{0.80f, 0.82f, 0.86f, 1};
// The class colours of the game's palette (content/Palette.h), so an icon matches its car's paint.
constexpr Color kTaxiYellow = Color::rgb(255, 196, 37);
constexpr Color kVanBlue = Color::rgb(72, 149, 239);
constexpr Color kBusRed = Color::rgb(230, 57, 70);
constexpr Color kFaceYellow{1.0f, 0.83f, 0.22f, 1};
constexpr Color kFaceEdge{0.93f, 0.60f, 0.12f, 1};
constexpr Color kBrown{0.36f, 0.22f, 0.12f, 1};
constexpr Color kSkin{1.0f, 0.82f, 0.66f, 1};

// Call this last, as it borders whatever has been drawn so far. The faint dark line goes on after
// the white one, which keeps the white border visible on a light background.
void sticker(SpriteCanvas& c) {
    c.outline(5, kWhite);
    c.outline(1.5f, {0, 0, 0, 0.22f});
}

// The hub takes 45% of the radius, so a wheel of 0.1 has a hub of 0.045. Vehicles place the centre
// on the body's lower edge, leaving half the wheel hanging below it.
void wheel(SpriteCanvas& c, Vec2 at, float r) {
    c.circle(at, r, kTyre);
    c.circle(at, r * 0.45f, kHub);
}

void taxi(SpriteCanvas& c) {
    // The cabin reaches down to 0.47 and the body starts at 0.45; the overlap leaves no gap
    // between them.
    c.polygon({{0.27f, 0.47f}, {0.36f, 0.27f}, {0.65f, 0.27f}, {0.77f, 0.47f}}, kTaxiYellow);
    c.roundRect({0.40f, 0.17f}, {0.60f, 0.28f}, 0.02f, kWhite);
    c.roundRect({0.06f, 0.45f}, {0.94f, 0.73f}, 0.08f, kTaxiYellow);
    c.polygon({{0.34f, 0.45f}, {0.40f, 0.32f}, {0.49f, 0.32f}, {0.49f, 0.45f}}, kGlass);
    c.polygon({{0.53f, 0.45f}, {0.53f, 0.32f}, {0.62f, 0.32f}, {0.70f, 0.45f}}, kGlass);
    for (int i = 0; i < 8; ++i) {
        // Checks are 0.05 wide at steps of 0.095, running from 0.12 to 0.835. Odd ones sit one
        // check height above even ones, which gives the staggered taxi band.
        float x = 0.12f + static_cast<float>(i) * 0.095f;
        c.roundRect({x, i % 2 ? 0.55f : 0.59f}, {x + 0.05f, i % 2 ? 0.59f : 0.63f}, 0, kInk);
    }
    wheel(c, {0.27f, 0.73f}, 0.1f);
    wheel(c, {0.73f, 0.73f}, 0.1f);
    sticker(c);
}

void van(SpriteCanvas& c) {
    c.roundRect({0.06f, 0.26f}, {0.94f, 0.73f}, 0.08f, kVanBlue);
    c.polygon({{0.70f, 0.33f}, {0.84f, 0.33f}, {0.91f, 0.50f}, {0.70f, 0.50f}}, kGlass);
    c.roundRect({0.44f, 0.33f}, {0.64f, 0.50f}, 0.03f, kGlass);
    // The stripe ends at 0.61, just above the tops of the wheels at 0.73 - 0.1 = 0.63.
    c.roundRect({0.06f, 0.56f}, {0.94f, 0.61f}, 0, kWhite);
    wheel(c, {0.26f, 0.73f}, 0.1f);
    wheel(c, {0.74f, 0.73f}, 0.1f);
    sticker(c);
}

void bus(SpriteCanvas& c) {
    c.roundRect({0.03f, 0.24f}, {0.97f, 0.74f}, 0.07f, kBusRed);
    c.roundRect({0.03f, 0.24f}, {0.97f, 0.30f}, 0.03f, kWhite);
    for (int i = 0; i < 5; ++i) {
        // The fifth window starts at 0.08 + 4 * 0.155 = 0.70 and ends at 0.82, short of the tall
        // pane at 0.86.
        float x = 0.08f + static_cast<float>(i) * 0.155f;
        c.roundRect({x, 0.35f}, {x + 0.12f, 0.50f}, 0.02f, kGlass);
    }
    c.roundRect({0.86f, 0.35f}, {0.94f, 0.66f}, 0.02f, kGlass);
    // Stops at 0.84 to stay clear of that tall pane, which reaches down past the stripe.
    c.roundRect({0.03f, 0.56f}, {0.84f, 0.60f}, 0, kWhite);
    wheel(c, {0.22f, 0.74f}, 0.085f);
    wheel(c, {0.74f, 0.74f}, 0.085f);
    sticker(c);
}

void passenger(SpriteCanvas& c) {
    Color shirt{0.20f, 0.68f, 0.62f, 1};
    // The shirt runs past the bottom of the square so that its lower rounding falls mostly below
    // the cut made further down.
    c.roundRect({0.22f, 0.54f}, {0.78f, 1.1f}, 0.24f, shirt);
    c.circle({0.5f, 0.32f}, 0.17f, kSkin);
    // Angles are in degrees from the right, and with y downwards they grow clockwise: 190 to 350
    // passes 270, the top of the head.
    c.arc({0.5f, 0.30f}, 0.15f, 190, 350, 0.08f, kBrown);
    // Cuts the shirt off flat at 0.93. Erasing must end before the sticker, and the sticker must
    // follow the cut so that the border runs along the flat edge too.
    c.setErase(true);
    c.roundRect({0, 0.93f}, {1, 1}, 0, kWhite);
    c.setErase(false);
    sticker(c);
}

void pin(SpriteCanvas& c) {
    Color red{0.93f, 0.27f, 0.27f, 1};
    // The triangle's upper corners lie 0.25 from the middle at y 0.45, where the circle is about
    // 0.28 wide to each side, so they vanish inside it and the outline stays smooth.
    c.polygon({{0.25f, 0.45f}, {0.75f, 0.45f}, {0.5f, 0.93f}}, red);
    c.circle({0.5f, 0.38f}, 0.29f, red);
    c.circle({0.5f, 0.38f}, 0.12f, kWhite);
    sticker(c);
}

// Has no sticker border; the darker disc shows as a rim 0.08 wide around the gold.
void coin(SpriteCanvas& c) {
    Color dark{0.86f, 0.58f, 0.10f, 1}, gold{1.0f, 0.80f, 0.22f, 1};
    c.circle({0.5f, 0.5f}, 0.45f, dark);
    c.circle({0.5f, 0.5f}, 0.37f, gold);
    // A dollar sign from two arcs and a bar.
    c.arc({0.5f, 0.41f}, 0.1f, 90, 330, 0.06f, dark);
    // The upper arc ends its lower side at y 0.51 and this one begins at 0.49, so the strokes
    // overlap in the middle and join into an S.
    c.arc({0.5f, 0.59f}, 0.1f, -90, 150, 0.06f, dark);
    // The arcs span 0.31 to 0.69, so the bar sticks out at both ends.
    c.line({0.5f, 0.22f}, {0.5f, 0.78f}, 0.045f, dark);
}

void wrench(SpriteCanvas& c) {
    Color steel{0.55f, 0.60f, 0.68f, 1};
    // The handle ends inside the head's circle, which hides the joint.
    c.line({0.24f, 0.76f}, {0.60f, 0.40f}, 0.15f, steel);
    c.circle({0.66f, 0.34f}, 0.2f, steel);
    c.setErase(true);
    // The wedge starts at the head's centre and passes its rim towards the upper right, leaving
    // the open jaw. The two circles then punch a hole in the head and one in the handle's end. All
    // of this precedes the sticker so that the border follows the cut shape.
    c.polygon({{0.66f, 0.34f}, {0.78f, 0.08f}, {0.96f, 0.12f}, {0.92f, 0.30f}}, kWhite);
    c.circle({0.66f, 0.34f}, 0.07f, kWhite);
    c.circle({0.24f, 0.76f}, 0.035f, kWhite);
    c.setErase(false);
    sticker(c);
}

// Both moods share the rim, disc and eyes; the rim of 0.05 stands in for a sticker border.
void face(SpriteCanvas& c, bool happy) {
    c.circle({0.5f, 0.5f}, 0.45f, kFaceEdge);
    c.circle({0.5f, 0.5f}, 0.40f, happy ? kFaceYellow : Color{0.98f, 0.86f, 0.45f, 1});
    c.circle({0.36f, 0.42f}, 0.055f, kBrown);
    c.circle({0.64f, 0.42f}, 0.055f, kBrown);
    if (happy) {
        // Alpha 0.45 lets the yellow show through, so the cheeks look blushed.
        c.circle({0.26f, 0.58f}, 0.06f, {1.0f, 0.45f, 0.45f, 0.45f});
        c.circle({0.74f, 0.58f}, 0.06f, {1.0f, 0.45f, 0.45f, 0.45f});
        // Angles 25 to 155 lie below the arc's centre, as y runs downwards, and give a smile.
        c.arc({0.5f, 0.52f}, 0.2f, 25, 155, 0.065f, kBrown);
    } else {
        c.line({0.27f, 0.30f}, {0.41f, 0.34f}, 0.04f, kBrown);
        c.line({0.73f, 0.30f}, {0.59f, 0.34f}, 0.04f, kBrown);
        // Angles 215 to 325 lie above the centre, so the mouth peaks at 0.80 - 0.17 = 0.63 and
        // curves down at both ends.
        c.arc({0.5f, 0.80f}, 0.17f, 215, 325, 0.06f, kBrown);
        c.circle({0.30f, 0.60f}, 0.05f, {0.35f, 0.65f, 1.0f, 1});
        // Turns the circle into a teardrop: the base is hidden within the circle and the tip rises
        // 0.06 above it.
        c.polygon({{0.26f, 0.59f}, {0.34f, 0.59f}, {0.30f, 0.49f}}, {0.35f, 0.65f, 1.0f, 1});
    }
}

void house(SpriteCanvas& c) {
    Color roof{0.90f, 0.30f, 0.25f, 1};
    // The chimney comes first because the roof has to cover its foot: the roof's slope is at about
    // y 0.25 to 0.36 there, and the chimney ends at 0.40.
    c.roundRect({0.66f, 0.16f}, {0.78f, 0.40f}, 0.01f, {0.70f, 0.22f, 0.20f, 1});
    c.roundRect({0.20f, 0.46f}, {0.80f, 0.88f}, 0.03f, {1.0f, 0.93f, 0.78f, 1});
    c.polygon({{0.5f, 0.10f}, {0.93f, 0.50f}, {0.07f, 0.50f}}, roof);
    c.roundRect({0.44f, 0.62f}, {0.58f, 0.88f}, 0.03f, {0.62f, 0.40f, 0.25f, 1});
    c.roundRect({0.26f, 0.56f}, {0.38f, 0.68f}, 0.02f, kGlass);
    c.roundRect({0.64f, 0.56f}, {0.74f, 0.68f}, 0.02f, kGlass);
    sticker(c);
}

void shop(SpriteCanvas& c) {
    Color red{0.92f, 0.30f, 0.30f, 1};
    c.roundRect({0.14f, 0.40f}, {0.86f, 0.90f}, 0.04f, {1.0f, 0.95f, 0.85f, 1});
    c.roundRect({0.24f, 0.10f}, {0.76f, 0.24f}, 0.04f, {0.30f, 0.70f, 0.40f, 1});
    for (int i = 0; i < 6; ++i) {
        // Six stripes of 0.14 fill the awning from 0.08 to 0.92. The circle under each has a
        // radius of half a stripe, so the scallops meet without gaps; a change of stripe width
        // must change both.
        float x0 = 0.08f + static_cast<float>(i) * 0.14f, x1 = x0 + 0.14f;
        Color stripe = i % 2 ? kWhite : red;
        c.polygon({{x0 + 0.02f, 0.26f}, {x1 + 0.02f, 0.26f}, {x1, 0.44f}, {x0, 0.44f}}, stripe);
        c.circle({(x0 + x1) / 2, 0.44f}, 0.07f, stripe);
    }
    c.roundRect({0.22f, 0.58f}, {0.48f, 0.78f}, 0.02f, kGlass);
    c.roundRect({0.56f, 0.58f}, {0.76f, 0.90f}, 0.02f, {0.62f, 0.40f, 0.25f, 1});
    sticker(c);
}

void school(SpriteCanvas& c) {
    Color navy{0.20f, 0.26f, 0.48f, 1}, gold{1.0f, 0.80f, 0.20f, 1};
    // The cap's lower part is drawn before the board, which hides its top and leaves only the
    // piece below showing.
    c.roundRect({0.28f, 0.42f}, {0.72f, 0.70f}, 0.1f, {0.15f, 0.19f, 0.36f, 1});
    c.polygon({{0.5f, 0.18f}, {0.94f, 0.38f}, {0.5f, 0.58f}, {0.06f, 0.38f}}, navy);
    // The cord drops at x 0.84, the middle of the tassel, and ends 0.02 inside it.
    c.polyline({{0.5f, 0.38f}, {0.84f, 0.44f}, {0.84f, 0.66f}}, 0.035f, gold);
    c.roundRect({0.79f, 0.64f}, {0.89f, 0.80f}, 0.03f, gold);
    c.circle({0.5f, 0.38f}, 0.04f, gold);
    sticker(c);
}

void hospital(SpriteCanvas& c) {
    Color red{0.92f, 0.22f, 0.26f, 1};
    c.roundRect({0.06f, 0.06f}, {0.94f, 0.94f}, 0.22f, red);
    // An inset of 0.06 leaves a red frame, so the white panel needs no sticker to stand out.
    c.roundRect({0.12f, 0.12f}, {0.88f, 0.88f}, 0.17f, kWhite);
    c.roundRect({0.40f, 0.22f}, {0.60f, 0.78f}, 0.03f, red);
    c.roundRect({0.22f, 0.40f}, {0.78f, 0.60f}, 0.03f, red);
}

void park(SpriteCanvas& c) {
    Color green{0.30f, 0.70f, 0.30f, 1};
    c.roundRect({0.44f, 0.55f}, {0.56f, 0.92f}, 0.03f, {0.58f, 0.38f, 0.22f, 1});
    // Three overlapping circles of one colour merge into a single crown.
    c.circle({0.5f, 0.36f}, 0.26f, green);
    c.circle({0.30f, 0.52f}, 0.18f, green);
    c.circle({0.70f, 0.52f}, 0.18f, green);
    c.circle({0.42f, 0.30f}, 0.10f, {0.50f, 0.84f, 0.42f, 1});
    sticker(c);
}

void cafe(SpriteCanvas& c) {
    Color cup{0.86f, 0.46f, 0.30f, 1}, steam{0.62f, 0.66f, 0.74f, 1};
    // The handle is a full ring whose inner part is covered by the cup drawn next.
    c.ring({0.72f, 0.57f}, 0.1f, 0.055f, cup);
    c.polygon({{0.20f, 0.42f}, {0.72f, 0.42f}, {0.66f, 0.82f}, {0.26f, 0.82f}}, cup);
    c.roundRect({0.22f, 0.41f}, {0.70f, 0.48f}, 0.03f, kBrown);
    c.roundRect({0.12f, 0.82f}, {0.82f, 0.89f}, 0.035f, {0.70f, 0.34f, 0.22f, 1});
    // Three equal wisps 0.12 apart, starting 0.07 above the cup's rim.
    for (float x : {0.34f, 0.46f, 0.58f})
        c.polyline({{x, 0.34f}, {x + 0.03f, 0.27f}, {x - 0.02f, 0.20f}, {x + 0.01f, 0.12f}}, 0.03f, steam);
    sticker(c);
}

void station(SpriteCanvas& c) {
    Color body{0.42f, 0.46f, 0.88f, 1};
    // The track lines come first so that the body, which reaches down to 0.80, covers their upper
    // ends at 0.78.
    c.line({0.32f, 0.78f}, {0.16f, 0.95f}, 0.05f, kInk);
    c.line({0.68f, 0.78f}, {0.84f, 0.95f}, 0.05f, kInk);
    c.line({0.22f, 0.89f}, {0.78f, 0.89f}, 0.04f, kInk);
    c.roundRect({0.20f, 0.10f}, {0.80f, 0.80f}, 0.15f, body);
    c.roundRect({0.28f, 0.19f}, {0.72f, 0.46f}, 0.06f, {0.80f, 0.90f, 1.0f, 1});
    c.circle({0.34f, 0.63f}, 0.055f, {1.0f, 0.88f, 0.35f, 1});
    c.circle({0.66f, 0.63f}, 0.055f, {1.0f, 0.88f, 0.35f, 1});
    sticker(c);
}

void office(SpriteCanvas& c) {
    c.roundRect({0.24f, 0.07f}, {0.76f, 0.93f}, 0.03f, {0.42f, 0.52f, 0.68f, 1});
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col) {
            // The last column ends at 0.68 and the last row at 0.74, inside the wall and above the
            // door at 0.80.
            float x = 0.31f + static_cast<float>(col) * 0.14f, y = 0.14f + static_cast<float>(row) * 0.13f;
            c.roundRect({x, y}, {x + 0.09f, y + 0.08f}, 0.01f, {0.82f, 0.92f, 1.0f, 1});
        }
    c.roundRect({0.43f, 0.80f}, {0.57f, 0.93f}, 0.01f, kInk);
    sticker(c);
}

void hand(SpriteCanvas& c) {
    // A corner radius of half the finger's width rounds its tip fully.
    c.roundRect({0.40f, 0.08f}, {0.55f, 0.58f}, 0.075f, kSkin);
    c.roundRect({0.30f, 0.46f}, {0.76f, 0.90f}, 0.13f, kSkin);
    c.line({0.33f, 0.64f}, {0.20f, 0.50f}, 0.11f, kSkin);
    for (float x : {0.58f, 0.69f}) c.line({x, 0.50f}, {x, 0.56f}, 0.1f, kSkin);
    // A darker line goes around the skin first, because the pale skin would blur into the white
    // border.
    c.outline(2.5f, {0.78f, 0.52f, 0.36f, 1});
    sticker(c);
}

void star(SpriteCanvas& c) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        // Ten corners at 36 degree steps, starting straight up, alternate between the outer and
        // inner radius. Corner 0 lands at (0.5, 0.08), corner 1 at about (0.62, 0.37).
        float a = (-90.0f + 36.0f * static_cast<float>(i)) * kDegToRad;
        float r = i % 2 ? 0.2f : 0.45f;
        points.push_back(Vec2{0.5f, 0.53f} + Vec2{std::cos(a), std::sin(a)} * r);
    }
    c.polygon(points, {1.0f, 0.80f, 0.15f, 1});
    c.outline(3, {0.95f, 0.55f, 0.10f, 1});
    sticker(c);
}

}  // namespace

// Has no default case, so a compiler that checks enum switches can report a sprite added without a
// drawing.
void drawSprite(SpriteId id, SpriteCanvas& c) {
    switch (id) {
        // The plain shapes are pure white because kQuadFragment multiplies the sprite by the tint:
        // white takes on the tint exactly.
        case SpriteId::Circle: c.circle({0.5f, 0.5f}, 0.48f, kWhite); break;
        case SpriteId::Ring: c.ring({0.5f, 0.5f}, 0.42f, 0.1f, kWhite); break;
        case SpriteId::RoundedPanel: c.roundRect({0.02f, 0.02f}, {0.98f, 0.98f}, 0.2f, kWhite); break;
        case SpriteId::Arrow:
            // Points right and is symmetric about y 0.5, with a shaft 0.24 thick and a head 0.72
            // high.
            c.polygon({{0.08f, 0.38f},
                       {0.52f, 0.38f},
                       {0.52f, 0.14f},
                       {0.94f, 0.5f},
                       {0.52f, 0.86f},
                       {0.52f, 0.62f},
                       {0.08f, 0.62f}},
                      kWhite);
            break;
        case SpriteId::FastForward:
            c.polygon({{0.10f, 0.22f}, {0.50f, 0.5f}, {0.10f, 0.78f}}, kWhite);
            // Starts at x 0.50, where the first triangle's tip ends, so the two touch.
            c.polygon({{0.50f, 0.22f}, {0.90f, 0.5f}, {0.50f, 0.78f}}, kWhite);
            break;
        case SpriteId::Pause:
            c.roundRect({0.22f, 0.16f}, {0.42f, 0.84f}, 0.05f, kWhite);
            c.roundRect({0.58f, 0.16f}, {0.78f, 0.84f}, 0.05f, kWhite);
            break;
        case SpriteId::Pin: pin(c); break;
        case SpriteId::Coin: coin(c); break;
        case SpriteId::Passenger: passenger(c); break;
        case SpriteId::Taxi: taxi(c); break;
        case SpriteId::Van: van(c); break;
        case SpriteId::Bus: bus(c); break;
        case SpriteId::Wrench: wrench(c); break;
        case SpriteId::FaceHappy: face(c, true); break;
        case SpriteId::FaceSad: face(c, false); break;
        case SpriteId::House: house(c); break;
        case SpriteId::Shop: shop(c); break;
        case SpriteId::School: school(c); break;
        case SpriteId::Hospital: hospital(c); break;
        case SpriteId::Park: park(c); break;
        case SpriteId::Cafe: cafe(c); break;
        case SpriteId::Station: station(c); break;
        case SpriteId::Office: office(c); break;
        case SpriteId::Hand: hand(c); break;
        case SpriteId::Star: star(c); break;
        // Neither value stands for a picture, so the canvas is left as it was.
        case SpriteId::None:
        case SpriteId::Count: break;
    }
}

}  // namespace ft::render

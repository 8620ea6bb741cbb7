/*
 * Checks how passengers are dressed when they start: which pieces are switched on and which
 * colours their materials get. dressed() spawns a group, lets the test alter each passenger's
 * lists, and then runs the one step that dresses them all. The helpers read the result back from
 * active pieces and material colours. Since the choices are random, tests draw a group and check
 * that every result is allowed and that the expected variety turns up.
 */
#include <algorithm>
#include <set>

#include "RideFixture.h"

using fixture::RideFixture;

namespace {

using Pieces = std::vector<ft::Ref<ft::SceneObject>>;

// One colour per material, in material order. The object must carry a mesh renderer itself.
std::vector<ft::Color> coloursOf(const ft::SceneObject& o) {
    std::vector<ft::Color> out;
    for (auto& m : o.get<ft::MeshRenderer>()->materials) out.push_back(m.color);
    return out;
}

// Empty entries are legal in these lists and count as not worn.
int wornCount(const Pieces& list) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](auto& p) { return p && p->activeSelf(); }));
}

bool oneOf(const std::vector<ft::Color>& list, ft::Color c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

}  // namespace

class DressFixture : public RideFixture {
protected:
    // Spawns n passengers, lets `setUp` change each before it starts, then starts them all.
    std::vector<game::OPController*> dressed(int n, const std::function<void(game::OPController&)>& setUp = {}) {
        // All are spawned before the single step, so `setUp` sees each one undressed.
        std::vector<game::OPController*> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(&spawnPassenger());
            if (setUp) setUp(*out.back());
        }
        step();
        return out;
    }
};

TEST_F(DressFixture, AnEmptyHatEntryMeansNoHatAndTheOtherHairStyle) {
    build();
    int bare = 0, hatted = 0;
    // Thirty draws make it very unlikely that the hatless or the hatted kind is missing.
    for (auto* p : dressed(30)) {
        ASSERT_FALSE(p->d_Hats[1]) << "the template's hat list has an empty entry";
        int hats = wornCount(p->d_Hats);
        ASSERT_LE(hats, 1);
        // Hair 1 goes with a hat and hair 0 without one, and the other style must be off.
        ft::SceneObject& hair = *p->d_Hairs[hats == 1 ? 1 : 0];
        EXPECT_TRUE(hair.activeSelf());
        EXPECT_FALSE(p->d_Hairs[hats == 1 ? 0 : 1]->activeSelf());
        EXPECT_TRUE(oneOf(gc->HairColor, coloursOf(hair)[0]));
        for (auto& hat : p->d_Hats) {
            if (!hat || !hat->activeSelf()) continue;
            for (ft::Color c : coloursOf(*hat)) EXPECT_TRUE(oneOf(gc->ClothesColor, c));
        }
        (hats == 1 ? hatted : bare) += 1;
    }
    EXPECT_GT(bare, 0);
    EXPECT_GT(hatted, 0);
}

TEST_F(DressFixture, EachMaterialOfATopTakesItsOwnColour) {
    build();
    bool threeColours = false;
    auto onlyTheHoodie = [](game::OPController& p) {
        ASSERT_EQ(p.d_Tops[2]->name, "Hoodie");
        // With one entry left in the list, every passenger has to wear the hoodie, whose three
        // materials the test needs.
        p.d_Tops = {p.d_Tops[2]};
    };
    for (auto* p : dressed(12, onlyTheHoodie)) {
        ft::SceneObject& top = *p->d_Tops[0];
        EXPECT_TRUE(top.activeSelf());
        auto colours = coloursOf(top);
        ASSERT_EQ(colours.size(), 3u);
        for (ft::Color c : colours) EXPECT_TRUE(oneOf(gc->ClothesColor, c));
        // Two materials may draw the same colour by chance, so one passenger in twelve with three
        // different ones is enough.
        if (colours[0] != colours[1] && colours[1] != colours[2] && colours[0] != colours[2]) threeColours = true;
    }
    EXPECT_TRUE(threeColours);
}

TEST_F(DressFixture, OnePieceOfEachKindAndTrousersShoesGlassesKeepTheirColours) {
    build();
    std::vector<std::vector<std::vector<ft::Color>>> before;
    auto keep = [&](game::OPController& p) {
        before.emplace_back();
        // Colours are stored flat, list after list. The check below must walk the lists in the
        // same order for k to match.
        for (Pieces* list : {&p.d_Pants, &p.d_Shoese, &p.d_Glasses})
            for (auto& piece : *list) before.back().push_back(coloursOf(*piece));
    };
    auto people = dressed(20, keep);
    for (size_t i = 0; i < people.size(); ++i) {
        game::OPController& p = *people[i];
        size_t k = 0;
        for (Pieces* list : {&p.d_Pants, &p.d_Shoese, &p.d_Glasses}) {
            EXPECT_EQ(wornCount(*list), 1);
            for (auto& piece : *list) EXPECT_EQ(coloursOf(*piece), before[i][k++]) << piece->name;
        }
        EXPECT_EQ(wornCount(p.d_Tops), 1);
    }
}

TEST_F(DressFixture, TheWholeBodyTakesTheDrawnSkinColour) {
    build();
    const std::vector<ft::Material> skins = {
        {ft::Color::rgb(10, 20, 30), "a"}, {ft::Color::rgb(40, 50, 60), "b"}, {ft::Color::rgb(70, 80, 90), "c"}};
    auto threePartBody = [&](game::OPController& p) {
        p.bodyMats = skins;
        // Three starting colours that are not among the skins, so a material left unpainted fails
        // the comparison.
        p.m_BodyMesh->materials = {{ft::Color::white(), ""}, {ft::Color::green(), ""}, {ft::Color{1, 0, 0, 1}, ""}};
    };
    std::set<std::string> drawn;
    for (auto* p : dressed(12, threePartBody)) {
        auto body = coloursOf(p->m_BodyMesh->object());
        auto skin = std::find_if(skins.begin(), skins.end(), [&](auto& m) { return m.color == body[0]; });
        ASSERT_NE(skin, skins.end());
        EXPECT_EQ(body, std::vector<ft::Color>(3, skin->color));
        drawn.insert(skin->name);
    }
    EXPECT_GT(drawn.size(), 1u);
}

// The four purchase buttons of the heads-up display, clicked through the pointer.
#include "GameFixture.h"
#include "content/Hud.h"
#include "engine/ui/Button.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/vehicles/carController.h"

using fixture::GameFixture;
using game::GameController;

namespace {

// One button and the part of the wallet it sells from. The stock is a pointer to member rather
// than an address, so a row stays usable after restart() has put a new controller and wallet in
// place.
struct ShopRow {
    const char* button;
    game::Wallet::Stock game::Wallet::*stock;
    const char* classText;
};
const ShopRow kTaxi{"TaxiButton", &game::Wallet::taxi, "Taxi "};
const ShopRow kVan{"VanButton", &game::Wallet::van, "Van "};
const ShopRow kBus{"BusButton", &game::Wallet::bus, "Bus "};
const ShopRow kPeople{"PeopleButton", &game::Wallet::people, "People "};

// Starts every test with the HUD built and one frame run. Tests set prices, levels and money
// straight on the wallet, run a frame so that the buttons follow, and then look at the buttons or
// click them.
class ShopTest : public GameFixture {
protected:
    using Setup = std::function<void(ft::Scene&, GameController&)>;
    void SetUp() override { start(); }
    // `setup` runs after the HUD is built and before anything is created.
    void start(const Setup& setup = {}) {
        build({}, [&](ft::Scene& s, GameController& g) {
            content::buildHud(s, g);
            if (setup) setup(s, g);
        });
        step();
    }
    // A new run from an empty preferences store, which `store` may fill first.
    void restart(const Setup& setup = {}, const std::function<void()>& store = {}) {
        // The order matters: the old scene goes first, then the store is replaced and filled, and
        // only then is the new scene built, so that it starts from the values `store` wrote.
        scene->unload();
        services.emplace<ft::Preferences>(ft::Preferences::inMemory());
        if (store) store();
        start(setup);
    }

    ft::SceneObject& button(const ShopRow& r) { return *scene->find(r.button); }
    // Lit means that the button accepts clicks; the outline and the pulse are checked apart from
    // it.
    bool lit(const ShopRow& r) { return button(r).get<ft::Button>()->interactable; }
    bool outlined(const ShopRow& r) { return button(r).get<ft::Outline>()->enabled(); }
    float scale(const ShopRow& r) { return button(r).localScale().x; }
    std::string label(const ShopRow& r, const char* child) { return button(r).findChild(child)->get<ft::Text>()->text; }
    // Taps the middle of the button on the screen instead of calling its handler, so a click on an
    // unlit button is a fair test too.
    void click(const ShopRow& r) { tapAt(button(r).get<ft::Widget>()->rect().centre()); }
    // Only this button's price is within reach of `money`.
    void onlyAffordable(const ShopRow& r, float money) {
        // The other three prices go to a thousand million, beyond any balance used here, so no
        // other button can light and claim the hint. They stay there until the next restart().
        for (const ShopRow* o : {&kTaxi, &kVan, &kBus, &kPeople})
            if (o->stock != r.stock) (gc->wallet().*o->stock).price = 1e9f;
        gc->wallet().setBalance(money);
    }
    ft::SceneObject& hint() { return *gc->tapIcone; }
};

TEST_F(ShopTest, ExactMoneyLightsAndAClickBuysWhileOneShortDoesNothing) {
    for (const ShopRow* r : {&kTaxi, &kVan, &kBus}) {
        SCOPED_TRACE(r->button);
        restart();
        // Copied before the purchase, because the label check at the end reads the stock's price
        // afresh.
        float price = (gc->wallet().*r->stock).price;
        onlyAffordable(*r, price - 1);
        // The balance was set directly, so a frame has to run before the button's state is read.
        step();
        EXPECT_FALSE(lit(*r));
        click(*r);
        EXPECT_EQ((gc->wallet().*r->stock).level, 0);
        EXPECT_EQ(gc->wallet().balance(), price - 1);

        gc->wallet().setBalance(price);
        step();
        EXPECT_TRUE(lit(*r));
        EXPECT_TRUE(outlined(*r));
        click(*r);
        EXPECT_EQ((gc->wallet().*r->stock).level, 1);
        EXPECT_EQ(gc->wallet().balance(), 0);
        step();
        EXPECT_EQ(label(*r, "Level"), std::string(r->classText) + "1");
        EXPECT_EQ(label(*r, "Price"), "$" + std::to_string(static_cast<int>((gc->wallet().*r->stock).price)));
        // Covers both clicks: the refused one made no car and the paid one made exactly one.
        EXPECT_EQ(all<game::carController>().size(), 1u);
    }
}

TEST_F(ShopTest, PurchaseLeavingTheMoneyShortStopsThePulseAndUnlights) {
    onlyAffordable(kBus, gc->wallet().bus.price);
    step();
    ASSERT_TRUE(lit(kBus));
    // Long enough for the pulse to bring the scale visibly below 1.
    run(0.15f);
    EXPECT_LT(scale(kBus), 0.95f);  // pulsing
    click(kBus);
    EXPECT_EQ(gc->wallet().balance(), 0);
    // No frame is run by hand between the click and these checks: the button must be unlit and
    // back at full size by the time click() returns. The later run of a second shows that the
    // pulse does not resume.
    EXPECT_FALSE(lit(kBus));
    EXPECT_FALSE(outlined(kBus));
    EXPECT_EQ(scale(kBus), 1);
    run(1);
    EXPECT_EQ(scale(kBus), 1);
}

// Levels 4 and 5 lie on either side of the limit for moving the hint. A van at level 5 is the odd
// case: the hint is shown but stays where it was, with its text.
TEST_F(ShopTest, LitButtonTakesTheHintForTheFirstPurchasesOnly) {
    struct Case {
        const ShopRow* row;
        int level;
        bool shown, moved;
    } cases[] = {
        {&kTaxi, 0, true, true},   {&kVan, 4, true, true},  {&kBus, 4, true, true},   {&kPeople, 4, true, true},
        {&kTaxi, 5, false, false}, {&kVan, 5, true, false}, {&kBus, 7, false, false}, {&kPeople, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row->button) + " " + std::to_string(c.level));
        restart();
        ft::SceneObject* home = hint().parent();
        // Starts in the opposite state, so a button that left the hint alone would fail either
        // way.
        hint().setActive(!c.shown);  // so that both outcomes show
        (gc->wallet().*c.row->stock).level = c.level;
        // Level and money are both in place before the frame in which the button lights, since the
        // level decides what happens to the hint.
        onlyAffordable(*c.row, (gc->wallet().*c.row->stock).price);
        step();
        ASSERT_TRUE(lit(*c.row));
        EXPECT_EQ(hint().activeSelf(), c.shown);
        std::string text = hint().child(0)->get<ft::Text>()->text;
        if (c.moved) {
            // A moved hint becomes a child of the button, at its origin and at unit scale, and
            // loses its text; otherwise it keeps its parent and still reads "Tap!".
            EXPECT_EQ(hint().parent(), &button(*c.row));
            EXPECT_EQ(hint().localPosition(), ft::Vec3{});
            EXPECT_EQ(hint().localScale(), ft::Vec3::one());
            EXPECT_EQ(text, "");
        } else {
            EXPECT_EQ(hint().parent(), home);
            EXPECT_EQ(text, "Tap!");
        }
    }
}

TEST_F(ShopTest, ButtonTheSceneLeftLitNeitherPulsesNorTakesTheHintUntilUnlitOnce) {
    restart(
        [](ft::Scene& s, GameController& g) {
            for (auto* price : {&g.wallet().taxi.price, &g.wallet().van.price, &g.wallet().people.price}) *price = 1e9f;
            // Pulse, outline and hint come with the change from unlit to lit. A button already lit
            // before the first frame, with money enough to stay lit, does not go through that
            // change.
            s.find(kBus.button)->get<ft::Button>()->interactable = true;
        },
        [&] { prefs().setFloat("totalMoney", 500); });  // affordable from the first frame
    run(1);
    EXPECT_TRUE(lit(kBus));
    EXPECT_EQ(scale(kBus), 1);
    EXPECT_FALSE(outlined(kBus));
    EXPECT_FALSE(hint().activeSelf());

    // One frame without money unlights the button, so the 500 set next lights it anew and brings
    // the hint and the pulse.
    gc->wallet().setBalance(0);
    step();
    EXPECT_FALSE(lit(kBus));
    gc->wallet().setBalance(500);
    step();
    EXPECT_TRUE(hint().activeSelf());
    EXPECT_EQ(hint().parent(), &button(kBus));
    run(0.15f);
    EXPECT_LT(scale(kBus), 0.95f);
}

TEST_F(ShopTest, PeopleClicksSpawnPassengersAndChangeNoPriceOrCounter) {
    onlyAffordable(kPeople, 1000);
    step();
    // Shown by hand, so that the check after the clicks can tell whether they hide it.
    hint().setActive(true);
    // Counted first, as the town may already hold passengers; only the difference matters.
    size_t before = all<game::OPController>().size();
    for (int i = 0; i < 3; ++i) {
        click(kPeople);
        step();
    }
    EXPECT_EQ(all<game::OPController>().size(), before + 3);
    EXPECT_EQ(gc->wallet().people.price, 100);
    EXPECT_EQ(gc->wallet().people.level, 1);
    // Three clicks at a price of 100 would leave 700 if they were charged; the balance stays at
    // 1000, so the price only decides whether the button is lit.
    EXPECT_EQ(gc->wallet().balance(), 1000);
    EXPECT_TRUE(hint().activeSelf());
    EXPECT_EQ(label(kPeople, "Price"), "$100");
    EXPECT_EQ(label(kPeople, "Level"), "People 1");
}

TEST_F(ShopTest, AfterARestartThePeopleButtonShowsTheTaxiPrice) {
    restart({}, [&] {
        prefs().setFloat("pPrice", 240);  // where a taxi purchase keeps the taxi price
        // One short of the stored 240, so the button must be unlit now and light when the balance
        // reaches 240 exactly.
        prefs().setFloat("totalMoney", 239);
    });
    step();
    EXPECT_EQ(label(kPeople, "Price"), "$240");
    EXPECT_FALSE(lit(kPeople));
    gc->wallet().setBalance(240);
    step();
    EXPECT_TRUE(lit(kPeople));
}

}  // namespace

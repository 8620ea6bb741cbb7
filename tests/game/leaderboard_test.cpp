// The leaderboard: the player among nine invented rivals, richest first.
#include <regex>
#include <set>

#include "GameFixture.h"
#include "engine/ui/Text.h"
#include "game/frontend/LeaderboardView.h"

using fixture::GameFixture;

namespace {

// Ten names for nine rivals, so each full board leaves one out. They hold no spaces, because the
// row pattern further down reads a name as a single \w+.
const std::vector<std::string> kNames = {"Ann", "Bob", "Cy", "Di", "Ed", "Flo", "Gus", "Hal", "Never9", "Never10"};

class LeaderboardTest : public GameFixture {
protected:
    game::LeaderboardView* view = nullptr;
    std::vector<ft::Text*> labels;

    // A board with `rows` labels; `money` is what the player has saved.
    void show(int rows, float money) {
        prefs().setFloat("totalMoney", money);
        build({}, [&](ft::Scene& s, game::GameController&) {
            auto& board = s.create("Board");
            view = &board.add<game::LeaderboardView>();
            view->Name = kNames;
            // Labels are appended in rank order, so index k shows rank k + 1; the tests count on
            // that.
            for (int i = 0; i < rows; ++i) {
                labels.push_back(&s.create("Row", &board).add<ft::Text>());
                view->LeaderboradTextView.emplace_back(*labels.back());
            }
        });
        step();
    }
    // Switching the object off and on makes the view fill its labels again. Callers read the
    // labels straight afterwards without stepping a frame.
    void showAgain() {
        view->object().setActive(false);
        view->object().setActive(true);
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (auto* l : labels) out.push_back(l->text);
        return out;
    }
    // Gives the 1-based rank, or 0 when no label shows the player.
    int rankOfYou() const {
        for (size_t k = 0; k < labels.size(); ++k)
            if (labels[k]->text.find("   You   ") != std::string::npos) return static_cast<int>(k) + 1;
        return 0;
    }
};

TEST_F(LeaderboardTest, PlayerRowIsRankedByMoneyAndGreen) {
    struct Case {
        float money;
        int rank;
        const char* text;
    } cases[] = {
        {2e8f, 1, "1.   You   $200M"},
        {5e5f, 10, "10.   You   $500K"},
        {12.9f, 10, "10.   You   $12"},  // truncated, not rounded
    };
    // Rivals hold 1M to 100M, so 200M must come first, while 500K and 12 must come last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The pointers belong to the scene about to be unloaded, so they are dropped before show()
        // collects new ones.
        labels.clear();
        if (scene) scene->unload();
        show(10, c.money);
        ASSERT_EQ(rankOfYou(), c.rank);
        EXPECT_EQ(labels[c.rank - 1]->text, c.text);
        for (size_t k = 0; k < labels.size(); ++k)
            EXPECT_EQ(labels[k]->color, static_cast<int>(k) == c.rank - 1 ? ft::Color::green() : ft::Color::white());
    }
}

TEST_F(LeaderboardTest, RivalsAreNineDifferentNamesInMillionsRichestFirst) {
    // 500K is below the poorest rival, which keeps the player on the tenth label and leaves the
    // first nine to rivals.
    show(10, 5e5f);
    const std::regex row(R"((\d+)\.   (\w+)   \$([\d.]+)M)");
    for (int round = 0; round < 30; ++round) {
        // Counted in millions, so this start value is far above the cap of 100 and the first
        // comparison passes.
        double previous = 1e9;
        std::set<std::string> names;
        for (int k = 0; k < 9; ++k) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(labels[k]->text, m, row)) << labels[k]->text;
            EXPECT_EQ(std::stoi(m[1]), k + 1);
            EXPECT_NE(std::find(kNames.begin(), kNames.end(), m[2].str()), kNames.end()) << m[2];
            EXPECT_TRUE(names.insert(m[2]).second) << m[2] << " twice";
            double millions = std::stod(m[3]);
            EXPECT_GE(millions, 1);
            EXPECT_LE(millions, 100);
            EXPECT_LE(millions, previous);
            previous = millions;
        }
        showAgain();
    }
}

// With fewer names than rivals a name comes back only once every name is on the board.
TEST_F(LeaderboardTest, AShortListShowsEveryNameBeforeOneComesBack) {
    show(10, 5e5f);
    view->Name.assign(kNames.begin(), kNames.begin() + 8);
    for (int round = 0; round < 30; ++round) {
        showAgain();
        std::set<std::string> names;
        // Cuts off the rank: in "1.   Ann   $5M" the mark is found at 1, and 1 + 4 is where "Ann"
        // begins. The next loop cuts the money off as well.
        for (int k = 0; k < 9; ++k) names.insert(labels[k]->text.substr(labels[k]->text.find(".   ") + 4));
        std::set<std::string> shown;
        for (const std::string& n : names) shown.insert(n.substr(0, n.find("   $")));
        // Nine rows showing all eight names means exactly one name appears twice.
        EXPECT_EQ(shown, std::set<std::string>(kNames.begin(), kNames.begin() + 8));
    }
}

TEST_F(LeaderboardTest, FewerLabelsShowOnlyTheTopRanks) {
    show(3, 5e5f);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(labels[k]->text.rfind(std::to_string(k + 1) + ".   ", 0), 0u);
    // With 500K the player ranks tenth, beyond the three labels.
    EXPECT_EQ(rankOfYou(), 0);
}

TEST_F(LeaderboardTest, ShowingAgainDrawsNewRivalsAndReadsTheMoneyAfresh) {
    show(10, 5e5f);
    auto before = texts();
    // 300M beats the rivals' cap of 100M, so the player moves from last to first.
    gc->wallet().setBalance(3e8f);
    showAgain();
    EXPECT_NE(texts(), before);
    EXPECT_EQ(labels[0]->text, "1.   You   $300M");
    EXPECT_EQ(rankOfYou(), 1);
}

}  // namespace

/*
 * Feeds game::checkSavedProgress a store holding valid, out-of-range and wrongly typed values,
 * then compares the store, the returned count and the reported lines with what is expected. A
 * callback gathers the lines in a vector. A value out of range is replaced in the store and
 * counted; a known key of the wrong kind is reported but neither replaced nor counted. Keys the
 * game does not know pass through without a line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/SavedProgress.h"

namespace {

using ft::PrefValue;

TEST(SavedProgress, ValuesOutOfRangeTakeTheNearestValidOneAndTheRestIsKept) {
    struct Case {
        const char* key;
        PrefValue saved, expected;
    };
    // Rows whose two values are equal check that a valid or foreign value is left alone. The
    // others are pulled to the nearer bound: tLevel -5 becomes 0, and bLevel 2147483647 becomes
    // kMaxLevel.
    const std::vector<Case> cases = {
        {"totalMoney", PrefValue::ofFloat(-50), PrefValue::ofFloat(0)},
        {"totalMoney", PrefValue::ofFloat(3e38f), PrefValue::ofFloat(3e38f)},
        {"vPrice", PrefValue::ofFloat(-1000), PrefValue::ofFloat(0)},
        {"pPrice", PrefValue::ofFloat(-0.5f), PrefValue::ofFloat(0)},
        {"bPrice", PrefValue::ofFloat(380), PrefValue::ofFloat(380)},
        {"tLevel", PrefValue::ofInt(-5), PrefValue::ofInt(0)},
        {"bLevel", PrefValue::ofInt(2147483647), PrefValue::ofInt(game::kMaxLevel)},
        {"vLevel", PrefValue::ofInt(game::kMaxLevel), PrefValue::ofInt(game::kMaxLevel)},
        {"pLevel", PrefValue::ofInt(0), PrefValue::ofInt(0)},
        {"crashes", PrefValue::ofInt(-3), PrefValue::ofInt(0)},
        {"carsBought", PrefValue::ofInt(12), PrefValue::ofInt(12)},
        {"played", PrefValue::ofFloat(-60), PrefValue::ofFloat(0)},
        {"bestFare", PrefValue::ofFloat(-20), PrefValue::ofFloat(0)},
        {"earnedMinute59", PrefValue::ofFloat(-1), PrefValue::ofFloat(0)},
        {"earnedMinute60", PrefValue::ofFloat(-1), PrefValue::ofFloat(-1)},  // no such minute: not ours
        {"someoneElses", PrefValue::ofInt(-7), PrefValue::ofInt(-7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ft::Preferences prefs;
        if (c.saved.kind == ft::PrefKind::Int) prefs.setInt(c.key, c.saved.intValue);
        else prefs.setFloat(c.key, c.saved.floatValue);
        // A bystander key, to show that a replacement leaves the rest of the store alone.
        prefs.setInt("kept", 4);
        std::vector<std::string> lines;
        int replaced = game::checkSavedProgress(prefs, [&](const std::string& l) { lines.push_back(l); });
        EXPECT_EQ(prefs.values().at(c.key), c.expected);
        EXPECT_EQ(prefs.getInt("kept", 0), 4);
        // Each case has a store of its own, so the count and the number of lines are both 1 or
        // both 0.
        const bool changed = !(c.saved == c.expected);
        EXPECT_EQ(replaced, changed ? 1 : 0);
        // Has to be an ASSERT, as lines[0] is read below and must exist.
        ASSERT_EQ(lines.size(), changed ? 1u : 0u);
        if (changed) {
            // Searching backwards from position 0 can match only at the start, so 0 means the line
            // has this prefix.
            EXPECT_EQ(lines[0].rfind("faretown: saved " + std::string(c.key) + " ", 0), 0u) << lines[0];
        }
    }
}

TEST(SavedProgress, AKnownKeyOfTheWrongKindIsReportedInOneLineAndPlaysNoPart) {
    struct Case {
        const char* key;
        PrefValue saved;
        // Null where no line is expected.
        const char* line;
    };
    const Case cases[] = {
        {"totalMoney", PrefValue::ofInt(500),
         "faretown: saved totalMoney int 500 is the wrong kind (a float is expected); the game uses its default"},
        {"tLevel", PrefValue::ofFloat(-5),
         "faretown: saved tLevel float -5 is the wrong kind (an int is expected); the game uses its default"},
        {"someoneElses", PrefValue::ofFloat(2.5), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ft::Preferences prefs;
        if (c.saved.kind == ft::PrefKind::Int) prefs.setInt(c.key, c.saved.intValue);
        else prefs.setFloat(c.key, c.saved.floatValue);
        std::vector<std::string> lines;
        EXPECT_EQ(game::checkSavedProgress(prefs, [&](const std::string& l) { lines.push_back(l); }), 0);
        EXPECT_EQ(lines, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
        EXPECT_EQ(prefs.values().at(c.key), c.saved);  // kept until the game writes the key again
    }
}

TEST(SavedProgress, OneLineEachNamingTheValueTheRangeAndTheReplacement) {
    ft::Preferences prefs;
    // Stored before vPrice but reported after it: the lines do not follow the order of writing,
    // and the comparison below fixes their order.
    prefs.setInt("tLevel", -5);
    prefs.setFloat("vPrice", -1000);
    std::vector<std::string> lines;
    game::checkSavedProgress(prefs, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(lines, (std::vector<std::string>{"faretown: saved vPrice -1000 is out of range (0 or more); using 0",
                                               "faretown: saved tLevel -5 is out of range (0 to 1000); using 0"}));
}

}  // namespace

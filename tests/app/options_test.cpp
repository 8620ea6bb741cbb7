// The command line: both value forms, '--', strict numbers, and one line for each mistake.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// Takes the list by value, so putting the program name in front, where argv has it, leaves the
// caller's case unchanged. No null pointer follows the last argument, so the parser has to go by
// the count.
app::ParseResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "faretown");
    return app::parseOptions(static_cast<int>(args.size()), args.data());
}

// The brackets make stray spaces visible in a failure message: the argument " 5" prints as [ 5].
std::string joined(const std::vector<const char*>& args) {
    std::string line;
    for (const char* a : args) line += std::string("[") + a + "] ";
    return line;
}

TEST(Options, ValuesFollowAsTheNextArgumentOrAfterEquals) {
    struct Case {
        std::vector<const char*> args;
        double seconds;
        std::uint64_t seed;
        const char* dataDir;
    };
    // Cases that leave out the seed expect 1, and a null dataDir means that none was given. The
    // form 2.5e1 shows that exponents are accepted and reads as 25.
    const Case cases[] = {
        {{"--headless", "--seconds", "5", "--seed", "7", "--data-dir", "d"}, 5, 7, "d"},
        {{"--headless", "--seconds=5", "--seed=7", "--data-dir=d"}, 5, 7, "d"},
        {{"--headless", "--seconds=2.5e1", "--data-dir=a=b"}, 25, 1, "a=b"},  // only the first '=' splits
        {{"--headless", "--seconds", "5", "--"}, 5, 1, nullptr},              // '--' ends the options
        {{"--headless", "--seconds", ".5"}, 0.5, 1, nullptr},
    };
    for (const Case& c : cases) {
        app::ParseResult r = parse(c.args);
        ASSERT_TRUE(r.ok()) << joined(c.args) << "-> " << r.error;
        EXPECT_TRUE(r.options.headless);
        // Exact comparison works because 5, 25 and 0.5 all have exact binary forms.
        EXPECT_EQ(r.options.seconds, c.seconds) << joined(c.args);
        EXPECT_EQ(r.options.seed, c.seed) << joined(c.args);
        EXPECT_EQ(r.options.dataDir.value_or(""), c.dataDir ? c.dataDir : "") << joined(c.args);
    }
}

TEST(Options, AClockIsSecondsSince1970) {
    app::ParseResult r = parse({"--headless", "--seconds", "5", "--clock=1800000000.5"});
    ASSERT_TRUE(r.ok()) << r.error;
    // The half second must survive, which a double can hold at this size and a float cannot. The
    // fallback of -1 makes a missing clock fail the comparison.
    EXPECT_EQ(r.options.clock.value_or(-1), 1800000000.5);
    // Without the option the clock stays unset, which a caller can tell apart from time 0.
    EXPECT_FALSE(parse({"--headless", "--seconds", "5"}).options.clock.has_value());
}

TEST(Options, MistakesGetOneLineNamingThem) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // Many of these values would pass the C library's own conversions: strtod skips the space in "
    // 5", reads "0x10" and "inf", and stops quietly after the 1 of "1e", while strtoull takes "+3"
    // and even "-1". The parser has to refuse them all. The later cases cover missing values,
    // unknown names and options that do not go together.
    const Case cases[] = {
        {{"--headless", "--seconds", "0x10"}, "--seconds needs a number"},
        {{"--headless", "--seconds", " 5"}, "--seconds needs a number"},
        {{"--headless", "--seconds", "5 "}, "--seconds needs a number"},
        {{"--headless", "--seconds", "inf"}, "--seconds needs a number"},
        {{"--headless", "--seconds", "1e"}, "--seconds needs a number"},
        {{"--headless", "--seconds="}, "--seconds needs a number"},
        {{"--headless", "--seconds", "5", "--seed", "+3"}, "--seed needs a whole number"},
        {{"--headless", "--seconds", "5", "--seed", "0x3"}, "--seed needs a whole number"},
        {{"--headless", "--seconds", "5", "--seed", "-1"}, "--seed needs a whole number"},
        {{"--samples", " 4"}, "--samples needs a whole number"},
        {{"--clock", "-5"}, "--clock needs a time in seconds since 1970"},
        {{"--clock", "yesterday"}, "--clock needs a time in seconds since 1970"},
        {{"--size", "0x10x720"}, "--size needs WIDTHxHEIGHT"},
        {{"--headless", "--seconds"}, "--seconds needs a value"},
        {{"--dump-state="}, "--dump-state needs a file"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--speed", "2"}, "unknown option '--speed'"},
        {{"-x"}, "unknown option '-x'"},
        {{"seconds"}, "unexpected argument 'seconds'"},
        {{"--headless", "--seconds", "5", "--", "--seed", "2"}, "unexpected argument '--seed'"},
        {{"--headless"}, "--headless needs --seconds N"},
        {{"--export-save", "a", "--import-save", "b"}, "one at a time"},
        {{"--export-save", "a", "--headless", "--seconds", "5"}, "only takes --data-dir"},
    };
    for (const Case& c : cases) {
        app::ParseResult r = parse(c.args);
        ASSERT_FALSE(r.ok()) << joined(c.args);
        // Matches a part of the message, so a case need not spell out the whole line.
        EXPECT_NE(r.error.find(c.says), std::string::npos) << joined(c.args) << "-> " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

// None of these needs --headless or --seconds. The export takes its file as the next argument and
// the import after an equals sign, so both forms are covered for saves.
TEST(Options, VersionHelpAndSaveCarryingStandAlone) {
    EXPECT_TRUE(parse({"--version"}).options.version);
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"-h"}).options.help);
    app::ParseResult exported = parse({"--data-dir", "d", "--export-save", "out.txt"});
    ASSERT_TRUE(exported.ok()) << exported.error;
    EXPECT_EQ(exported.options.exportSave.value_or(""), "out.txt");
    app::ParseResult imported = parse({"--import-save=in.txt"});
    ASSERT_TRUE(imported.ok()) << imported.error;
    EXPECT_EQ(imported.options.importSave.value_or(""), "in.txt");
}

// The help text (and the manual page made from it) names only options the parser knows, and
// says what each exit status means.
TEST(Options, HelpNamesKnownOptionsAndTheExitStatuses) {
    // Kept in a named string because the regex iterator walks its characters and would dangle over
    // a temporary.
    const std::string help = app::usage();
    // An entry is a new line, two spaces and the option's name. One space and a capital word after
    // it mark an option that takes a value: "--seconds N" matches with " N" as the second group.
    std::regex entry(R"(\n  (--[a-z-]+)( [A-Z]+)?)");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), entry); it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[1];
        std::vector<const char*> args = {name.c_str()};
        // The value is a mere filler. An error about the value or about a missing companion option
        // is accepted below; only "unknown option" fails.
        if ((*it)[2].matched) args.push_back("1");
        app::ParseResult r = parse(args);
        EXPECT_EQ(r.error.find("unknown option"), std::string::npos) << name << ": " << r.error;
    }
    // Guards the loop above, which would find no entries and pass if the layout of the help text
    // changed.
    EXPECT_NE(help.find("\n  --seconds N "), std::string::npos);
    const std::size_t statuses = help.find("\nexit status:\n");
    ASSERT_NE(statuses, std::string::npos);
    // The search starts at the heading, so a similar line earlier in the help cannot stand in for
    // a status.
    for (const char* status : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  3 "})
        EXPECT_NE(help.find(status, statuses), std::string::npos) << status;
}

}  // namespace

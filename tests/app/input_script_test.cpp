/*
 * Checks text scripts of pointer input, from parsing to the frame on which each action arrives.
 * parseInputScript turns text and a file label into lines or an error, formatScriptLine turns a
 * line back into text, and ScriptPlayer feeds parsed lines to the Input service. For each frame,
 * beforeFrame has to come before Input::beginFrame, and the pointer is read after both.
 */
#include <gtest/gtest.h>

#include "app/harness/InputScript.h"
#include "app/harness/ScriptPlayer.h"
#include "engine/input/Input.h"
#include "engine/scene/Services.h"
#include "engine/view/Screen.h"

using app::parseInputScript;
using app::ScriptLine;

TEST(InputScript, ABadLineNamesTheFileTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", "s.txt:2: unknown command 'jump'"},
        {"press wrold 1 2 3", "s.txt:1: unknown target 'wrold' (screen, world, object or widget)"},
        {"# ok\n\nmove screen 1", "s.txt:3: screen needs 2 numbers"},
        {"wait -1", "s.txt:1: wait needs a number of seconds from 0 to 86400"},
        {"finger 0 press screen 1 2", "s.txt:1: finger needs an id from 1 to 9"},
        {"dump ../../etc/x.json", "s.txt:1: dump needs a relative file name without '..'"},
        {"dump /tmp/x.json", "s.txt:1: dump needs a relative file name without '..'"},
        {"click object", "s.txt:1: object needs a name"},
        {"press screen nan 2", "s.txt:1: 'nan' is not a usable number"},
    };
    for (const Case& c : cases) {
        auto r = parseInputScript(c.text, "s.txt");
        EXPECT_EQ(r.error, c.error) << c.text;
        // One bad line voids the whole script: the valid "wait 1" of the first case is not kept
        // either.
        EXPECT_TRUE(r.lines.empty());
    }
}

TEST(InputScript, LinesReadBackAsTheyAreWritten) {
    const char* text =
        "wait 1.5\nframes 3\npress screen 10 20\nmove world 1.25 0 -3\nrelease object Car 12\n"
        "finger 2 move screen 5 6\nclick widget TaxiButton\nscroll -2.5\ndump out/a.json\n";
    auto first = parseInputScript(text, "s");
    ASSERT_TRUE(first.ok()) << first.error;
    std::string again;
    for (auto& l : first.lines) again += app::formatScriptLine(l) + "\n";
    EXPECT_EQ(again, text);
    // An object's name runs to the end of the line, spaces included.
    EXPECT_EQ(first.lines[4].target.name, "Car 12");
    EXPECT_EQ(first.lines[4].line, 5);
}

TEST(ScriptPlayer, LinesAfterFramesNComeNFramesLater) {
    ft::Services services;
    services.get<ft::Screen>().height = 100;
    auto parsed =
        parseInputScript("press screen 10 10\nframes 1\nmove screen 20 10\nframes 2\nrelease screen 30 10\n", "s");
    ASSERT_TRUE(parsed.ok());
    app::ScriptPlayer player(parsed.lines, "s", ".", {});
    auto& input = services.get<ft::Input>();
    std::vector<float> x;
    std::vector<bool> held;
    // Frame 0 presses at 10, "frames 1" puts the move to 20 on frame 1, and "frames 2" puts the
    // release at 30 on frame 3. Frame 4 has no line left and keeps the last position.
    for (int frame = 0; frame < 5; ++frame) {
        std::string error;
        ASSERT_TRUE(player.beforeFrame(services, nullptr, error)) << error;
        input.beginFrame();
        x.push_back(input.pointerPosition().x);
        held.push_back(input.primaryHeld());
    }
    EXPECT_EQ(x, (std::vector<float>{10, 20, 20, 30, 30}));
    EXPECT_EQ(held, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_TRUE(player.finished());
}

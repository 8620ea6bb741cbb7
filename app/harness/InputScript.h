#pragma once
// Input scripts: timed input lines played into the game as a finger or mouse would, for
// replays, bug reports and tests from outside. One command per line; '#' starts a comment.
//
//   wait SECONDS                      let game time pass (whole frames at 60 per second)
//   frames N                          let N frames pass
//   press|move|release TARGET         the primary pointer (finger 0)
//   finger ID press|move|release TARGET   another finger (ID 1..9), e.g. for a pinch
//   click TARGET                      press, then release one frame later
//   scroll AMOUNT                     the scroll wheel (positive zooms in)
//   dump FILE                         write the state dump now (a relative path, no "..",
//                                     taken from the script's folder)
// TARGET is one of:
//   screen X Y        pixels from the top-left corner of the screen
//   world X Y Z       a world point, seen through the main camera
//   object NAME       the named object's position (names as the state dump shows them)
//   widget NAME       the centre of the named widget
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace app {

// The longest script the game reads (about a day of recorded self-play), like the save's limit;
// a recording that would be longer is not written.
inline constexpr std::size_t kMaxScriptBytes = 64 << 20;

struct ScriptTarget {
    enum class Kind { Screen, World, Object, Widget };
    Kind kind = Kind::Screen;
    ft::Vec3 point;    // screen: x, y; world: x, y, z
    std::string name;  // object or widget
};

struct ScriptLine {
    enum class Op { Wait, Frames, Press, Move, Release, Click, Scroll, Dump };
    Op op = Op::Wait;
    int line = 0;    // 1-based line in the file
    int finger = 0;  // 0 is the primary pointer
    double seconds = 0;
    long long frames = 0;
    float amount = 0;
    ScriptTarget target;
    std::string file;  // dump
};

struct ScriptParse {
    std::vector<ScriptLine> lines;
    std::string error;  // "FILE:LINE: what is wrong"; empty when ok()
    bool ok() const { return error.empty(); }
};

ScriptParse parseInputScript(std::string_view text, const std::string& fileName);

// The text of one line, as parseInputScript reads it back (used to record what autoplay did).
std::string formatScriptLine(const ScriptLine& line);

}  // namespace app

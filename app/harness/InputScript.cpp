/*
 * Turns input script text into ScriptLine records and turns such records back into text.
 * parseInputScript cuts the text into lines, strips comments and hands each remaining line to
 * parseLine, which picks the command by its first word and leaves pointer targets to parseTarget.
 * The helpers report trouble as a message, with an empty string meaning success, and
 * parseInputScript puts the file name and line number in front. The first bad line ends the parse
 * and empties the result, so a caller gets a whole script or none. formatScriptLine goes the other
 * way and must keep to the grammar parseLine accepts.
 */
#include "app/harness/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace app {

namespace {

// The error texts in parseLine spell these limits out as 86400 and 5184000 (24 * 3600 * 60), so
// change both together.
constexpr double kMaxWaitSeconds = 24 * 3600;
constexpr long long kMaxFrames = 24LL * 3600 * 60;
constexpr float kMaxCoordinate = 1e6f;

// The returned views point into the caller's text and are valid only as long as it is. Runs of
// blanks count as one separator, so a blank line gives an empty list.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be consumed, so "12x" fails. The isfinite test refuses "nan", "inf" and
// values too large for a double, which lets callers do plain range comparisons afterwards.
bool number(std::string_view w, double& out) {
    std::string s(w);
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// Fails on trailing characters, so "1.5" is refused, and on a value that overflows long long.
bool integer(std::string_view w, long long& out) {
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && p == w.data() + w.size();
}

// Rest of the line after the first `skip` words, with inner blanks kept (names hold spaces).
std::string restAfter(std::string_view line, size_t skip) {
    size_t i = 0;
    for (size_t w = 0; w < skip; ++w) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = line.size();
    while (j > i && (line[j - 1] == ' ' || line[j - 1] == '\t')) --j;
    return std::string(line.substr(i, j - i));
}

// The path is checked part by part: "a/../b" is refused while "a..b" passes. Backslashes are
// refused outright because the split below knows only '/'.
bool safeRelativePath(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos) return false;
    std::stringstream parts(p);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == "..") return false;
    return true;
}

// Parses TARGET starting at word `at`; returns an error text or "".
std::string parseTarget(std::string_view line, const std::vector<std::string_view>& w, size_t at, ScriptTarget& t) {
    if (at >= w.size()) return "a target is missing (screen X Y, world X Y Z, object NAME or widget NAME)";
    std::string_view kind = w[at];
    auto coords = [&](int n) -> std::string {
        // The count must match exactly, so extra words are an error too: "press screen 10 20" has
        // at = 1 and n = 2, which makes 4 words.
        if (w.size() != at + 1 + n) return std::string(kind) + " needs " + std::to_string(n) + " numbers";
        float* slots[3] = {&t.point.x, &t.point.y, &t.point.z};
        for (int k = 0; k < n; ++k) {
            double v;
            if (!number(w[at + 1 + k], v) || std::fabs(v) > kMaxCoordinate)
                return "'" + std::string(w[at + 1 + k]) + "' is not a usable number";
            *slots[k] = static_cast<float>(v);
        }
        return "";
    };
    if (kind == "screen") {
        t.kind = ScriptTarget::Kind::Screen;
        return coords(2);
    }
    if (kind == "world") {
        t.kind = ScriptTarget::Kind::World;
        return coords(3);
    }
    if (kind == "object" || kind == "widget") {
        t.kind = kind == "object" ? ScriptTarget::Kind::Object : ScriptTarget::Kind::Widget;
        // The name is taken from the raw line, not from the words, to keep its inner blanks. For
        // "press object Taxi 2", at is 1, so two words are skipped and "Taxi 2" remains.
        t.name = restAfter(line, at + 1);
        return t.name.empty() ? std::string(kind) + " needs a name" : "";
    }
    return "unknown target '" + std::string(kind) + "' (screen, world, object or widget)";
}

// The line must hold at least one word, since w[0] is read unchecked; parseInputScript skips blank
// lines first. On an error `out` may be partly filled and is to be dropped.
std::string parseLine(std::string_view line, ScriptLine& out) {
    auto w = words(line);
    std::string_view cmd = w[0];
    // Leaves `op` untouched when the word is no pointer verb, so a failed try does not disturb the
    // tests that follow.
    auto pointerOp = [](std::string_view v, ScriptLine::Op& op) {
        if (v == "press") op = ScriptLine::Op::Press;
        else if (v == "move") op = ScriptLine::Op::Move;
        else if (v == "release") op = ScriptLine::Op::Release;
        else return false;
        return true;
    };
    if (cmd == "wait") {
        out.op = ScriptLine::Op::Wait;
        if (w.size() != 2 || !number(w[1], out.seconds) || out.seconds < 0 || out.seconds > kMaxWaitSeconds)
            return "wait needs a number of seconds from 0 to 86400";
        return "";
    }
    if (cmd == "frames") {
        out.op = ScriptLine::Op::Frames;
        if (w.size() != 2 || !integer(w[1], out.frames) || out.frames < 0 || out.frames > kMaxFrames)
            return "frames needs a whole number of frames from 0 to 5184000";
        return "";
    }
    if (cmd == "scroll") {
        out.op = ScriptLine::Op::Scroll;
        double v;
        if (w.size() != 2 || !number(w[1], v) || std::fabs(v) > 1000)
            return "scroll needs an amount from -1000 to 1000";
        out.amount = static_cast<float>(v);
        return "";
    }
    if (cmd == "dump") {
        out.op = ScriptLine::Op::Dump;
        out.file = restAfter(line, 1);
        if (!safeRelativePath(out.file)) return "dump needs a relative file name without '..'";
        return "";
    }
    if (cmd == "click") {
        out.op = ScriptLine::Op::Click;
        return parseTarget(line, w, 1, out.target);
    }
    if (pointerOp(cmd, out.op)) return parseTarget(line, w, 1, out.target);
    if (cmd == "finger") {
        long long id;
        // The size test comes first because it guards w[1] and w[2]. Id 0 is refused: the primary
        // pointer is written without the finger prefix.
        if (w.size() < 3 || !integer(w[1], id) || id < 1 || id > 9) return "finger needs an id from 1 to 9";
        out.finger = static_cast<int>(id);
        if (!pointerOp(w[2], out.op)) return "finger " + std::to_string(id) + " needs press, move or release";
        return parseTarget(line, w, 3, out.target);
    }
    return "unknown command '" + std::string(cmd) + "'";
}

// The cast matters where char is signed: bytes of 0x80 and up, as in UTF-8 names, would otherwise
// be negative and count as control bytes. Tab is let through as a word separator.
bool controlByte(char c) {
    auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7f;
}

// Floats (coordinates, scroll amounts) read back exactly from 9 digits.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Seconds are doubles: the shortest text that reads back as the same value.
std::string seconds(double v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    return std::string(buf, res.ptr);
}

}  // namespace

ScriptParse parseInputScript(std::string_view text, const std::string& fileName) {
    ScriptParse result;
    int lineNo = 0;
    size_t pos = 0;
    // Uses <= so that empty text, or the empty piece after a final newline, still gets a pass; the
    // breaks on end == text.size() then finish the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Accepts Windows line ends. A '\r' elsewhere outside a comment is reported as a control
        // byte.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Cut before the control byte check, so comments may hold any bytes.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        if (words(line).empty()) {
            if (end == text.size()) break;
            continue;
        }
        // Names and file names end up in messages and paths: a control byte there is never meant.
        if (auto bad = std::find_if(line.begin(), line.end(), controlByte); bad != line.end()) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02x", static_cast<unsigned char>(*bad));
            result.error = fileName + ":" + std::to_string(lineNo) + ": the line holds the control byte " + code;
            result.lines.clear();
            return result;
        }
        ScriptLine parsed;
        parsed.line = lineNo;
        std::string err = parseLine(line, parsed);
        if (!err.empty()) {
            result.error = fileName + ":" + std::to_string(lineNo) + ": " + err;
            result.lines.clear();
            return result;
        }
        result.lines.push_back(std::move(parsed));
        if (end == text.size()) break;
    }
    return result;
}

std::string formatScriptLine(const ScriptLine& l) {
    auto target = [&] {
        const ScriptTarget& t = l.target;
        switch (t.kind) {
            case ScriptTarget::Kind::Screen: return "screen " + num(t.point.x) + " " + num(t.point.y);
            case ScriptTarget::Kind::World:
                return "world " + num(t.point.x) + " " + num(t.point.y) + " " + num(t.point.z);
            case ScriptTarget::Kind::Object: return "object " + t.name;
            case ScriptTarget::Kind::Widget: return "widget " + t.name;
        }
        return std::string();
    };
    auto pointer = [&](const char* verb) {
        // Finger 0 gets no prefix, because parseLine takes only ids 1 to 9 after "finger".
        std::string head = l.finger ? "finger " + std::to_string(l.finger) + " " : "";
        return head + verb + " " + target();
    };
    switch (l.op) {
        case ScriptLine::Op::Wait: return "wait " + seconds(l.seconds);
        case ScriptLine::Op::Frames: return "frames " + std::to_string(l.frames);
        case ScriptLine::Op::Press: return pointer("press");
        case ScriptLine::Op::Move: return pointer("move");
        case ScriptLine::Op::Release: return pointer("release");
        case ScriptLine::Op::Click: return "click " + target();
        case ScriptLine::Op::Scroll: return "scroll " + num(l.amount);
        case ScriptLine::Op::Dump: return "dump " + l.file;
    }
    return "";
}

}  // namespace app

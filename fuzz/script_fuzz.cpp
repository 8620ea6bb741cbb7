// Any bytes as an input script: the reader must not crash, hang or read out of bounds, a refusal
// must name the file and line and keep nothing, and every accepted line must be written back by
// formatScriptLine as text that reads as the same command.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/harness/InputScript.h"

namespace {

bool same(const app::ScriptLine& a, const app::ScriptLine& b) {
    const app::ScriptTarget &s = a.target, &t = b.target;
    bool pointer = a.op == app::ScriptLine::Op::Press || a.op == app::ScriptLine::Op::Move ||
                   a.op == app::ScriptLine::Op::Release || a.op == app::ScriptLine::Op::Click;
    bool target = !pointer || (s.kind == t.kind && s.point.x == t.point.x && s.point.y == t.point.y &&
                               s.point.z == t.point.z && s.name == t.name);
    return a.op == b.op && a.finger == b.finger && a.seconds == b.seconds && a.frames == b.frames &&
           a.amount == b.amount && a.file == b.file && target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    app::ScriptParse first = app::parseInputScript(text, "in.txt");
    if (!first.ok()) {
        if (!first.lines.empty() || first.error.rfind("in.txt:", 0) != 0) __builtin_trap();
        return 0;
    }
    std::string written;
    for (const app::ScriptLine& line : first.lines) written += app::formatScriptLine(line) + '\n';
    app::ScriptParse again = app::parseInputScript(written, "out.txt");
    if (!again.ok() || again.lines.size() != first.lines.size()) __builtin_trap();
    for (size_t i = 0; i < first.lines.size(); ++i)
        if (!same(first.lines[i], again.lines[i])) __builtin_trap();
    return 0;
}

#pragma once
// One run as the loops drive it: the runtime, whatever plays its input (a script, the autoplay),
// the recording of that input, and the watcher. The headless loop, the window and the web page
// all call frame() once per frame.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/harness/Autoplay.h"
#include "app/harness/Invariants.h"
#include "app/Options.h"
#include "app/Runtime.h"
#include "app/harness/ScriptPlayer.h"
#include "app/harness/Watcher.h"

namespace app {

class Session {
public:
    Session(const Options& options, std::ostream& out, std::ostream& err);
    // False with one line in `error` when the command line's files cannot be used.
    bool open(std::string& error);
    // One frame of dt seconds (> 0). False when the run must stop (a script line failed).
    bool frame(float dt);
    // The end of the run: summary, state dump, recorded script, save. Returns the exit status.
    int finish();

    Runtime& runtime() { return runtime_; }
    const AutoplayStats* autoplayStats() const { return autoplay_ ? &autoplay_->stats() : nullptr; }
    bool scriptFinished() const { return !script_ || script_->finished(); }

private:
    void record(const std::vector<ScriptLine>& lines);

    Options options_;
    std::ostream& out_;
    std::ostream& err_;
    Runtime runtime_;
    Watcher watcher_;
    InvariantChecker invariants_;  // run each frame in builds with FT_INVARIANTS
    std::optional<ScriptPlayer> script_;
    std::optional<Autoplay> autoplay_;
    // The recorded script: lines with the frame they were fed before.
    std::vector<std::pair<long long, ScriptLine>> recorded_;
    int status_ = 0;
};

}  // namespace app

/*
 * Checks a run's files up front, then in each frame feeds input, advances the runtime and observes
 * the result, and at the end writes the outputs that were asked for. open() has to succeed before
 * the first frame(), since it creates the script player and the autoplay and starts the runtime;
 * finish() comes last and quits it. Failures that count towards the exit status are kept in
 * status_, which finish() returns. Only the lines autoplay produces are recorded, not those of a
 * script.
 */
#include "app/Session.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "app/harness/StateDump.h"
#include "app/harness/StateHash.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Wav.h"
#include "engine/services/Files.h"
#include "engine/services/Preferences.h"
#include "game/core/SavedProgress.h"
#include "game/core/SoundToggle.h"

namespace app {

// Keeps a copy of the options but only references to the streams, and the runtime's reporter holds
// err by reference too, so both streams must outlive the session.
Session::Session(const Options& options, std::ostream& out, std::ostream& err)
    : options_(options),
      out_(out),
      err_(err),
      runtime_(options, [&err](const std::string& line) { err << line << '\n'; }),
      watcher_(out) {}

// Everything that can be refused is checked before the runtime starts, so a bad output path fails
// at once and not after a long run. The first problem found fills error and ends the checks.
bool Session::open(std::string& error) {
    // The run's outputs must not replace the files the game keeps (a dump named prefs.txt), nor
    // anything but a regular file (a write replaces the name: a device or a FIFO would become a file).
    auto badOutput = [&](const std::filesystem::path& file, const std::string& what) {
        if (runtime_.isGameFile(file)) {
            error = what + file.string() +
                    " is one of the game's own files (the save, its backup, the events log or the lock)";
            return true;
        }
        if (std::string why = ft::outputProblem(file); !why.empty()) {
            error = what + file.string() + ": " + why + "; name a regular file or a new path";
            return true;
        }
        return false;
    };
    // Each entry points at an optional path; those not given on the command line are skipped.
    for (auto [output, what] : {std::pair{&options_.dumpState, "--dump-state: "},
                                {&options_.recordScript, "--record-script: "},
                                {&options_.recordAudio, "--record-audio: "},
                                {&options_.screenshot, "--screenshot: "}})
        if (*output && badOutput(**output, what)) return false;
    if (options_.script) {
        ft::FileRead file = ft::readRegularFile(*options_.script, kMaxScriptBytes, ft::Links::Follow);
        if (file.status != ft::FileRead::Status::Ok) {
            std::string why = file.status == ft::FileRead::Status::Missing ? "no such file" : file.error;
            error = "cannot read the script " + *options_.script + ": " + why;
            return false;
        }
        ScriptParse parsed = parseInputScript(file.text, *options_.script);
        if (!parsed.ok()) {
            error = parsed.error;
            return false;
        }
        // Dump lines name files relative to the script's own folder: in runs/a.txt a dump to
        // end.json is checked as runs/end.json, while an absolute name replaces the folder. The
        // same folder is handed to the player below.
        std::filesystem::path folder = std::filesystem::path(*options_.script).parent_path();
        for (const ScriptLine& l : parsed.lines)
            if (l.op == ScriptLine::Op::Dump &&
                badOutput(folder / l.file, *options_.script + ":" + std::to_string(l.line) + ": dump: "))
                return false;
        // The lines are moved out here, so the check of the dump lines has to come first. The
        // callback captures this, so the session must stay at the same address from now on; it
        // reads the runtime's state at the moment it is called.
        script_.emplace(std::move(parsed.lines), *options_.script, folder,
                        [this](const std::filesystem::path& file, std::string& why) {
                            return writeStateDump(file.string(), dumpState(runtime_, autoplayStats()), why);
                        });
    }
    if (options_.autoplay) autoplay_.emplace();
    auto& prefs = runtime_.services().get<ft::Preferences>();
    // Runs before the sound setting is applied and before the runtime starts, so both work from
    // corrected values.
    game::checkSavedProgress(prefs, [this](const std::string& line) { err_ << line << '\n'; });
    game::SoundToggle::applySaved(prefs, runtime_.services().get<ft::Audio>());
    runtime_.start();
    return true;
}

void Session::record(const std::vector<ScriptLine>& lines) {
    if (!options_.recordScript) return;
    for (const ScriptLine& l : lines) recorded_.emplace_back(runtime_.frames(), l);
}

// Input goes in before the runtime's frame and the observers run after it, so they see the effect
// of this frame's input. A failed script line ends the run before the frame is simulated.
bool Session::frame(float dt) {
    ft::Scene* scene = runtime_.scene();
    if (script_) {
        std::string error;
        if (!script_->beforeFrame(runtime_.services(), scene, error)) {
            err_ << "faretown: " << error << '\n';
            status_ = 1;
            return false;
        }
    }
    if (autoplay_) {
        std::vector<ScriptLine> lines = autoplay_->beforeFrame(runtime_);
        for (const ScriptLine& l : lines) {
            std::string error;
            // Unlike a failed script line, one from autoplay is only reported; the run goes on and
            // status_ is left alone.
            if (!feedInput(l, runtime_.services(), scene, error)) err_ << "faretown: autoplay: " << error << '\n';
        }
        record(lines);
    }
    runtime_.frame(dt);
    // Its lines are read only from a headless run: the window and the page pay nothing for it.
    if (options_.headless) watcher_.afterFrame(runtime_);
    if (autoplay_) autoplay_->afterFrame(runtime_);
    // Testing for a positive interval first also keeps the remainder from dividing by zero. With
    // hashEvery at 60, a line is printed whenever the frame count is a multiple of 60.
    if (options_.hashEvery > 0 && runtime_.frames() % options_.hashEvery == 0)
        out_ << hashLine(runtime_.frames(), stateHash(runtime_)) << '\n';
#ifdef FT_INVARIANTS
    if (std::string broken = invariants_.afterFrame(runtime_); !broken.empty()) {
        // Fetched again, as the frame just run may have changed the scene that was current at the
        // top.
        ft::Scene* s = runtime_.scene();
        err_ << "faretown: invariant broken at frame " << runtime_.frames() << " (game time "
             << (s ? s->time().time : 0.0) << " s): " << broken << '\n';
        // A status of its own, so a broken invariant can be told from a failed script line or
        // output, which give 1.
        status_ = 3;
        return false;
    }
#endif
    return true;
}

// One failed output sets status_ to 1 but does not stop the others from being tried. The runtime
// quits only after all of them, because the dump, the sound and the frame count are read from it.
int Session::finish() {
    if (options_.headless) watcher_.summary(runtime_);
    if (autoplay_) {
        const AutoplayStats& s = autoplay_->stats();
        out_ << "autoplay: " << s.rides << " rides, $" << s.earned << " earned, " << s.crashes << " crashes, "
             << s.purchases << " purchases, " << s.repairs << " repairs\n";
    }
#ifdef FT_INVARIANTS
    out_ << "invariants: held in " << invariants_.framesChecked() << " frames; at most " << invariants_.mostObjects()
         << " objects, " << invariants_.mostLoose() << " of them besides the town, cars and passengers\n";
#endif
    std::string error;
    if (options_.dumpState && !writeStateDump(*options_.dumpState, dumpState(runtime_, autoplayStats()), error)) {
        err_ << "faretown: cannot write the state dump: " << error << '\n';
        status_ = 1;
    }
    if (options_.recordAudio) {
        const std::vector<float>& mix = runtime_.services().get<ft::Audio>().device().rendered();
        if (!ft::writeFileAtomically(*options_.recordAudio, ft::wavBytes(mix, ft::Clip::kRate), error)) {
            err_ << "faretown: cannot write the recorded sound: " << error << '\n';
            status_ = 1;
        }
    }
    if (options_.recordScript) {
        // Each frame's lines, then a wait up to the next frame that has any.
        std::ostringstream text;
        text << "# recorded by faretown --autoplay --seed " << options_.seed << "\n";
        // The frame up to which waits have been written. With lines recorded at frames 0, 0 and 5
        // and a run of 12 frames, the text is two lines, "frames 5", one line, then "frames 7".
        long long at = 0;
        for (auto& [frame, line] : recorded_) {
            if (frame > at) {
                text << "frames " << (frame - at) << '\n';
                at = frame;
            }
            text << formatScriptLine(line) << '\n';
        }
        // The closing wait makes a replay last as long as the recorded run, even when no input
        // came near its end.
        if (runtime_.frames() > at) text << "frames " << (runtime_.frames() - at) << '\n';
        const std::string recorded = text.str();
        // This is the limit open() sets when it reads a script, so a longer recording could not be
        // played back; nothing is written then.
        if (recorded.size() > kMaxScriptBytes) {
            err_ << "faretown: cannot write the recorded script: it would be " << recorded.size()
                 << " bytes, longer than the " << kMaxScriptBytes << " a script may have\n";
            status_ = 1;
        } else if (!ft::writeFileAtomically(*options_.recordScript, recorded, error)) {
            err_ << "faretown: cannot write the recorded script: " << error << '\n';
            status_ = 1;
        }
    }
    runtime_.quit();
    return status_;
}

}  // namespace app

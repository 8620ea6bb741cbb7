/*
 * Moves a save out of a data directory or into one from the command line. Export takes the
 * directory's lock, opens the store read-only and writes its values as text to the named file.
 * Import reads and checks the given file before it touches the directory, then takes the lock,
 * opens the store, replaces its values and asks the store whether the new save was written. A
 * command that cannot go on prints the reason to the error stream and returns 1.
 */
#include "app/SaveCarry.h"

#include <ostream>

#include "app/Runtime.h"
#include "engine/services/DataDir.h"
#include "engine/services/DataDirLock.h"
#include "engine/services/Files.h"
#include "game/core/SavedProgress.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The data directory, held for this command alone: a running game on it would overwrite what
// the command changes, so it is refused while one runs.
struct HeldDataDir {
    fs::path path;
    ft::DataDirLock lock;
    std::string error;
};

// Leaves the reason in error when the directory cannot be resolved or its lock is taken, so
// callers must test error before using path. The lock travels inside the returned object, which
// the caller keeps as a local until its command is over.
HeldDataDir holdDataDir(const Options& options) {
    HeldDataDir held;
    std::optional<fs::path> override;
    if (options.dataDir) override = *options.dataDir;
    ft::DataDirResult dir = ft::resolveDataDir(override);
    if (!dir.ok()) {
        held.error = dir.error;
        return held;
    }
    held.path = dir.path;
    held.lock = ft::DataDirLock::acquire(dir.path);
    if (held.lock.state() == ft::DataDirLock::State::Taken)
        held.error = "another Fare Town is running on " + dir.path.string() + "; quit it first";
    return held;
}

}  // namespace

std::string checkImportedSave(std::string_view text, ft::PrefMap& values) {
    if (text.size() > ft::kMaxSaveBytes) return "it is longer than " + std::to_string(ft::kMaxSaveBytes) + " bytes";
    ft::PrefsParse parsed = ft::parsePreferences(text);
    if (!parsed.ok()) return "line " + std::to_string(parsed.errorLine) + ": " + parsed.error;
    // Filled only once the whole text has parsed, so a rejected file leaves the caller's map as it
    // was.
    values = std::move(parsed.values);
    return "";
}

void importIntoStore(ft::Preferences& prefs, ft::PrefMap values, const ft::Reporter& report) {
    // The batch lasts to the end of the function, so the replacement and the corrections after it
    // fall in the same one; the caller looks at the outcome of the save only after it has closed.
    ft::PrefsBatch once(prefs);
    prefs.replaceAll(std::move(values));
    game::checkSavedProgress(prefs, report);
}

int exportSave(const Options& options, std::ostream& out, std::ostream& err) {
    HeldDataDir dir = holdDataDir(options);
    if (!dir.error.empty()) {
        err << "faretown: cannot export the save: " << dir.error << '\n';
        return 1;
    }
    const fs::path file = *options.exportSave;
    // Asked before anything is opened or written: exporting onto the live save or its lock would
    // replace the very files being read.
    if (isGameFileIn(dir.path, file)) {
        err << "faretown: cannot export the save onto " << file.string() << ", one of the game's own files\n";
        return 1;
    }
    // The progress a game started now would play: a damaged save is reported and its backup
    // taken, as at start, but nothing in the data directory changes.
    auto report = [&](const std::string& line) { err << line << '\n'; };
    ft::Preferences prefs = ft::Preferences::open(ft::preferencesPath(dir.path), report, ft::SaveAccess::ReadOnly);
    std::string error;
    if (!ft::writeFileAtomically(file, ft::serialisePreferences(prefs.values()), error)) {
        err << "faretown: cannot export the save to " << file.string() << ": " << error << '\n';
        return 1;
    }
    out << "faretown: exported the save of " << dir.path.string() << " to " << file.string() << '\n';
    return 0;
}

int importSave(const Options& options, std::ostream& out, std::ostream& err) {
    const fs::path file = *options.importSave;
    // The text is fully in memory and checked before the lock is taken, so a bad file is refused
    // without the data directory being opened.
    ft::FileRead read = ft::readRegularFile(file, ft::kMaxSaveBytes);
    std::string problem;
    ft::PrefMap values;
    if (read.status == ft::FileRead::Status::Missing) problem = "no such file";
    else if (read.status == ft::FileRead::Status::Failed) problem = "cannot read it: " + read.error;
    else problem = checkImportedSave(read.text, values);
    if (!problem.empty()) {
        err << "faretown: " << file.string() << " is not a save the game can read (" << problem
            << "); the save is unchanged\n";
        return 1;
    }
    HeldDataDir dir = holdDataDir(options);
    if (!dir.error.empty()) {
        err << "faretown: cannot import the save: " << dir.error << '\n';
        return 1;
    }
    auto report = [&](const std::string& line) { err << line << '\n'; };
    const fs::path saved = ft::preferencesPath(dir.path);
    std::error_code ec;
    // Must be asked before the import, which itself creates the file. With the error code overload
    // a failed query counts as no save instead of throwing.
    const bool hadSave = fs::exists(saved, ec);
    ft::Preferences prefs = ft::Preferences::open(saved, report);
    // Also read before the import. The closing message names a backup only if a save file existed
    // and the store loaded it as saved; on a first import into an empty directory hadSave is false
    // and the .bak part is left out.
    const bool keptAsBackup = hadSave && prefs.restore() == ft::SaveRestore::AsSaved;
    importIntoStore(prefs, std::move(values), report);
    // importIntoStore returns nothing, so a store that cannot persist or a failed write shows up
    // only here.
    if (!prefs.persistent() || prefs.lastSaveFailed()) {
        err << "faretown: the save in " << dir.path.string() << " could not be replaced; it is unchanged\n";
        return 1;
    }
    out << "faretown: imported " << file.string() << " into " << saved.string();
    if (keptAsBackup) out << "; the save it replaced is kept as " << saved.string() << ".bak";
    out << '\n';
    return 0;
}

}  // namespace app

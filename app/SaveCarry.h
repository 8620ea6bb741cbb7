#pragma once
// Carrying a save between machines: its text written to a file, and a file made the save. An
// imported file goes through the same checks as a save at start; a bad one changes nothing, and
// a good one keeps the save it replaces as the backup.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "app/Options.h"
#include "engine/services/Preferences.h"
#include "engine/services/Report.h"

namespace app {

// Reads `text` as a save, as at start: the size limit and the reader. Returns "" and fills
// `values`, or says in a few words what is wrong.
std::string checkImportedSave(std::string_view text, ft::PrefMap& values);

// Puts an imported save in place of the store's progress and fixes values out of range as at
// start, reporting each; the store's save keeps the one it replaces as the backup.
void importIntoStore(ft::Preferences& prefs, ft::PrefMap values, const ft::Reporter& report);

// `faretown --export-save FILE` and `--import-save FILE` on the data directory of `options`.
// Each says what it did (or why not) in one line and returns the exit status.
int exportSave(const Options& options, std::ostream& out, std::ostream& err);
int importSave(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app

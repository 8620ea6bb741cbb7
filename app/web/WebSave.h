#pragma once
// The player's progress in the browser's localStorage, as the same text a prefs.txt holds. The game
// writes to an in-memory store; flush() copies it to the storage whenever it changed, which the page
// calls after every frame (the same moment a desktop save happens, as nothing else runs in between)
// and when the page is hidden. As on the desktop, the text the storage held before each save is
// kept as "faretown.prefs.bak".
#include <optional>
#include <string>

#include "engine/services/Preferences.h"
#include "engine/services/Report.h"

namespace app::web {

inline constexpr const char* kSaveKey = "faretown.prefs";
inline constexpr const char* kBackupKey = "faretown.prefs.bak";

class WebSave {
public:
    // The stored progress. A damaged save is reported in one line and kept whole under
    // "faretown.prefs.damaged-N" (N the first free number; a damaged backup the same way under
    // "faretown.prefs.bak.damaged-N"); the game then starts from the backup when that one is good,
    // otherwise from defaults, and the store's restore() says which. When a damaged text cannot be
    // kept aside it stays where it is and nothing is saved in this visit.
    ft::Preferences load(const ft::Reporter& report);
    void flush(const ft::Preferences& prefs);

private:
    ft::Reporter report_;
    ft::PrefMap stored_;                 // what the storage holds now
    std::optional<std::string> onDisk_;  // its good text, the next backup
    bool writeRestored_ = false;         // restored from the backup: save once even unchanged
    bool failing_ = false;
    bool savesOff_ = false;  // a damaged text could not be kept aside: saving would overwrite it
};

}  // namespace app::web

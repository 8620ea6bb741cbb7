#pragma once
// The player's progress in the browser's localStorage, as the same text a prefs.txt holds. The game
// writes to an in-memory store; flush() copies it to the storage whenever it changed, which the page
// calls after every frame (the same moment a desktop save happens, as nothing else runs in between)
// and when the page is hidden.
#include "engine/services/Preferences.h"
#include "engine/services/Report.h"

namespace app::web {

inline constexpr const char* kSaveKey = "faretown.prefs";

class WebSave {
public:
    // The stored progress. A damaged save is reported in one line, kept under the key
    // "faretown.prefs.damaged", and the game starts from defaults.
    ft::Preferences load(const ft::Reporter& report);
    void flush(const ft::Preferences& prefs);

private:
    ft::Reporter report_;
    ft::PrefMap stored_;  // what the storage holds now
    bool failing_ = false;
};

}  // namespace app::web

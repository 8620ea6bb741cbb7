#pragma once
// The page's way to carry the save: "Export save" downloads the save's text as a file, "Import
// save" opens the browser's file picker, and a picked file that reads as a save (checked as a save
// at start) becomes the progress; the save it replaces is kept as the backup, as before every save.
#include <functional>

#include "engine/scene/Services.h"
#include "engine/services/Preferences.h"
#include "engine/services/SaveCarrier.h"

namespace app::web {

class WebCarry : public ft::SaveCarrier {
public:
    // `apply` puts a checked save in place of the progress the page plays.
    WebCarry(ft::Services& services, std::function<void(ft::PrefMap)> apply);
    ~WebCarry() override;
    void exportSave() override;
    void importSave() override;
    // A picked file's bytes, from the browser once it has read them. False (said in one line to
    // the player over the game, and on the console) when they are not a save; nothing changes then.
    bool takeFile(const std::string& bytes);

private:
    ft::Services& services_;
    std::function<void(ft::PrefMap)> apply_;
};

}  // namespace app::web

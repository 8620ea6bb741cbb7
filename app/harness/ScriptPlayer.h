#pragma once
// Plays a parsed input script into the game, frame by frame, through the input feed only.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/harness/InputScript.h"

namespace ft {
class Scene;
class Services;
}  // namespace ft

namespace app {

class ScriptPlayer {
public:
    using DumpFn = std::function<bool(const std::filesystem::path& file, std::string& error)>;
    ScriptPlayer(std::vector<ScriptLine> lines, std::string fileName, std::filesystem::path folder, DumpFn dump);

    // Feeds every line due before the coming frame. `scene` may be null while loading (objects
    // and widgets cannot be found then). Returns false with a one-line error when a line cannot
    // be played (its target does not exist, a dump fails).
    bool beforeFrame(ft::Services& services, ft::Scene* scene, std::string& error);
    bool finished() const { return next_ >= lines_.size() && waitFrames_ == 0 && !releasePending_; }

private:
    bool play(const ScriptLine& line, ft::Services& services, ft::Scene* scene, std::string& error);

    std::vector<ScriptLine> lines_;
    std::string fileName_;
    std::filesystem::path folder_;
    DumpFn dump_;
    size_t next_ = 0;
    long long waitFrames_ = 0;
    bool releasePending_ = false;
};

// The screen point (bottom-left origin) of a named active widget's centre.
bool widgetCentre(ft::Scene& scene, const std::string& name, ft::Vec2& screen);

// Feeds one press, move, release or scroll line into the input; false with `error` when its
// target cannot be found. Waits, clicks and dumps are the player's business.
bool feedInput(const ScriptLine& line, ft::Services& services, ft::Scene* scene, std::string& error);

}  // namespace app

#pragma once
// The sound switch on a button: a click turns the game's sound off or on, the label says which,
// and the choice is kept in the preferences under "soundOn" (1 on, 0 off; on until first set).
#include "engine/scene/Scene.h"

namespace ft {
class Audio;
class Preferences;
class Text;
struct PointerEvent;
}  // namespace ft

namespace game {

class SoundToggle : public ft::Component {
public:
    static constexpr const char* kKey = "soundOn";

    // The saved choice, set on the run's sound before the first frame: the switch itself sits in
    // the pause menu and starts only when the menu is first opened.
    static void applySaved(const ft::Preferences& prefs, ft::Audio& audio);

    ft::Ref<ft::Text> label;

    void onStart();
    void onPointerClick(const ft::PointerEvent&);
    void Toggle();

private:
    void apply(bool on);
};

}  // namespace game

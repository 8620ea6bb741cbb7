#pragma once
// The page's sound. Emscripten's OpenAL plays through one AudioContext, which a browser lets run
// only after a gesture on the page: the first touch, click or key starts it. A hidden page
// suspends it, and the game's mix is silenced with it.

namespace ft {
class Audio;
}

namespace app::web {

// Call once the game's audio device is open.
void startAudioOnFirstGesture();
void setPageHidden(ft::Audio& audio, bool hidden);

}  // namespace app::web

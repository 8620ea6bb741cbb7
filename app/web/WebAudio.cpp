#include "app/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include "engine/audio/Audio.h"

// `AL` is Emscripten's OpenAL state; its current context holds the page's AudioContext. The
// context is also put on Module.ftAudio for the page's own look at it (window.faretown.audio()).
// The bodies are JavaScript, which the formatter would break.
// clang-format off
EM_JS(void, ft_audio_watch_gestures, (), {
    if (typeof AL === "undefined" || !AL.currentCtx) return;
    var ctx = AL.currentCtx.audioCtx;
    Module.ftAudio = ctx;
    var events = ["touchstart", "touchend", "pointerdown", "mousedown", "keydown"];
    var start = function() {
        if (document.visibilityState !== "visible") return;
        ctx.resume().then(function() {
            if (ctx.state !== "running") return;
            events.forEach(function(e) { window.removeEventListener(e, start, true); });
        });
    };
    events.forEach(function(e) { window.addEventListener(e, start, true); });
});

EM_JS(void, ft_audio_set_hidden, (int hidden), {
    var ctx = Module.ftAudio;
    if (!ctx) return;
    if (hidden) ctx.suspend();
    else if (navigator.userActivation === undefined || navigator.userActivation.hasBeenActive) ctx.resume();
});
// clang-format on

namespace app::web {

void startAudioOnFirstGesture() { ft_audio_watch_gestures(); }

void setPageHidden(ft::Audio& audio, bool hidden) {
    audio.setSuspended(hidden);
    ft_audio_set_hidden(hidden ? 1 : 0);
}

}  // namespace app::web

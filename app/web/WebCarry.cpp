#include "app/web/WebCarry.h"

#include <emscripten/emscripten.h>

#include <iostream>
#include <string>

#include "app/SaveCarry.h"

// The bodies are JavaScript, which the formatter would break.
// clang-format off
EM_JS(void, ft_download_save, (const char* text, int length), {
    var bytes = HEAPU8.slice(text, text + length);
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "text/plain" }));
    link.download = "faretown-save.txt";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
});

// The file's bytes as they are (not decoded as text), so the check sees exactly what the desktop
// would read from the same file.
// The picker's input stays in the document until a file is picked (or the next pick), so the
// browser cannot collect it, and its change event with it, while the player is choosing.
EM_JS(void, ft_pick_save_file, (), {
    var old = document.getElementById("save-picker");
    if (old) old.remove();
    var input = document.createElement("input");
    input.type = "file";
    input.id = "save-picker";
    input.hidden = true;
    input.accept = ".txt,text/plain";
    document.body.appendChild(input);
    input.addEventListener("change", function () {
        var file = input.files && input.files[0];
        input.remove();
        if (!file) return;
        file.arrayBuffer().then(function (buffer) {
            var bytes = new Uint8Array(buffer);
            var at = _malloc(Math.max(1, bytes.length));
            HEAPU8.set(bytes, at);
            _ft_import_save(at, bytes.length);
            _free(at);
        });
    });
    input.click();
});

// One line for the player over the game (the page's #notice), gone at their next touch or after
// ten seconds, whichever comes first.
EM_JS(void, ft_show_notice, (const char* text), {
    var box = document.getElementById("notice");
    if (!box) return;
    box.textContent = UTF8ToString(text);
    box.hidden = false;
    clearTimeout(box.hideTimer);
    var hide = function () { box.hidden = true; window.removeEventListener("pointerdown", hide, true); };
    box.hideTimer = setTimeout(hide, 10000);
    // Only touches after this one: the picker's own click has been handled already.
    setTimeout(function () { window.addEventListener("pointerdown", hide, true); }, 0);
});
// clang-format on

namespace app::web {

WebCarry* active = nullptr;  // the page's one carrier, for the browser's callback

WebCarry::WebCarry(ft::Services& services, std::function<void(ft::PrefMap)> apply)
    : services_(services), apply_(std::move(apply)) {
    active = this;
}

WebCarry::~WebCarry() {
    if (active == this) active = nullptr;
}

void WebCarry::exportSave() {
    const std::string text = ft::serialisePreferences(services_.get<ft::Preferences>().values());
    ft_download_save(text.data(), static_cast<int>(text.size()));
}

void WebCarry::importSave() { ft_pick_save_file(); }

bool WebCarry::takeFile(const std::string& bytes) {
    ft::PrefMap values;
    if (std::string problem = checkImportedSave(bytes, values); !problem.empty()) {
        std::cerr << "faretown: that file is not a save the game can read (" << problem << "); the save is unchanged\n";
        ft_show_notice(("That file is not a save Fare Town can read (" + problem + "). Your save is unchanged.").c_str());
        return false;
    }
    apply_(std::move(values));
    return true;
}

}  // namespace app::web

extern "C" EMSCRIPTEN_KEEPALIVE int ft_import_save(const char* bytes, int length) {
    if (!app::web::active || length < 0) return 0;
    return app::web::active->takeFile(std::string(bytes, static_cast<std::size_t>(length))) ? 1 : 0;
}

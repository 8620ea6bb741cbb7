#include "app/web/WebSave.h"

#include <emscripten/emscripten.h>

#include <string>

// Storage can be switched off or full; each call then answers as if nothing were kept.
// The bodies are JavaScript, which the formatter would break.
// clang-format off
EM_JS(int, ft_storage_length, (const char* key), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(key));
        return text === null ? -1 : lengthBytesUTF8(text);
    } catch (e) {
        return -2;
    }
});

EM_JS(void, ft_storage_copy, (const char* key, char* out, int size), {
    var text = window.localStorage.getItem(UTF8ToString(key)) || "";
    stringToUTF8(text, out, size);
});

EM_JS(int, ft_storage_set, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

// Moves one entry to another key inside the browser, so the text stays whole (a NUL included).
EM_JS(int, ft_storage_move, (const char* from, const char* to), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(from));
        if (text === null) return 0;
        window.localStorage.setItem(UTF8ToString(to), text);
        window.localStorage.removeItem(UTF8ToString(from));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace app::web {

namespace {

struct Stored {
    bool available = true;
    std::optional<std::string> text;
};

Stored read(const char* key) {
    int length = ft_storage_length(key);
    if (length == -2) return {false, std::nullopt};
    if (length < 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ft_storage_copy(key, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return {true, std::move(text)};
}

// Why a stored text cannot be used, or "" when it parsed into `parsed`.
std::string problemWith(const std::string& text, ft::PrefsParse& parsed) {
    if (text.size() > ft::kMaxSaveBytes) return "it is longer than " + std::to_string(ft::kMaxSaveBytes) + " bytes";
    parsed = ft::parsePreferences(text);
    if (parsed.ok()) return "";
    return "line " + std::to_string(parsed.errorLine) + ": " + parsed.error;
}

}  // namespace

ft::Preferences WebSave::load(const ft::Reporter& report) {
    report_ = report;
    ft::Preferences prefs = ft::Preferences::inMemory();
    Stored stored = read(kSaveKey);
    if (!stored.available) {
        report_("faretown: this browser keeps no storage for the page; progress lasts until it is closed");
        failing_ = true;
        return prefs;
    }
    Stored backup = read(kBackupKey);
    ft::PrefsParse parsed;
    std::string message;
    if (!stored.text) {
        if (!backup.text) return prefs;  // a first visit
        // What is left when a damaged save was kept aside and the page closed before it saved again.
        message = "faretown: the saved game in this browser is missing";
    } else if (std::string problem = problemWith(*stored.text, parsed); !problem.empty()) {
        bool kept = ft_storage_move(kSaveKey, kDamagedKey) != 0;
        message = "faretown: the saved game in this browser is damaged (" + problem + "); " +
                  (kept ? std::string("kept it as ") + kDamagedKey : std::string("could not keep a copy"));
    } else {
        onDisk_ = *stored.text;
    }
    if (!message.empty()) {
        ft::PrefsParse fromBackup;
        std::string problem = backup.text ? problemWith(*backup.text, fromBackup) : "";
        if (backup.text && problem.empty()) {
            parsed = std::move(fromBackup);
            prefs.noteRestore(ft::SaveRestore::FromBackup);
            report_(message + ", restored the backup " + kBackupKey);
        } else {
            prefs.noteRestore(ft::SaveRestore::Reset);
            report_(message +
                    (backup.text ? "; its backup " + std::string(kBackupKey) + " is damaged too (" + problem + ")" : "") +
                    ", starting from defaults");
            return prefs;
        }
    }
    // A store in memory saves nothing on a set: these only fill it.
    for (const auto& [key, value] : parsed.values) {
        if (value.kind == ft::PrefKind::Int) prefs.setInt(key, value.intValue);
        else prefs.setFloat(key, value.floatValue);
    }
    if (onDisk_) stored_ = parsed.values;
    else writeRestored_ = true;  // the backup's progress goes back under the save's key
    return prefs;
}

void WebSave::flush(const ft::Preferences& prefs) {
    if (!writeRestored_ && prefs.values() == stored_) return;
    writeRestored_ = false;
    // A failed write is tried again at the next change, not on every frame.
    stored_ = prefs.values();
    std::string text = ft::serialisePreferences(stored_);
    // The text as it was becomes the backup first, as on the desktop.
    bool ok = !onDisk_ || ft_storage_set(kBackupKey, onDisk_->c_str()) != 0;
    ok = ok && ft_storage_set(kSaveKey, text.c_str()) != 0;
    if (ok) onDisk_ = std::move(text);
    if (!ok && !failing_) report_("faretown: cannot save progress in this browser's storage; retrying on each change");
    if (ok && failing_) report_("faretown: saving in this browser's storage works again");
    failing_ = !ok;
}

}  // namespace app::web

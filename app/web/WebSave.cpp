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

// Moves one entry to another key inside the browser, so the text stays whole (a NUL included). The
// entry leaves its key first, so a text too big for the storage twice still finds room; when the
// new key cannot take it after all, it goes back where it was.
EM_JS(int, ft_storage_move, (const char* from, const char* to), {
    var storage, text;
    try {
        storage = window.localStorage;
        text = storage.getItem(UTF8ToString(from));
        if (text === null) return 0;
        storage.removeItem(UTF8ToString(from));
    } catch (e) {
        return 0;
    }
    try {
        storage.setItem(UTF8ToString(to), text);
        return 1;
    } catch (e) {
        try {
            storage.setItem(UTF8ToString(from), text);
        } catch (e2) {
        }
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

// `key` with "-N" appended, N the smallest number from 1 not yet taken, as the desktop numbers its
// damaged files.
std::string freeDamagedKey(const std::string& key) {
    for (int n = 1;; ++n) {
        std::string candidate = key + "-" + std::to_string(n);
        if (ft_storage_length(candidate.c_str()) == -1) return candidate;
    }
}

// Moves a damaged entry aside; returns the message fragment that says what happened.
std::string keepAside(const char* key, bool& kept) {
    std::string aside = freeDamagedKey(std::string(key) + ".damaged");
    kept = ft_storage_move(key, aside.c_str()) != 0;
    if (kept) return "kept it as " + aside;
    return "could not keep a copy (the storage is full), so it is left where it is";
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
        bool kept = false;
        message = "faretown: the saved game in this browser is damaged (" + problem + "); " + keepAside(kSaveKey, kept);
        // Saving would overwrite the only copy of the player's progress.
        if (!kept) {
            savesOff_ = true;
            message += " and this visit saves nothing";
        }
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
            std::string backupFate;
            if (backup.text) {
                bool kept = false;
                backupFate = "; its backup " + std::string(kBackupKey) + " is damaged too (" + problem + "), " +
                             keepAside(kBackupKey, kept);
                if (!kept && !savesOff_) {
                    savesOff_ = true;
                    backupFate += " and this visit saves nothing";
                }
            }
            report_(message + backupFate + ", starting from defaults");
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
    if (savesOff_ || (!writeRestored_ && prefs.values() == stored_)) return;
    writeRestored_ = false;
    // A failed write is tried again at the next change, not on every frame.
    stored_ = prefs.values();
    std::string text = ft::serialisePreferences(stored_);
    // The next visit would find a longer save damaged: the last good one stays.
    const bool fits = text.size() <= ft::kMaxSaveBytes;
    // The text as it was becomes the backup first, as on the desktop.
    bool ok = fits && (!onDisk_ || ft_storage_set(kBackupKey, onDisk_->c_str()) != 0);
    ok = ok && ft_storage_set(kSaveKey, text.c_str()) != 0;
    if (ok) onDisk_ = std::move(text);
    if (!ok && !failing_)
        report_(fits ? "faretown: cannot save progress in this browser's storage; retrying on each change"
                     : "faretown: cannot save progress in this browser's storage: the save would be " +
                           std::to_string(text.size()) + " bytes, longer than the " + std::to_string(ft::kMaxSaveBytes) +
                           " the game reads back; the last good save is kept; retrying on each change");
    if (ok && failing_) report_("faretown: saving in this browser's storage works again");
    failing_ = !ok;
}

}  // namespace app::web

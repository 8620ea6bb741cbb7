#include "app/web/WebSave.h"

#include <emscripten/emscripten.h>

#include <optional>
#include <string>

// Storage can be switched off or full; each call then answers as if nothing were kept.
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
    if (!stored.text) return prefs;
    ft::PrefsParse parsed = ft::parsePreferences(*stored.text);
    if (!parsed.ok()) {
        std::string aside = std::string(kSaveKey) + ".damaged";
        bool kept = ft_storage_set(aside.c_str(), stored.text->c_str()) != 0;
        report_("faretown: the saved game in this browser is damaged (line " + std::to_string(parsed.errorLine) + ": " +
                parsed.error + "); " + (kept ? "kept it as " + aside : "could not keep a copy") +
                ", starting from defaults");
        return prefs;
    }
    // A store in memory saves nothing on a set: these only fill it.
    for (const auto& [key, value] : parsed.values) {
        if (value.kind == ft::PrefKind::Int) prefs.setInt(key, value.intValue);
        else prefs.setFloat(key, value.floatValue);
    }
    stored_ = parsed.values;
    return prefs;
}

void WebSave::flush(const ft::Preferences& prefs) {
    if (prefs.values() == stored_) return;
    // A failed write is tried again at the next change, not on every frame.
    stored_ = prefs.values();
    bool ok = ft_storage_set(kSaveKey, ft::serialisePreferences(stored_).c_str()) != 0;
    if (!ok && !failing_) report_("faretown: cannot save progress in this browser's storage; retrying on each change");
    if (ok && failing_) report_("faretown: saving in this browser's storage works again");
    failing_ = !ok;
}

}  // namespace app::web

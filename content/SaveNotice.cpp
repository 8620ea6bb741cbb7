#include "content/SaveNotice.h"

#include "engine/scene/Scene.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace content {

namespace {

constexpr float kShownSeconds = 8;

const char* noticeText(ft::SaveRestore restore) {
    switch (restore) {
        case ft::SaveRestore::FromBackup: return "Save was damaged: restored from the backup";
        case ft::SaveRestore::Reset: return "Save was damaged: progress starts afresh";
        case ft::SaveRestore::AsSaved: break;
    }
    return nullptr;
}

}  // namespace

void addSaveNotice(ft::Scene& scene, ft::SceneObject& canvas) {
    auto* prefs = scene.services().find<ft::Preferences>();
    const char* text = prefs ? noticeText(prefs->restore()) : nullptr;
    if (!text) return;
    // Low in the middle, above a portrait shop row and clear of the guide under the money; it
    // takes no touches, so play goes on under it.
    ft::SceneObject& back = scene.create("SaveNotice", &canvas);
    auto& w = back.add<ft::Widget>();
    w.anchorMin = w.anchorMax = {0.5f, 0};
    w.anchoredPosition = {0, 340};
    w.sizeDelta = {900, 72};
    w.raycastTarget = false;
    auto& img = back.add<ft::Image>();
    img.sprite = "rounded_panel";
    img.color = ft::Color{0.15f, 0.27f, 0.33f, 0.9f};
    ft::SceneObject& line = scene.create("SaveNoticeText", &back);
    auto& lw = line.add<ft::Widget>();
    lw.sizeDelta = {880, 70};
    lw.raycastTarget = false;
    auto& t = line.add<ft::Text>();
    t.text = text;
    t.fontSize = 32;
    t.color = ft::Color::white();
    scene.destroy(back, kShownSeconds);
}

}  // namespace content

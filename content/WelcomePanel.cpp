#include "content/WelcomePanel.h"

#include "content/ButtonLook.h"
#include "content/Sounds.h"
#include "engine/scene/Scene.h"
#include "engine/services/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/progress/WelcomeBack.h"

namespace content {

namespace {

ft::SceneObject& box(ft::Scene& s, ft::SceneObject& parent, const char* name, ft::Vec2 pos, ft::Vec2 size,
                     bool touchable = false) {
    ft::SceneObject& o = s.create(name, &parent);
    auto& w = o.add<ft::Widget>();
    w.anchoredPosition = pos;
    w.sizeDelta = size;
    w.raycastTarget = touchable;
    return o;
}

ft::Text& line(ft::Scene& s, ft::SceneObject& parent, const char* name, ft::Vec2 pos, ft::Vec2 size, float fontSize,
               ft::Color c, const char* text = "") {
    auto& t = box(s, parent, name, pos, size).add<ft::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = c;
    return t;
}

}  // namespace

void addWelcomeBack(ft::Scene& s, ft::SceneObject& canvas) {
    if (!s.services().find<ft::WallClock>()) return;
    // The read-out says its rate is what the fleet earns while the player is away (at a share),
    // not money that comes during play.
    // The money and the rate move up a little to make room for it inside their panel.
    ft::SceneObject* money = s.find("Money");
    ft::SceneObject* income = s.find("Income");
    if (money && income) {
        money->get<ft::Widget>()->anchoredPosition.y += 6;
        income->get<ft::Widget>()->anchoredPosition.y += 12;
        line(s, *income, "IncomeAwayLine", {0, -32}, {540, 30}, 26, ft::Color{1, 0.82f, 0.4f, 0.8f}, "while away");
    }

    // Over the whole screen, dimmed: a tap anywhere closes it.
    ft::SceneObject& backdrop = s.create("WelcomeBackPanel", &canvas);
    auto& bw = backdrop.add<ft::Widget>();
    bw.anchorMin = {0, 0};
    bw.anchorMax = {1, 1};
    bw.sizeDelta = {0, 0};
    auto& dim = backdrop.add<ft::Image>();
    dim.color = ft::Color{0.05f, 0.1f, 0.13f, 0.45f};
    ft::SceneObject& card = box(s, backdrop, "WelcomeBackCard", {0, -40}, {760, 480});
    auto& back = card.add<ft::Image>();
    back.sprite = "rounded_panel";
    back.color = ft::Color{0.15f, 0.27f, 0.33f, 0.97f};
    line(s, card, "WelcomeBackTitle", {0, 160}, {720, 100}, 76, ft::Color::white(), "Welcome back");
    auto& away = line(s, card, "WelcomeBackAway", {0, 70}, {720, 60}, 44, ft::Color{1, 1, 1, 0.85f});
    line(s, card, "WelcomeBackEarned", {0, 5}, {720, 50}, 36, ft::Color{1, 1, 1, 0.7f}, "Your fleet earned");
    auto& amount = line(s, card, "WelcomeBackAmount", {0, -85}, {720, 120}, 104, ft::Color::rgb(255, 209, 102));
    line(s, card, "WelcomeBackHint", {0, -190}, {720, 44}, 30, ft::Color{1, 1, 1, 0.55f}, "Tap to play on");
    backdrop.setActive(false);

    auto& welcome = backdrop.parent()->add<game::WelcomeBack>();
    welcome.panel = backdrop;
    welcome.awayLine = away;
    welcome.amountLine = amount;
    ft::Ref<game::WelcomeBack> ref(welcome);
    auto& button = backdrop.add<ft::Button>();
    button.clickSound = clips::kClick;
    button.onClick.add([ref] {
        if (ref) ref->close();
    });
}

}  // namespace content

#include "content/WelcomePanel.h"

#include "content/ButtonLook.h"
#include "content/PanelParts.h"
#include "content/Sounds.h"
#include "engine/scene/Scene.h"
#include "engine/services/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/progress/AwayRateText.h"
#include "game/progress/WelcomeBack.h"

namespace content {

void addWelcomeBack(ft::Scene& s, ft::SceneObject& canvas) {
    if (!s.services().find<ft::WallClock>()) return;
    // Under the read-out, what time away really pays at the fleet's size: the read-out's "/SEC" is
    // neither money that comes during play nor the rate away, which is a share of it.
    // The money and the rate move up to make room for it inside their panel.
    ft::SceneObject* money = s.find("Money");
    ft::SceneObject* income = s.find("Income");
    if (money && income) {
        money->get<ft::Widget>()->anchoredPosition.y += 8;
        auto& rate = *income->get<ft::Widget>();
        rate.anchoredPosition.y += 22;
        rate.sizeDelta.y = 44;
        income->get<ft::Text>()->fontSize = 38;
        auto& away = panelText(s, *income, "IncomeAwayLine", {0, -34}, {540, 30}, 26, ft::Color{1, 0.82f, 0.4f, 0.8f},
                               "while away");
        away.object().add<game::AwayRateText>();
    }

    // Over the whole screen, dimmed: a tap anywhere closes it.
    ft::SceneObject& backdrop = s.create("WelcomeBackPanel", &canvas);
    auto& bw = backdrop.add<ft::Widget>();
    bw.anchorMin = {0, 0};
    bw.anchorMax = {1, 1};
    bw.sizeDelta = {0, 0};
    auto& dim = backdrop.add<ft::Image>();
    dim.color = ft::Color{0.05f, 0.1f, 0.13f, 0.45f};
    ft::SceneObject& card = panelBox(s, backdrop, "WelcomeBackCard", {0, -40}, {760, 480});
    auto& back = card.add<ft::Image>();
    back.sprite = "rounded_panel";
    back.color = ft::Color{0.15f, 0.27f, 0.33f, 0.97f};
    panelText(s, card, "WelcomeBackTitle", {0, 160}, {720, 100}, 76, ft::Color::white(), "Welcome back");
    auto& away = panelText(s, card, "WelcomeBackAway", {0, 70}, {720, 60}, 44, ft::Color{1, 1, 1, 0.85f});
    panelText(s, card, "WelcomeBackEarned", {0, 5}, {720, 50}, 36, ft::Color{1, 1, 1, 0.7f}, "Your fleet earned");
    auto& amount = panelText(s, card, "WelcomeBackAmount", {0, -85}, {720, 120}, 104, ft::Color::rgb(255, 209, 102));
    panelText(s, card, "WelcomeBackHint", {0, -190}, {720, 44}, 30, ft::Color{1, 1, 1, 0.55f}, "Tap to play on");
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

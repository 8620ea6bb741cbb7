#include "content/GoalStrip.h"

#include "content/PanelParts.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/progress/Goals.h"

namespace content {

void addGoalStrip(ft::Scene& s) {
    ft::SceneObject* money = s.find("MoneyPanel");
    if (!money) return;
    // Hangs under the money panel, wherever the layout puts it.
    ft::SceneObject& strip = panelBox(s, *money, "GoalStrip", {0, -50}, {560, 86});
    auto& sw = *strip.get<ft::Widget>();
    sw.anchorMin = sw.anchorMax = {0.5f, 0};
    sw.pivot = {0.5f, 1};
    auto& back = strip.add<ft::Image>();
    back.sprite = "rounded_panel";
    back.color = ft::Color{0.15f, 0.27f, 0.33f, 0.8f};
    // The goal and its reward on the first line, the bar and the count so far under them: a long
    // goal ("Earn $25K in fares") and a long count ("18.41K/25K") each keep their own room.
    auto& text =
        panelText(s, strip, "GoalText", {-45, 15}, {430, 40}, 30, ft::Color::white(), "", ft::Text::Horizontal::Left);
    auto& reward = panelText(s, strip, "GoalReward", {215, 15}, {110, 40}, 30, ft::Color::rgb(255, 209, 102), "",
                             ft::Text::Horizontal::Right);
    auto& count = panelText(s, strip, "GoalCount", {190, -22}, {160, 30}, 26, ft::Color{1, 1, 1, 0.85f}, "",
                            ft::Text::Horizontal::Right);
    panelBox(s, strip, "GoalBarBack", {-85, -22}, {350, 16}).add<ft::Image>().color = ft::Color{1, 1, 1, 0.25f};
    auto& bar = panelBox(s, strip, "GoalBar", {-85, -22}, {350, 16}).add<ft::Image>();
    bar.color = ft::Color::rgb(6, 214, 160);
    bar.fillMethod = ft::Image::FillMethod::Horizontal;
    bar.fillAmount = 0;

    auto& chain = money->add<game::GoalChain>();
    chain.strip = strip;
    chain.text = text;
    chain.count = count;
    chain.reward = reward;
    chain.bar = bar;
}

}  // namespace content

#include "content/GoalStrip.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/progress/Goals.h"

namespace content {

namespace {

ft::SceneObject& box(ft::Scene& s, ft::SceneObject& parent, const char* name, ft::Vec2 pos, ft::Vec2 size) {
    ft::SceneObject& o = s.create(name, &parent);
    auto& w = o.add<ft::Widget>();
    w.anchoredPosition = pos;
    w.sizeDelta = size;
    w.raycastTarget = false;
    return o;
}

}  // namespace

void addGoalStrip(ft::Scene& s) {
    ft::SceneObject* money = s.find("MoneyPanel");
    if (!money) return;
    // Hangs under the money panel, wherever the layout puts it.
    ft::SceneObject& strip = box(s, *money, "GoalStrip", {0, -50}, {560, 86});
    auto& sw = *strip.get<ft::Widget>();
    sw.anchorMin = sw.anchorMax = {0.5f, 0};
    sw.pivot = {0.5f, 1};
    auto& back = strip.add<ft::Image>();
    back.sprite = "rounded_panel";
    back.color = ft::Color{0.15f, 0.27f, 0.33f, 0.8f};
    auto& text = box(s, strip, "GoalText", {-50, 14}, {440, 40}).add<ft::Text>();
    text.fontSize = 30;
    text.color = ft::Color::white();
    auto& reward = box(s, strip, "GoalReward", {220, 14}, {110, 40}).add<ft::Text>();
    reward.fontSize = 30;
    reward.color = ft::Color::rgb(255, 209, 102);
    box(s, strip, "GoalBarBack", {0, -22}, {520, 16}).add<ft::Image>().color = ft::Color{1, 1, 1, 0.25f};
    auto& bar = box(s, strip, "GoalBar", {0, -22}, {520, 16}).add<ft::Image>();
    bar.color = ft::Color::rgb(6, 214, 160);
    bar.fillMethod = ft::Image::FillMethod::Horizontal;
    bar.fillAmount = 0;

    auto& chain = money->add<game::GoalChain>();
    chain.strip = strip;
    chain.text = text;
    chain.reward = reward;
    chain.bar = bar;
}

}  // namespace content

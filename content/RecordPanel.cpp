/*
 * Builds the town record as a hidden card over the pause menu: seven lines of totals, a chart of
 * fares per minute and a Back button. The widgets are made once here and handed by reference to a
 * RecordView on the canvas, which the two buttons open and close. The card itself also goes into
 * the HUD's parts, so that the layout can fit it to the screen.
 */
#include "content/RecordPanel.h"

#include <string>

#include "content/ButtonLook.h"
#include "content/HudLayout.h"
#include "content/PanelParts.h"
#include "content/Sounds.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/progress/RecordKeeper.h"
#include "game/progress/RecordView.h"

namespace content {

namespace {

using ft::Color;
using ft::SceneObject;
using ft::Vec2;

const Color kCard{0.15f, 0.27f, 0.33f, 1};  // opaque: the HUD under it would show through its lines
const Color kGold = Color::rgb(255, 209, 102);
const Color kInk = Color::rgb(38, 70, 83);

// Chart: sixty bars across this, each minute one pitch, the bar a little narrower than it.
constexpr Vec2 kChart{760, 250};
constexpr float kChartY = -250;  // the chart's centre on the card

}  // namespace

// The open button must already hang in its menu, because its parent is taken as the menu's card
// and its grandparent as the place for the panel. With no grandparent the panel goes straight
// under the canvas.
void addRecordPanel(ft::Scene& s, SceneObject& canvas, SceneObject& openButton, HudParts& parts) {
    canvas.add<game::RecordKeeper>();

    // In place of the pause menu's card, over its backdrop; the town stands still all the while.
    SceneObject* menuCard = openButton.parent();
    SceneObject* menu = menuCard ? menuCard->parent() : nullptr;
    SceneObject& backdrop = s.create("RecordPanel", menu ? menu : &canvas);
    auto& bw = backdrop.add<ft::Widget>();
    // Anchored to the parent's corners with no size added, the backdrop covers the whole parent at
    // any screen size.
    bw.anchorMin = {0, 0};
    bw.anchorMax = {1, 1};
    bw.sizeDelta = {0, 0};
    backdrop.add<ft::Image>().color = Color{0, 0, 0, 0};  // the menu's backdrop dims the town already
    SceneObject& card = panelBox(s, backdrop, "RecordCard", {0, 0}, {860, 1240}, true);
    auto& back = card.add<ft::Image>();
    back.sprite = "rounded_panel";
    back.color = kCard;
    parts.recordCard = card.get<ft::Widget>();
    panelText(s, card, "RecordTitle", {0, 545}, {800, 90}, 64, kGold, "Town record");

    // The view lives on the canvas, outside the panel that gets hidden, and must exist before the
    // table below, which keeps the addresses of its fields.
    auto& view = canvas.add<game::RecordView>();
    view.panel = backdrop;
    if (menuCard) view.menuCard = *menuCard;
    struct Line {
        const char* name;
        const char* label;
        ft::Ref<ft::Text>* value;
    } const lines[] = {
        {"Rides", "Rides", &view.rides},           {"Earned", "Money earned", &view.earned},
        {"BestFare", "Best fare", &view.bestFare}, {"Crashes", "Crashes", &view.crashes},
        {"Repairs", "Repairs", &view.repairs},     {"CarsBought", "Cars bought", &view.carsBought},
        {"Played", "Time played", &view.played},
    };
    // Seven rows 66 apart run from 440 down to 44, which leaves the chart's title at -65 clear of
    // the last one.
    float y = 440;
    for (const Line& l : lines) {
        // Label and value boxes overlap in the middle (-370 to 190 and -190 to 370); their
        // opposite alignment keeps the texts apart, so a long label and a long value share the
        // row.
        panelText(s, card, std::string("Record") + l.name + "Label", {-90, y}, {560, 60}, 42, Color{1, 1, 1, 0.8f},
                  l.label, ft::Text::Horizontal::Left);
        *l.value = panelText(s, card, std::string("Record") + l.name, {90, y}, {560, 60}, 44, Color::white(), "",
                             ft::Text::Horizontal::Right);
        y -= 66;
    }

    panelText(s, card, "RecordChartTitle", {0, kChartY + kChart.y / 2 + 60}, {800, 50}, 36, Color{1, 1, 1, 0.8f},
              "Money from fares per minute");
    view.chartScale = panelText(s, card, "RecordChartScale", {0, kChartY + kChart.y / 2 + 18}, {kChart.x, 40}, 30,
                                kGold, "", ft::Text::Horizontal::Left);
    panelBox(s, card, "RecordChart", {0, kChartY}, kChart).add<ft::Image>().color = Color{1, 1, 1, 0.08f};
    // With sixty minutes the pitch is 760 / 60, about 12.7, and a bar is about 9.1 wide.
    const float pitch = kChart.x / game::MinuteRing::kMinutes;
    for (int i = 0; i < game::MinuteRing::kMinutes; ++i) {
        // The half step centres each bar in its pitch: the first stands near -373.7 and the last
        // near 373.7, inside the chart's edges at -380 and 380.
        SceneObject& bar = panelBox(s, card, "RecordBar" + std::to_string(i),
                                    {-kChart.x / 2 + pitch * (i + 0.5f), kChartY}, {pitch * 0.72f, kChart.y});
        auto& img = bar.add<ft::Image>();
        // The minute now running in gold, the hour before it in the repair bar's green.
        img.color = i + 1 == game::MinuteRing::kMinutes ? kGold : Color::rgb(6, 214, 160);
        // Each bar's box has the chart's full height and only its filled share shows, so 0.5 would
        // draw 125 of the 250.
        img.fillMethod = ft::Image::FillMethod::Vertical;
        img.fillAmount = 0;
        // Kept from left to right, so the last entry is the running minute.
        view.bars.emplace_back(img);
    }
    const float under = kChartY - kChart.y / 2 - 26;
    panelText(s, card, "RecordChartStart", {-kChart.x / 4, under}, {kChart.x / 2, 40}, 28, Color{1, 1, 1, 0.6f},
              "an hour ago", ft::Text::Horizontal::Left);
    panelText(s, card, "RecordChartEnd", {kChart.x / 4, under}, {kChart.x / 2, 40}, 28, Color{1, 1, 1, 0.6f}, "now",
              ft::Text::Horizontal::Right);

    SceneObject& close = panelBox(s, card, "RecordBackButton", {0, -530}, {460, 130}, true);
    auto& closeLook = close.add<ft::Image>();
    closeLook.sprite = "rounded_panel";
    closeLook.color = kGold;
    close.add<ft::Button>().clickSound = clips::kClick;
    addButtonLook(close);
    panelText(s, close, "Caption", {0, 0}, {440, 110}, 56, kInk, "Back");
    backdrop.setActive(false);

    // Both handlers hold a reference and test it at the click, so a press after the view is gone
    // does nothing.
    ft::Ref<game::RecordView> ref(view);
    close.get<ft::Button>()->onClick.add([ref] {
        if (ref) ref->close();
    });
    if (auto* open = openButton.get<ft::Button>())
        open->onClick.add([ref] {
            if (ref) ref->open();
        });
}

}  // namespace content

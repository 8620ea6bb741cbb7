#include "content/Hud.h"

#include <vector>

#include "content/ButtonLook.h"
#include "game/guide/FirstRide.h"
#include "content/HudLayout.h"
#include "content/Palette.h"
#include "content/RecordPanel.h"
#include "content/Sounds.h"
#include "engine/services/SaveCarrier.h"
#include "engine/services/Version.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/core/CameraFocus.h"
#include "engine/view/Polyline.h"
#include "game/core/GameController.h"
#include "game/core/IncomeRateText.h"
#include "game/core/SoundToggle.h"
#include "game/core/TotalMoneyScripts.h"
#include "game/frontend/LeaderboardView.h"
#include "game/frontend/PauseControl.h"
#include "game/input/PanToggle.h"
#include "game/frontend/TapOutsideCloses.h"
#include "game/input/ButtonListeners.h"
#include "game/input/displayClicks.h"
#include "game/shop/BoughtCarView.h"
#include "game/shop/BusBtn.h"
#include "game/shop/PPBtn.h"
#include "game/shop/VanBtn.h"
#include "game/shop/taxiBtn.h"
#include "game/vehicles/RepairController.h"
#include "game/vehicles/carController.h"

namespace content {

using ft::Color;
using ft::Scene;
using ft::SceneObject;
using ft::Vec2;

namespace {

const Color kInk = Color::rgb(38, 70, 83);

// Both anchors sit on one point, so sizeDelta is the widget's whole size and pos is measured from
// that point of the parent: anchor {0, 1} with pos {110, -110} is 110 right of and 110 below the
// top-left corner.
ft::Widget& widget(SceneObject& o, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto& w = o.add<ft::Widget>();
    w.anchorMin = w.anchorMax = anchor;
    w.anchoredPosition = pos;
    w.sizeDelta = size;
    return w;
}

SceneObject& node(Scene& s, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    SceneObject& o = s.create(name, &parent);
    widget(o, anchor, pos, size);
    return o;
}

// A widget over the whole of its parent.
SceneObject& fullScreen(Scene& s, SceneObject& parent, const std::string& name) {
    SceneObject& o = s.create(name, &parent);
    auto& w = o.add<ft::Widget>();
    // Anchors on opposite corners stretch the widget with its parent; a zero sizeDelta then adds
    // nothing to that span.
    w.anchorMin = {0, 0};
    w.anchorMax = {1, 1};
    w.sizeDelta = {0, 0};
    return o;
}

ft::Text& label(Scene& s, SceneObject& parent, const std::string& name, Vec2 pos, Vec2 size, float fontSize, Color c,
                const std::string& text = "") {
    SceneObject& o = node(s, parent, name, {0.5f, 0.5f}, pos, size);
    // Text takes no presses, so a press on a caption reaches the button under it.
    o.get<ft::Widget>()->raycastTarget = false;
    auto& t = o.add<ft::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = c;
    return t;
}

ft::Image& image(SceneObject& o, const char* sprite, Color c) {
    auto& img = o.add<ft::Image>();
    img.sprite = sprite;
    img.color = c;
    return img;
}

// ShopButtonClass needs lvlText and priceTxt members that take an ft::Text pointer. The position
// given is zero because the layout sets it each frame from the button's place in
// HudParts::shopButtons.
template <class ShopButtonClass>
SceneObject& shopButton(Scene& s, SceneObject& row, const char* name, const char* icon, Color tint) {
    SceneObject& b = node(s, row, name, {0.5f, 0.5f}, {0, 0}, {230, 250});
    image(b, "rounded_panel", Color::white());
    auto& button = b.add<ft::Button>();
    button.interactable = false;
    button.clickSound = clips::kClick;
    addButtonLook(b);
    auto& outline = b.add<ft::Outline>();
    outline.color = Color::rgb(255, 209, 102);
    outline.width = 10;
    // The contents stack within the 250-high face, whose edges are at 125 and -125: the icon
    // covers 100 down to -20, the level -20 to -70 and the price -67 to -117.
    SceneObject& ic = node(s, b, "Icon", {0.5f, 0.5f}, {0, 40}, {120, 120});
    ic.get<ft::Widget>()->raycastTarget = false;
    image(ic, icon, tint);
    auto& btn = b.add<ShopButtonClass>();
    btn.lvlText = &label(s, b, "Level", {0, -45}, {220, 50}, 38, kInk);
    btn.priceTxt = &label(s, b, "Price", {0, -92}, {220, 50}, 42, Color::rgb(42, 157, 143), "$100");
    return b;
}

// A wide button of the pause menu with its caption.
SceneObject& menuButton(Scene& s, SceneObject& card, const char* name, float y, const char* caption) {
    SceneObject& b = node(s, card, name, {0.5f, 0.5f}, {0, y}, {460, 130});
    image(b, "rounded_panel", Color::rgb(255, 209, 102));
    b.add<ft::Button>().clickSound = clips::kClick;
    addButtonLook(b);
    // The sound switch looks its label up by this name, so the two must change together.
    label(s, b, "Caption", {0, 0}, {440, 110}, 56, kInk, caption);
    return b;
}

// The pause button, and the menu it opens over the whole screen: the town stands still behind a
// dimmed backdrop, which also keeps presses off the play area, until Resume.
void buildPause(Scene& s, SceneObject& canvas, SceneObject& panel, HudParts& parts) {
    SceneObject& menu = fullScreen(s, canvas, "PauseMenu");
    image(menu, "", Color{0.05f, 0.1f, 0.13f, 0.55f});
    SceneObject& card = node(s, menu, "PauseCard", {0.5f, 0.5f}, {0, 0}, {600, 560});
    image(card, "rounded_panel", Color{0.15f, 0.27f, 0.33f, 1});  // opaque: the HUD must not show through
    PauseMenuParts& laid = parts.pauseMenu;                       // placed by the layout, on the screen as it is
    laid.card = card.get<ft::Widget>();
    laid.title =
        label(s, card, "PauseTitle", {0, 185}, {560, 100}, 72, Color::white(), "Paused").object().get<ft::Widget>();
    SceneObject& resume = menuButton(s, card, "ResumeButton", 0, "Resume");
    SceneObject& record = menuButton(s, card, "RecordButton", 0, "Town record");
    // The sound switch: on and off, kept in the save as soundOn; its label says which.
    SceneObject& sound = menuButton(s, card, "SoundButton", 0, "");
    sound.add<game::SoundToggle>().label = sound.findChild("Caption")->get<ft::Text>();
    // The pan switch: the joystick or a drag, kept in the save as panMode.
    SceneObject& pan = menuButton(s, card, "PanButton", 0, "");
    pan.add<game::PanToggle>().label = pan.findChild("Caption")->get<ft::Text>();
    for (SceneObject* b : {&resume, &record, &sound, &pan}) laid.buttons.push_back(b->get<ft::Widget>());
    // Where the platform can hand files to the player, the save can be carried out and back in.
    if (s.services().find<ft::SaveCarrier>()) {
        ft::Services* services = &s.services();
        SceneObject& out = menuButton(s, card, "ExportSaveButton", 0, "Export save");
        out.get<ft::Button>()->onClick.add([services] {
            if (auto* carrier = services->find<ft::SaveCarrier>()) carrier->exportSave();
        });
        SceneObject& in = menuButton(s, card, "ImportSaveButton", 0, "Import save");
        in.get<ft::Button>()->onClick.add([services] {
            if (auto* carrier = services->find<ft::SaveCarrier>()) carrier->importSave();
        });
        for (SceneObject* b : {&out, &in}) laid.buttons.push_back(b->get<ft::Widget>());
    }
    addRecordPanel(s, canvas, record, parts);
    // The version, for a fault report.
    laid.version = label(s, card, "VersionText", {0, -240}, {560, 50}, 34, Color{1, 1, 1, 0.6f},
                         "Fare Town " + std::string(ft::version()))
                       .object()
                       .get<ft::Widget>();
    menu.setActive(false);

    SceneObject& button = node(s, panel, "PauseButton", {0, 1}, {110, -110}, {160, 160});
    image(button, "circle", Color{0.15f, 0.27f, 0.33f, 0.85f});
    SceneObject& bars = node(s, button, "Icon", {0.5f, 0.5f}, {0, 0}, {90, 90});
    bars.get<ft::Widget>()->raycastTarget = false;
    image(bars, "pause", Color::white());
    parts.pause = button.get<ft::Widget>();

    auto& control = panel.add<game::PauseControl>();
    control.menu = menu;
    ft::Ref<game::PauseControl> ref(control);
    auto& pauseButton = button.add<ft::Button>();
    pauseButton.clickSound = clips::kClick;
    pauseButton.onClick.add([ref] {
        if (ref) ref->Pause();
    });
    addButtonLook(button);
    resume.get<ft::Button>()->onClick.add([ref] {
        if (ref) ref->Resume();
    });
}

// More than the nine rivals a board shows, so each showing draws a different set.
const char* const kRivals[] = {"Ada Quickwheel", "Bo Lanes",      "Cleo Fairway", "Dev Roundabout",
                               "Esme Kerb",      "Finn Shuttle",  "Gia Meter",    "Hal Junction",
                               "Ivo Overpass",   "Jude Tollgate", "Kit Parkway",  "Lou Crossing"};

}  // namespace

HudObjects buildHud(Scene& s, game::GameController& gc) {
    HudObjects hud;
    SceneObject& canvasObj = s.create("Canvas");
    auto& canvas = canvasObj.add<ft::Canvas>();
    canvas.referenceResolution = {1080, 1920};
    canvas.match = 0.5f;
    canvasObj.add<ft::Widget>();

    // Behind everything else: the play area's input catcher.
    SceneObject& catcher = fullScreen(s, canvasObj, "PlayArea");
    image(catcher, "", Color{0, 0, 0, 0});
    catcher.add<game::displayClicks>();

    SceneObject& panel = fullScreen(s, canvasObj, "HUD");
    panel.get<ft::Widget>()->raycastTarget = false;
    gc.hudPanel = panel;

    // Placed by the layout each frame (HudLayout): the positions given here are only a first frame's.
    auto& layout = canvasObj.add<HudLayout>();
    HudParts& parts = layout.parts;

    SceneObject& moneyBack = node(s, panel, "MoneyPanel", {0.5f, 1}, {0, -110}, {560, 170});
    parts.money = moneyBack.get<ft::Widget>();
    image(moneyBack, "rounded_panel", Color{0.15f, 0.27f, 0.33f, 0.85f});
    // A double click on the money finds a car that is free to take a fare.
    moneyBack.add<ft::Button>();
    addButtonLook(moneyBack);
    ft::Ref<game::GameController> controller(gc);
    moneyBack.add<game::ButtonDoubleClickListener>().onDoubleClick.add([controller] {
        if (!controller) return;
        if (SceneObject* car = game::nearestIdleCar(controller->scene()))
            game::glideCameraTo(*controller, car->position());
    });
    panel.add<game::BoughtCarView>();
    auto& money = label(s, moneyBack, "Money", {0, 22}, {540, 100}, 84, Color::white(), "$30");
    money.object().add<game::TotalMoneyScripts>();
    auto& income = label(s, moneyBack, "Income", {0, -50}, {540, 50}, 40, Color::rgb(255, 209, 102), " ");
    income.object().add<game::IncomeRateText>();

    // The icons carry their class colours, the same as the cars on the road.
    const Color icons = Color::white();
    SceneObject& row = node(s, panel, "ShopRow", {0.5f, 0}, {0, 150}, {1030, 250});
    row.get<ft::Widget>()->raycastTarget = false;
    parts.shopRow = row.get<ft::Widget>();
    parts.shopButtons[0] =
        shopButton<game::taxiBtn>(s, row, "TaxiButton", classIcon(game::CarClass::Taxi), icons).get<ft::Widget>();
    parts.shopButtons[1] =
        shopButton<game::VanBtn>(s, row, "VanButton", classIcon(game::CarClass::Van), icons).get<ft::Widget>();
    parts.shopButtons[2] =
        shopButton<game::BusBtn>(s, row, "BusButton", classIcon(game::CarClass::Bus), icons).get<ft::Widget>();
    parts.shopButtons[3] = shopButton<game::PPBtn>(s, row, "PeopleButton", "passenger", icons).get<ft::Widget>();

    // The first-ride guide: a finger over the town and a line under the money. Before the tap hint,
    // so the hint always draws on top of it.
    SceneObject& finger = node(s, panel, "GuideFinger", {0, 0}, {0, 0}, {130, 130});
    auto& fw = *finger.get<ft::Widget>();
    fw.raycastTarget = false;
    fw.pivot = {0.47f, 0.92f};  // the fingertip
    image(finger, "hand", Color::white());
    auto& caption = label(s, panel, "GuideCaption", {0, 0}, {900, 110}, 44, Color::white());
    caption.object().add<ft::Outline>().color = Color{0.1f, 0.2f, 0.25f, 0.9f};
    parts.caption = caption.object().get<ft::Widget>();
    auto& guide = panel.add<game::FirstRideGuide>();
    guide.finger = fw;
    guide.caption = caption;
    auto& way = s.create("GuideLine").add<ft::Polyline>();
    way.width = 2.5f;
    way.color = Color{1, 1, 1, 0.55f};
    way.setEnabled(false);
    guide.line = way;

    // The tap hint: a hand that sits on a button that just lit up.
    SceneObject& hint = node(s, panel, "TapHint", {0.5f, 0}, {0, 300}, {150, 150});
    hint.get<ft::Widget>()->raycastTarget = false;
    image(hint, "hand", Color::white());
    label(s, hint, "HintLabel", {0, -90}, {300, 50}, 36, Color::white(), "Tap!");
    gc.tapIcone = hint;

    SceneObject& repair = node(s, panel, "RepairPanel", {0, 1}, {230, -300}, {400, 150});
    image(repair, "rounded_panel", Color{0.15f, 0.27f, 0.33f, 0.9f});
    SceneObject& wrench = node(s, repair, "Wrench", {0.5f, 0.5f}, {-140, 15}, {90, 90});
    wrench.get<ft::Widget>()->raycastTarget = false;
    image(wrench, "wrench", Color::white());
    SceneObject& barBack = node(s, repair, "BarBack", {0.5f, 0.5f}, {40, -40}, {280, 34});
    barBack.get<ft::Widget>()->raycastTarget = false;
    image(barBack, "", Color{1, 1, 1, 0.25f});
    SceneObject& bar = node(s, repair, "Bar", {0.5f, 0.5f}, {40, -40}, {280, 34});
    bar.get<ft::Widget>()->raycastTarget = false;
    auto& fill = image(bar, "", Color::rgb(6, 214, 160));
    fill.fillMethod = ft::Image::FillMethod::Horizontal;
    fill.fillAmount = 0;
    auto& rc = repair.add<game::RepairController>();
    rc.slider = &fill;
    rc.rapairTxt = &label(s, repair, "RepairCount", {40, 25}, {280, 60}, 44, Color::white(), "0");
    parts.repair = repair.get<ft::Widget>();
    label(s, repair, "RepairTitle", {-140, -45}, {120, 40}, 26, Color::white(), "Repair");
    gc.repairPanel = repair;

    // The leaderboard: a button that shows and hides a panel of ten rows; a tap outside the panel
    // (but for the star and the pause button, over the backdrop) closes it too.
    SceneObject& backdrop = fullScreen(s, panel, "LeaderboardBackdrop");
    image(backdrop, "", Color{0, 0, 0, 0});
    backdrop.setActive(false);
    SceneObject& board = node(s, panel, "LeaderboardPanel", {0.5f, 0.5f}, {0, 0}, {860, 900});
    auto& closer = board.add<game::TapOutsideCloses>();
    closer.backdrop = backdrop;
    ft::Ref<game::TapOutsideCloses> closerRef(closer);
    backdrop.add<ft::Button>().onClick.add([closerRef] {
        if (closerRef) closerRef->Close();
    });
    image(board, "rounded_panel", Color{0.15f, 0.27f, 0.33f, 0.95f});
    label(s, board, "LeaderboardTitle", {0, 375}, {800, 80}, 60, Color::rgb(255, 209, 102), "Top Drivers");
    auto& view = board.add<game::LeaderboardView>();
    for (const char* n : kRivals) view.Name.push_back(n);
    for (int i = 0; i < 10; ++i)
        view.LeaderboradTextView.emplace_back(
            &label(s, board, "Row " + std::to_string(i + 1), {0, 285 - i * 70.0f}, {780, 64}, 40, Color::white()));
    board.setActive(false);
    parts.leaderboardPanel = board.get<ft::Widget>();
    SceneObject& toggle = node(s, panel, "LeaderboardButton", {1, 1}, {-110, -110}, {160, 160});
    parts.leaderboardButton = toggle.get<ft::Widget>();
    image(toggle, "star", Color::rgb(255, 209, 102));
    ft::Ref<SceneObject> boardRef(board);
    auto& boardButton = toggle.add<ft::Button>();
    boardButton.clickSound = clips::kClick;
    boardButton.onClick.add([boardRef] {
        if (boardRef) boardRef->setActive(!boardRef->activeSelf());
    });
    addButtonLook(toggle);

    buildPause(s, canvasObj, panel, parts);

    hud.canvas = &canvasObj;
    hud.panel = &panel;
    hud.money = &money.object();
    return hud;
}

}  // namespace content

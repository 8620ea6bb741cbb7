/*
 * Builds the loading screen: a canvas with a backdrop, a title, a progress bar and a line of text,
 * and a LoadLevel that is given the bar's fill and the text. The function only lays out the pieces
 * and links them; it does not move the bar itself. The loader comes last because it needs pointers
 * to both.
 */
#include "content/Scenes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "game/frontend/LoadLevel.h"

namespace content {

void buildLoadingScene(ft::Scene& s) {
    s.addSystem<ft::UiSystem>();
    ft::SceneObject& canvasObj = s.create("Canvas");
    auto& canvas = canvasObj.add<ft::Canvas>();
    canvas.referenceResolution = {1080, 1920};
    canvas.match = 0.5f;
    canvasObj.add<ft::Widget>();

    ft::SceneObject& back = s.create("Background", &canvasObj);
    auto& bw = back.add<ft::Widget>();
    // Stretched over the canvas, so the backdrop covers any screen shape, and made first so that
    // the rest draws on it.
    bw.anchorMin = {0, 0};
    bw.anchorMax = {1, 1};
    bw.sizeDelta = {0, 0};
    back.add<ft::Image>().color = ft::Color::rgb(38, 70, 83);

    ft::SceneObject& title = s.create("Title", &canvasObj);
    title.add<ft::Widget>().anchoredPosition = {0, 260};
    title.get<ft::Widget>()->sizeDelta = {1000, 200};
    auto& t = title.add<ft::Text>();
    t.text = "Fare Town";
    t.fontSize = 150;
    t.color = ft::Color::rgb(255, 209, 102);

    ft::SceneObject& barBack = s.create("BarBack", &canvasObj);
    barBack.add<ft::Widget>().sizeDelta = {760, 56};
    auto& backImage = barBack.add<ft::Image>();
    backImage.sprite = "rounded_panel";
    backImage.color = ft::Color{1, 1, 1, 0.2f};
    ft::SceneObject& bar = s.create("LoadingBar", &canvasObj);
    // The same size as the track and, like it, left at the default position, so the fill lies
    // exactly over it.
    bar.add<ft::Widget>().sizeDelta = {760, 56};
    auto& fill = bar.add<ft::Image>();
    fill.sprite = "rounded_panel";
    fill.color = ft::Color::rgb(6, 214, 160);
    fill.fillMethod = ft::Image::FillMethod::Horizontal;
    fill.fillAmount = 0;

    ft::SceneObject& label = s.create("LoadingText", &canvasObj);
    label.add<ft::Widget>().anchoredPosition = {0, -110};
    label.get<ft::Widget>()->sizeDelta = {760, 90};
    auto& text = label.add<ft::Text>();
    text.fontSize = 56;

    auto& loader = s.create("Loader").add<game::LoadLevel>();
    // Both point at components held by the scene, not at locals, so they outlast this function.
    loader.loadingScreen = &fill;
    loader.loadText = &text;
}

}  // namespace content

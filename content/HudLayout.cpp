#include "content/HudLayout.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widget.h"

namespace content {

using ft::Vec2;

namespace {

// Reference pixels.
constexpr float kMargin = 20;
constexpr float kButtonPitch = 260;  // from one shop button's centre to the next
constexpr Vec2 kButton{230, 250};
constexpr float kRowLength = 3 * kButtonPitch + 250;  // the four buttons end to end, with their gaps
constexpr float kCorner = 110;                        // a corner button's centre from the edges
constexpr float kMoneyHeight = 170;
constexpr float kCaptionHeight = 110;  // the guide's two lines under the money

void place(ft::Ref<ft::Widget>& w, Vec2 anchor, Vec2 pos, float scale = 1) {
    if (!w) return;
    w->anchorMin = w->anchorMax = anchor;
    w->anchoredPosition = pos;
    w->object().setLocalScale({scale, scale, 1});
}

// The scale that brings a small button up to a fingertip (`minimum` reference pixels).
float fingerScale(const ft::Ref<ft::Widget>& w, float minimum) {
    if (!w) return 1;
    float side = std::min(w->sizeDelta.x, w->sizeDelta.y);
    return side > 0 ? std::max(1.0f, minimum / side) : 1;
}

// The pause menu's buttons in one column, or in two on a landscape screen, where a column of more
// than three would run off its height.
void layOutPauseMenu(PauseMenuParts& m, bool landscape) {
    if (!m.card) return;
    constexpr float kPitch = 170, kColumnGap = 520;
    const int count = static_cast<int>(m.buttons.size());
    const int columns = landscape && count > 3 ? 2 : 1;
    const int rows = (count + columns - 1) / columns;
    const float high = 220 + kPitch * static_cast<float>(std::max(rows, 2));
    m.card->sizeDelta = {columns == 2 ? 600 + kColumnGap : 600, high};
    if (m.title) m.title->anchoredPosition = {0, high / 2 - 95};
    if (m.version) m.version->anchoredPosition = {0, -high / 2 + 40};
    for (int i = 0; i < count; ++i) {
        if (!m.buttons[i]) continue;
        const int row = i / columns, column = i % columns;
        const float x = columns == 2 ? (static_cast<float>(column) - 0.5f) * kColumnGap : 0;
        m.buttons[i]->anchoredPosition = {x, high / 2 - 250 - kPitch * static_cast<float>(row)};
    }
}

}  // namespace

void layOutHud(HudParts& parts, Vec2 size, ft::Screen::Insets safe, float unit, float cssPixel) {
    unit = std::max(unit, 1e-3f);
    // 44 CSS pixels, and a little to spare, in reference pixels.
    const float fingertip = 46 * std::max(cssPixel, 1e-3f) / unit;
    const float starScale = fingerScale(parts.leaderboardButton, fingertip);
    const float pauseScale = fingerScale(parts.pause, fingertip);
    // The safe rectangle in reference pixels.
    const float left = safe.left / unit, right = safe.right / unit, top = safe.top / unit, bottom = safe.bottom / unit;
    const float width = size.x / unit - left - right, height = size.y / unit - top - bottom;
    const bool landscape = size.x > size.y;

    place(parts.money, {0.5f, 1}, {(left - right) / 2, -top - kMargin - kMoneyHeight / 2});
    const float belowMoney = top + 2 * kMargin + kMoneyHeight;
    place(parts.caption, {0.5f, 1}, {(left - right) / 2, -belowMoney - kCaptionHeight / 2});

    if (landscape) {
        // A column on the right edge, the corner buttons on the left, where the column is not.
        float scale = std::min(1.0f, (height - 2 * kMargin) / kRowLength);
        place(parts.shopRow, {1, 0.5f}, {-right - kMargin - scale * kButton.x / 2, (bottom - top) / 2}, scale);
        for (int i = 0; i < 4; ++i) place(parts.shopButtons[i], {0.5f, 0.5f}, {0, (1.5f - i) * kButtonPitch});
        place(parts.leaderboardButton, {0, 1}, {left + kCorner * starScale, -top - kCorner * starScale}, starScale);
        place(parts.pause, {0, 1}, {left + (2 * starScale + pauseScale) * kCorner, -top - kCorner * pauseScale},
              pauseScale);
        place(parts.repair, {0, 1}, {left + kMargin + 200, -top - 2 * kCorner - 100});
    } else {
        float scale = std::min(1.0f, (width - 2 * kMargin) / kRowLength);
        place(parts.shopRow, {0.5f, 0}, {(left - right) / 2, bottom + kMargin + scale * kButton.y / 2}, scale);
        for (int i = 0; i < 4; ++i) place(parts.shopButtons[i], {0.5f, 0.5f}, {(i - 1.5f) * kButtonPitch, 0});
        place(parts.leaderboardButton, {1, 1}, {-right - kCorner * starScale, -top - kCorner * starScale}, starScale);
        place(parts.pause, {0, 1}, {left + kCorner * pauseScale, -top - kCorner * pauseScale}, pauseScale);
        place(parts.repair, {0, 1}, {left + kMargin + 200, -belowMoney - 130});
    }

    layOutPauseMenu(parts.pauseMenu, landscape);

    // The open leaderboard fills what is left below the money and the guide's line, so both stay
    // in view.
    if (auto& board = parts.leaderboardPanel) {
        const float belowCaption = belowMoney + kCaptionHeight + kMargin / 2;
        float spaceHigh = height - (belowCaption - top) - kMargin;
        float scale = std::min({1.0f, (width - 2 * kMargin) / board->sizeDelta.x, spaceHigh / board->sizeDelta.y});
        place(board, {0.5f, 1}, {(left - right) / 2, -belowCaption - scale * board->sizeDelta.y / 2}, scale);
    }

    if (auto& card = parts.recordCard) {
        const Vec2 size = card->sizeDelta;
        float scale = std::min({1.0f, (width - 2 * kMargin) / size.x, (height - 2 * kMargin) / size.y});
        place(card, {0.5f, 0.5f}, {(left - right) / 2, (bottom - top) / 2}, scale);
    }
}

void HudLayout::onFrame() {
    auto* canvas = object().get<ft::Canvas>();
    const ft::Screen& screen = scene().service<ft::Screen>();
    float unit = canvas ? canvas->scaleFactor(screen) : 1;
    layOutHud(parts, {screen.width, screen.height}, screen.safeArea, unit, screen.dpiScale);
}

}  // namespace content

/*
 * Pans and zooms the orthographic camera on its own object. A press stores the world point under
 * the pointer, and while canDrag is set each held frame shifts the camera to bring that point back
 * under it.
 */
#include "game/input/PanZoomNew.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/view/Camera.h"
#include "game/core/GameController.h"
#include "game/input/PanZoom.h"

namespace game {

void PanZoomNew::onCreate() {
    object().setLocalPosition({});
    m_Camera = object().get<ft::Camera>();
}

void PanZoomNew::onFrame() {
    if (!m_Camera) return;
    auto& input = scene().service<ft::Input>();
    ft::Vec2 pointer = input.pointerPosition();
    if (input.primaryPressed()) touchStart = m_Camera->screenToWorldPoint({pointer.x, pointer.y, 0});
    GameController* gc = GameController::Instance.get();
    if (gc && gc->canDrag) {
        if (input.touchCount() == 2) {
            zoom(pinchChange(scene()) * 0.01f);
        } else if (input.primaryHeld() && !gc->isSelect) {
            ft::Vec3 offset = touchStart - m_Camera->screenToWorldPoint({pointer.x, pointer.y, 0});
            m_Camera->object().setPosition(m_Camera->object().position() + offset);
        }
    }
    // Outside the canDrag test, so the wheel works with nothing held.
    zoom(input.axis("Mouse ScrollWheel") * zoomSpeed);
}

void PanZoomNew::zoom(float increment) {
    // Relies on onFrame() having checked m_Camera.
    m_Camera->orthographicSize = std::clamp(m_Camera->orthographicSize - increment, zoomOutMin, zoomOutMax);
}

}  // namespace game

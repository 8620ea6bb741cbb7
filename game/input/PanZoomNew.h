#pragma once
// A simpler camera for an orthographic view: drag to pan and pinch or scroll to zoom, only
// while the pointer is held on the play area.
#include "engine/scene/Scene.h"

namespace ft {
class Camera;
}

namespace game {

class PanZoomNew : public ft::Component {
public:
    ft::Vec3 touchStart;
    float zoomOutMin = 1;
    float zoomOutMax = 8;
    float zoomSpeed = 2;
    ft::Ref<ft::Camera> m_Camera;

    void onCreate();
    void onFrame();

private:
    void zoom(float increment);
};

}  // namespace game

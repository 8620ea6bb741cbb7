#pragma once
// Reads an engine scene into a DrawList once per frame: the main camera, every shown mesh and
// drawn path, world-space panels as camera-facing billboards, screen UI under each Canvas in draw
// order, off-screen markers and the joystick.
//
// World-space panels are objects with a Widget and no Canvas above them: the Widget's sizeDelta
// (times the object's world scale) is the panel's size in world units, and child widgets are laid
// on it at their local x, y offsets.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/view/MarkerLayout.h"
#include "render/DrawList.h"
#include "render/RoadJoints.h"

namespace ft {
class Camera;
class MeshRenderer;
class Scene;
class SceneObject;
struct Screen;
}  // namespace ft

namespace ft::render {

// The renderer's kind for a MeshRenderer's mesh name ("car_taxi", "box", ...), or nothing when the
// renderer has no model of that name.
std::optional<MeshKind> meshKindByName(std::string_view name);

class SceneDraw {
public:
    // Refills `list` (cleared first, its storage reused) for a screen of screen.width x height
    // pixels. Without a main camera the list keeps the default camera and only the screen UI.
    void fill(Scene& scene, const Screen& screen, DrawList& list);
    // The off-screen markers of the last fill, after they made way for the HUD and merged.
    const std::vector<PlacedMarker>& markers() const { return placedMarkers_; }
    // The HUD rectangles the markers of the last fill kept off.
    const std::vector<Rect>& keepOut() const { return keepOut_; }

private:
    struct Frame;  // the world transform handed down the hierarchy
    struct Marker {
        SpriteId icon;
        Color color;
        bool diamond;
    };

    void visitWorld(const SceneObject& o, const Frame& parent, DrawList& list);
    void addMesh(const MeshRenderer& r, const Frame& f, DrawList& list);
    float readableScale(const SceneObject& o, Vec3 anchor, float scale) const;
    void addPanel(const SceneObject& o, Vec3 anchor, Vec2 offset, Vec2 scale, DrawList& list);
    void visitScreen(const SceneObject& o, std::vector<UiItem>& ui);
    void addMarkers(DrawList& list, float uiScale);
    SpriteId sprite(const std::string& name);
    MeshKind mesh(const std::string& name, bool& known);

    const Screen* screen_ = nullptr;
    const Camera* camera_ = nullptr;
    // Name lookups are made every frame for hundreds of objects; the names themselves rarely change.
    std::unordered_map<std::string, SpriteId> sprites_;
    std::unordered_map<std::string, int> meshes_;  // -1: no such model
    std::vector<const SceneObject*> canvases_;
    std::vector<Marker> markers_;
    std::vector<EdgeMarker> edgeMarkers_;  // where each of markers_ points from, same index
    std::vector<PlacedMarker> placedMarkers_;
    std::vector<Rect> keepOut_;       // the HUD's buttons and panels, which markers stay off
    std::vector<Rect> panelKeepOut_;  // of those, what panels in the town stay off (not the finger)
    // A panel in the town that keeps clear of the HUD: its billboards and where it shows.
    struct ClearPanel {
        size_t first, end;    // its billboards in the list
        Rect rect;            // pixels
        float pixelsPerUnit;  // at its depth
    };
    std::vector<ClearPanel> clearPanels_;
    // An effect in the town that keeps clear of the HUD: its meshes, where it shows, its middle.
    struct ClearMeshes {
        size_t first, end;  // its meshes in the list
        Rect rect;          // pixels
        Vec3 centre;        // world
    };
    std::vector<ClearMeshes> clearMeshes_;
    float pixelsPerUnitAt(float depth) const;
    void noteClearPanel(size_t first, const DrawList& list);
    void noteClearMeshes(size_t first, Vec3 centre, float reach, const DrawList& list);
    void slidePanelsClear(DrawList& list);
    void slideMeshesClear(DrawList& list);
    std::vector<UiItem> hud_;
    RoadJoints roads_;
};

}  // namespace ft::render

/*
 * Turns parsed script lines into pointer, scroll and dump actions, one step before each frame.
 * beforeFrame is the entry: it lets go of a click pressed earlier, counts down a running wait, and
 * otherwise plays lines until one starts a wait or a click. Pointer lines go through feedInput,
 * which has resolve turn the target into a screen point first. The position in the script, the
 * frames left to wait and the pending release carry over between calls, so it must be called once
 * per frame.
 */
#include "app/harness/ScriptPlayer.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"

namespace app {

ScriptPlayer::ScriptPlayer(std::vector<ScriptLine> lines, std::string fileName, std::filesystem::path folder,
                           DumpFn dump)
    : lines_(std::move(lines)), fileName_(std::move(fileName)), folder_(std::move(folder)), dump_(std::move(dump)) {}

namespace {

// Without a scene, only Screen targets resolve; the other kinds fail with an error the caller
// shows.
bool resolve(const ScriptTarget& t, ft::Services& services, ft::Scene* scene, ft::Vec2& screen, std::string& error) {
    float height = services.get<ft::Screen>().height;
    switch (t.kind) {
        case ScriptTarget::Kind::Screen:
            // At a height of 720, a script's y of 20 becomes 700.
            screen = {t.point.x, height - t.point.y};  // scripts count from the top
            return true;
        case ScriptTarget::Kind::World:
        case ScriptTarget::Kind::Object: {
            ft::Camera* cam = scene ? ft::Camera::main(*scene) : nullptr;
            if (!cam) {
                error = "no game camera yet to see the target through";
                return false;
            }
            ft::Vec3 world = t.point;
            if (t.kind == ScriptTarget::Kind::Object) {
                ft::SceneObject* o = scene->find(t.name);
                if (!o || !o->activeInHierarchy()) {
                    error = "no active object named '" + t.name + "'";
                    return false;
                }
                world = o->position();
            }
            ft::Vec3 s = cam->worldToScreenPoint(world);
            // A point at or behind the camera plane can still project to plausible x and y, so
            // depth is tested before they are used.
            if (s.z <= 0) {
                error = "the target is behind the camera";
                return false;
            }
            screen = {s.x, s.y};
            return true;
        }
        case ScriptTarget::Kind::Widget:
            if (scene && widgetCentre(*scene, t.name, screen)) return true;
            error = "no active widget named '" + t.name + "'";
            return false;
    }
    return false;
}

}  // namespace

bool feedInput(const ScriptLine& line, ft::Services& services, ft::Scene* scene, std::string& error) {
    auto& input = services.get<ft::Input>();
    // Handled before resolve, so scrolling works without a target or a scene.
    if (line.op == ScriptLine::Op::Scroll) {
        input.scroll(line.amount);
        return true;
    }
    ft::Vec2 p;
    if (!resolve(line.target, services, scene, p, error)) return false;
    switch (line.op) {
        case ScriptLine::Op::Press: input.pointerDown(line.finger, p.x, p.y); return true;
        case ScriptLine::Op::Move: input.pointerMove(line.finger, p.x, p.y); return true;
        case ScriptLine::Op::Release: input.pointerUp(line.finger, p.x, p.y); return true;
        default: error = "not an input line"; return false;
    }
}

bool widgetCentre(ft::Scene& scene, const std::string& name, ft::Vec2& screen) {
    // Several objects may share the name; the first active one with a widget wins.
    for (ft::SceneObject* o : scene.findAll(name)) {
        auto* w = o->get<ft::Widget>();
        if (!w || !o->activeInHierarchy()) continue;
        screen = w->rect().centre();
        return true;
    }
    return false;
}

bool ScriptPlayer::beforeFrame(ft::Services& services, ft::Scene* scene, std::string& error) {
    auto& input = services.get<ft::Input>();
    // Comes before the wait check and any new line, so a click's press lasts one frame and its
    // release cannot slip behind later input.
    if (releasePending_) {
        input.pointerUp(0, input.pointerPosition().x, input.pointerPosition().y);
        releasePending_ = false;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return true;
    }
    while (next_ < lines_.size() && waitFrames_ == 0) {
        const ScriptLine& line = lines_[next_++];
        if (!play(line, services, scene, error)) {
            error = fileName_ + ":" + std::to_string(line.line) + ": " + error;
            return false;
        }
        if (waitFrames_ > 0) {
            // With 3 frames to wait, this leaves 2; the next two calls count to 0 and return, and
            // the fourth plays on.
            --waitFrames_;  // this frame is the first of the wait
            break;
        }
        if (releasePending_) break;  // a click takes its own frame
    }
    return true;
}

bool ScriptPlayer::play(const ScriptLine& line, ft::Services& services, ft::Scene* scene, std::string& error) {
    switch (line.op) {
        // Counts 60 frames to the second: 0.5 gives 30. Under half a frame, such as 0.008, rounds
        // to 0 and the next line plays in the same frame.
        case ScriptLine::Op::Wait: waitFrames_ = std::llround(line.seconds * 60.0); return true;
        case ScriptLine::Op::Frames: waitFrames_ = line.frames; return true;
        case ScriptLine::Op::Dump: {
            std::string why;
            // With no dump function the line counts as played. The dump is written before the
            // coming frame, so input fed just above it has not yet had a frame to act.
            if (dump_ && !dump_(folder_ / line.file, why)) {
                error = "cannot write the dump: " + why;
                return false;
            }
            return true;
        }
        case ScriptLine::Op::Click: {
            // Pressed now, released at the same point before the next frame.
            ScriptLine press = line;
            press.op = ScriptLine::Op::Press;
            if (!feedInput(press, services, scene, error)) return false;
            releasePending_ = true;
            return true;
        }
        default: return feedInput(line, services, scene, error);
    }
}

}  // namespace app

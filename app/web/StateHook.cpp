#include "app/web/StateHook.h"

#include "app/harness/StateDump.h"

#include <emscripten/emscripten.h>

#include <string>

#include "content/CarMarks.h"
#include "game/guide/FirstRide.h"
#include "content/PatienceBar.h"
#include "content/RefusalNotice.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/services/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "game/core/GameController.h"
#include "game/core/TownView.h"
#include "game/input/PanZoom.h"
#include "game/passengers/OPController.h"
#include "game/progress/WelcomeBack.h"
#include "game/vehicles/CarPathDraw.h"
#include "game/vehicles/carController.h"

namespace app::web {

namespace {

// Borrowed, not owned: the PageInfo must outlive later ft_state() calls, and its owner's changes
// show up in the next snapshot.
const PageInfo* page = nullptr;

// A world point in CSS pixels from the canvas's top-left corner, as page events count them.
struct Seen {
    double x = 0, y = 0;
    bool onScreen = false;
};

// The flip comes before the division because both heights are in canvas pixels. With a screen 800
// high and cssScale 2, a projected point (300, 600) becomes (150, 100).
Seen seen(const ft::Camera& camera, const ft::Screen& screen, ft::Vec3 world) {
    ft::Vec3 s = camera.worldToScreenPoint(world);
    Seen out{s.x / page->cssScale, (screen.height - s.y) / page->cssScale, false};
    // The z test is needed because a point behind the camera can still project to an x and y
    // within the screen. Points exactly on the border count as on screen.
    out.onScreen = s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= screen.width && s.y <= screen.height;
    return out;
}

// Writes bare keys into whatever object the caller has open, so a second point for the same item
// needs a nested object of its own.
void point(ft::JsonWriter& j, const Seen& s) {
    j.key("x").value(s.x).key("y").value(s.y).key("onScreen").value(s.onScreen);
}

// Whether a press at `world` would select `target`: the camera input's own ray test.
bool pressHits(ft::Scene& scene, const ft::Camera& camera, ft::Vec3 world, const ft::SceneObject& target) {
    auto* physics = scene.system<ft::Physics>();
    if (!physics) return false;
    ft::Vec3 s = camera.worldToScreenPoint(world);
    // Unprojecting the same pixel at depth 1000 gives the second point of the ray that starts at
    // the camera.
    ft::Vec3 far = camera.screenToWorldPoint({s.x, s.y, 1000});
    ft::Vec3 origin = camera.object().position();
    auto hit = physics->raycast(origin, far - origin, 1000);
    // Compares addresses, so a ray that meets a different object gives false even though it hit
    // something.
    return hit && hit->bodyObject == &target;
}

// Whether sound is on, how many sources a voice plays, and where the buttons that click are (those
// on the screen now: the sound switch and Resume only while the pause menu is open).
void sound(ft::JsonWriter& j, ft::Services& services, ft::Scene* scene, const ft::Screen& screen) {
    j.key("soundOn").value(services.get<ft::Audio>().soundOn());
    int heard = 0;
    if (auto* mixer = scene ? scene->system<ft::AudioMixer>() : nullptr)
        for (const ft::AudioSource* s : mixer->sources()) heard += s->heard();
    j.key("voices").value(heard);
    j.key("buttons").beginObject();
    for (const char* name : {"SoundButton", "PanButton", "LeaderboardButton", "PauseButton", "ResumeButton"}) {
        ft::SceneObject* o = scene ? scene->find(name) : nullptr;
        ft::Widget* w = o && o->activeInHierarchy() ? o->get<ft::Widget>() : nullptr;
        if (!w) continue;
        ft::Rect r = w->rect();
        j.key(name).beginObject();
        j.key("x").value((r.x + r.width / 2) / page->cssScale);
        j.key("y").value((screen.height - r.y - r.height / 2) / page->cssScale);
        j.endObject();
    }
    j.endObject();
}

// Every widget of the screen UI in CSS pixels from the top-left: `visible` when it is shown,
// `target` when it takes presses (and so must fit a fingertip), `interactable` when a press does
// something now (a lit button, the play area).
void widgets(ft::JsonWriter& j, ft::Scene& scene, const ft::Screen& screen) {
    j.key("widgets").beginArray();
    for (auto* w : scene.components<ft::Widget>()) {
        const ft::SceneObject& o = w->object();
        auto* image = o.get<ft::Image>();
        auto* text = o.get<ft::Text>();
        // Shown means active with a non-transparent image or some text; whether the rectangle lies
        // within the screen plays no part.
        bool shown = o.activeInHierarchy() && ((image && image->color.a > 0) || (text && !text->text.empty()));
        // Independent of `shown`: a fully transparent image can still take presses.
        bool target = o.activeInHierarchy() && w->raycastTarget;
        auto* button = o.get<ft::Button>();
        ft::Rect r = w->rect();
        double k = page->cssScale;
        j.beginObject().key("name").value(o.name);
        // The rect's y is its bottom edge, so its height is subtracted too to reach the top edge:
        // 800 - 700 - 40 at scale 2 gives 30.
        j.key("x").value(r.x / k).key("y").value((screen.height - r.y - r.height) / k);
        j.key("width").value(r.width / k).key("height").value(r.height / k);
        j.key("visible").value(shown).key("target").value(target);
        // A target without a Button counts as interactable, since there is no button state to
        // switch it off.
        j.key("interactable").value(target && (!button || button->interactable));
        j.endObject();
    }
    j.endArray();
}

void guide(ft::JsonWriter& j, ft::Scene& scene, const ft::Screen& screen) {
    auto guides = scene.components<game::FirstRideGuide>();
    if (guides.begin() == guides.end()) return;
    const game::FirstRideGuide& g = **guides.begin();
    j.key("guide").beginObject().key("stage").value(game::toString(g.stage()));
    j.key("car").value(g.car() ? g.car()->object().name : std::string());
    j.key("trace").beginArray();
    for (ft::Vec2 p : g.screenTrace())
        j.beginArray().value(p.x / page->cssScale).value((screen.height - p.y) / page->cssScale).endArray();
    j.endArray().endObject();
}

void town(ft::JsonWriter& j, ft::Scene& scene, const ft::Screen& screen, const game::GameController& gc) {
    j.key("totalMoney").value(gc.wallet().balance());
    j.key("isSelect").value(gc.isSelect);
    // The line shown when the save was restored from its backup or reset; "" when none shows.
    ft::SceneObject* notice = scene.find("SaveNoticeText");
    ft::Text* noticeText = notice ? notice->get<ft::Text>() : nullptr;
    j.key("saveNotice").value(noticeText ? noticeText->text : std::string());
    app::writeProgress(j, scene);
    if (const game::WelcomeBack* w = game::findWelcomeBack(scene)) {
        j.key("away").beginObject().key("seconds").value(w->lastPay().seconds);
        j.key("paid").value(w->lastPay().paid);
        j.key("panel").value(w->panel && w->panel->activeSelf()).endObject();
    }
    ft::Camera* camera = ft::Camera::main(scene);
    if (!camera) return;
    j.key("cameraHeight").value(camera->object().position().y);
    if (game::TownView* townView = game::townViewOf(scene)) {
        j.key("townInView").value(townView->share());
        const game::PanZoom* pan = townView->object().get<game::PanZoom>();
        j.key("panMode").value(pan && pan->dragPan ? "drag" : "joystick");
    }
    const ft::Vec3 eye = camera->object().position();
    j.key("camera").beginArray().value(eye.x).value(eye.y).value(eye.z).endArray();
    j.key("cars").beginArray();
    for (auto* car : scene.components<game::carController>()) {
        const ft::SceneObject& o = car->object();
        // Pressed a little above the ground, where the body is.
        ft::Vec3 body = o.position() + ft::Vec3{0, 1, 0};
        j.beginObject().key("name").value(o.name).key("class").value(game::carClassName(car->carClass));
        j.key("mode").value(static_cast<int>(car->carMode));
        point(j, seen(*camera, screen, body));
        j.key("pressHits").value(pressHits(scene, *camera, body, o));
        // The body's length as the screen shows it, CSS pixels, and whether it is in the part of
        // the screen the HUD leaves to the town.
        if (auto* marks = o.get<content::CarMarks>())
            j.key("screenLength").value(marks->screenLength(*camera, screen) * screen.dpiScale / page->cssScale);
        const ft::Vec3 at = camera->worldToScreenPoint(o.position());
        const game::DrawArea area = game::drawArea(screen);
        j.key("inDrawArea")
            .value(at.z > 0 && at.x >= area.minX * screen.width && at.x <= area.maxX * screen.width &&
                   at.y >= area.minY * screen.height && at.y <= area.maxY * screen.height);
        j.key("ahead").beginObject();
        point(j, seen(*camera, screen, body + o.rotation().forward() * 8.0f));
        j.endObject();
        // The reason its panel gives while it stands after a refusal; "" when none shows.
        j.key("refusal").value(car->refusedFor && car->inPlay() ? content::refusalReason(*car->refusedFor)
                                                                : std::string());
        if (game::CarPathDraw* path = car->drawPath.get()) {
            j.key("move").value(path->move).key("isMoving").value(path->isMoving);
            j.key("drawing").value(path->touchStartedOnPlayer);
            j.key("wayPoints").value(path->wayPoints.size());
        }
        j.endObject();
    }
    j.endArray();
    j.key("waiting").beginArray();
    for (auto* p : scene.components<game::OPController>()) {
        if (!p->isWaiting()) continue;
        j.beginObject().key("name").value(p->object().name).key("wish").value(game::carClassName(p->wantedClass));
        point(j, seen(*camera, screen, p->object().position()));
        // Seconds its patience bar has left (the pending give-up timer); -1 while it is held.
        if (auto* bar = p->object().get<content::PatienceBar>()) j.key("patience").value(bar->secondsLeft());
        j.endObject();
    }
    j.endArray();
}

}  // namespace

// Setting null again makes ft_state() fall back to an empty scene name.
void setHookPage(const PageInfo* info) { page = info; }

}  // namespace app::web

extern "C" EMSCRIPTEN_KEEPALIVE const char* ft_state() {
    using namespace app::web;
    static std::string text;
    ft::JsonWriter j;
    j.beginObject();
    if (page && page->runtime) {
        app::Runtime& runtime = *page->runtime;
        ft::Scene* scene = runtime.scene();
        const ft::Screen& screen = runtime.services().get<ft::Screen>();
        j.key("scene").value(scene ? scene->name() : std::string());
        j.key("inGame").value(runtime.inGame());
        j.key("frames").value(runtime.frames());
        j.key("seed").value(std::to_string(page->seed));  // text: a double would round a 64-bit seed
        j.key("paused").value(page->paused);
        j.key("firstFrameMs").value(page->firstFrameMs).key("townFrameMs").value(page->townFrameMs);
        j.key("canvas").beginObject().key("width").value(screen.width).key("height").value(screen.height);
        j.key("ratio").value(screen.dpiScale).key("cssWidth").value(screen.width / page->cssScale);
        j.key("cssHeight").value(screen.height / page->cssScale);
        j.key("fps").value(page->averageFrameMs > 0 ? 1000.0 / page->averageFrameMs : 0.0).endObject();
        j.key("draw").beginObject().key("calls").value(page->drawCalls).key("triangles").value(page->triangles);
        j.key("renderScale").value(page->renderScale).key("lowestScale").value(page->lowestScale);
        j.key("lowerMayHelp").value(page->lowerMayHelp);
        j.key("antialias").value(page->antialias).endObject();
        sound(j, runtime.services(), scene, screen);
        j.key("safeArea").beginArray();
        for (double v : page->safeArea) j.value(v);
        j.endArray();
        if (scene) {
            widgets(j, *scene, screen);
            guide(j, *scene, screen);
        }
        game::GameController* gc = runtime.controller();
        if (gc && gc->started()) town(j, *scene, screen, *gc);
    } else {
        j.key("scene").value("");
    }
    j.endObject();
    text = j.str();
    return text.c_str();
}

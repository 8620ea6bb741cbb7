/*
 * Reads the running game and writes it out as one JSON object, changing nothing in the game.
 * dumpState opens the object and passes a single writer through the section functions, each of
 * which adds its own keys, so they must run while that object is open. Sections about the town
 * need the game controller, those about loading, labels and timers need just a scene, and
 * preferences, events and audio are written even without one. Optional parts either leave their
 * key out or write a neutral value, and readers depend on which.
 */
#include "app/harness/StateDump.h"

#include "app/Runtime.h"
#include "app/harness/Autoplay.h"

#include <set>
#include <utility>
#include <vector>

#include "content/Prefabs.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "engine/services/EventLog.h"
#include "engine/services/Files.h"
#include "engine/services/Json.h"
#include "engine/services/Preferences.h"
#include "engine/time/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Layers.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/view/MeshRenderer.h"
#include "game/core/CameraFocus.h"
#include "game/core/TownView.h"
#include "game/input/PanZoom.h"
#include "game/core/GameController.h"
#include "game/frontend/LeaderboardView.h"
#include "game/frontend/LoadLevel.h"
#include "game/passengers/OPController.h"
#include "game/progress/Goals.h"
#include "game/progress/RecordKeeper.h"
#include "game/progress/WelcomeBack.h"
#include "game/vehicles/CarPathDraw.h"
#include "game/vehicles/carController.h"

namespace app {

using ft::JsonWriter;

namespace {

// Writes the value alone, so a key must be written just before the call.
void vec3(JsonWriter& j, ft::Vec3 v) { j.beginArray().value(v.x).value(v.y).value(v.z).endArray(); }

// The dump keeps the rules' names: the wallet's balance is "totalMoney", its stocks' levels and
// prices "tLevel"/"tPrice" (taxi), "v..." (van), "b..." (bus), "p..." (people), its unlock level
// "maxUnlockCarLevel".
void controller(JsonWriter& j, const game::GameController& gc) {
    const game::Wallet& w = gc.wallet();
    j.key("totalMoney").value(w.balance());
    j.key("tLevel").value(w.taxi.level).key("tPrice").value(w.taxi.price);
    j.key("vLevel").value(w.van.level).key("vPrice").value(w.van.price);
    j.key("bLevel").value(w.bus.level).key("bPrice").value(w.bus.price);
    j.key("pLevel").value(w.people.level).key("pPrice").value(w.people.price);
    j.key("maxUnlockCarLevel").value(w.unlockLevel);
    j.key("carsWaiting").value(static_cast<int>(gc.carEntry().waiting()));
    j.key("currentScale").value(gc.currentScale);
    j.key("isSelect").value(gc.isSelect).key("canDrag").value(gc.canDrag);
}

// An unset reference gives an empty name, which keeps the key in the dump: a car without a rider
// has "coustomer" as "".
std::string nameOf(const ft::Ref<ft::SceneObject>& o) { return o ? o->name : std::string(); }

// Looks at the object's own switch and not at its parents, so a panel switched on under a hidden
// parent still reads as active.
bool active(const ft::Ref<ft::SceneObject>& o) { return o && o->activeSelf(); }

void cars(JsonWriter& j, ft::Scene& scene) {
    j.key("cars").beginArray();
    for (auto* car : scene.components<game::carController>()) {
        j.beginObject();
        j.key("name").value(car->object().name);
        j.key("currentCarNumber").value(car->currentCarNumber);
        j.key("carMode").value(static_cast<int>(car->carMode));
        j.key("CarState").value(game::carClassName(car->carClass));
        j.key("position");
        vec3(j, car->object().position());
        // A car without an agent keeps the same shape in the dump: disabled, speed 0 and
        // destination at the origin. Read "enabled" before trusting the destination.
        ft::NavAgent* agent = car->_agent.get();
        j.key("agent").beginObject();
        j.key("enabled").value(agent && agent->enabled());
        j.key("speed").value(agent ? agent->speed : 0.0f);
        j.key("destination");
        vec3(j, agent ? agent->destination() : ft::Vec3{});
        j.endObject();
        j.key("targetNumber").value(car->targetNumber);
        j.key("crtDistanceNumber").value(car->crtDistanceNumber);
        j.key("infoPanelActive").value(active(car->infoPanel));
        // True when the car's first child exists and is switched on.
        j.key("inPlay").value(car->object().child(0) && car->object().child(0)->activeSelf());
        j.key("coustomer").value(nameOf(car->rider));
        // Unlike the agent, the whole "path" block is left out when the car has no path drawer.
        if (game::CarPathDraw* path = car->drawPath.get()) {
            j.key("path").beginObject();
            j.key("enabled").value(path->enabled());
            j.key("move").value(path->move).key("isMoving").value(path->isMoving);
            j.key("touchStartedOnPlayer").value(path->touchStartedOnPlayer);
            j.key("wayPoints").value(path->wayPoints.size());
            j.endObject();
        }
        j.endObject();
    }
    j.endArray();
}

// Lists what the passenger wears: of the six clothing lists, just the pieces switched on, with one
// red, green, blue triple per material. Alpha is left out here, while label colours include it.
void outfit(JsonWriter& j, const game::OPController& p) {
    j.key("outfit").beginArray();
    for (auto* list : {&p.d_Tops, &p.d_Pants, &p.d_Glasses, &p.d_Shoese, &p.d_Hats, &p.d_Hairs}) {
        for (auto& piece : *list) {
            if (!piece || !piece->activeSelf()) continue;
            j.beginObject().key("piece").value(piece->name).key("colors").beginArray();
            // A piece without a mesh is still listed, with an empty colour array.
            if (auto* mesh = piece->get<ft::MeshRenderer>())
                for (auto& m : mesh->materials)
                    j.beginArray().value(m.color.r).value(m.color.g).value(m.color.b).endArray();
            j.endArray().endObject();
        }
    }
    j.endArray();
}

// The waiting spot the passenger stopped at, while it keeps the spot switched off for others.
std::string heldSpot(const game::OPController& p) {
    // Three things must hold for a name to come out: the passenger looks at something, that thing
    // is on the waiting spot layer, and its sphere collider is switched off. A spot whose collider
    // is still on gives "", as does looking at anything else.
    if (!p.lookAtObject || p.lookAtObject->layer() != ft::kWaitingSpotLayer) return "";
    auto* c = p.lookAtObject->get<ft::SphereCollider>();
    return c && !c->enabled() ? p.lookAtObject->name : std::string();
}

void passengers(JsonWriter& j, ft::Scene& scene) {
    j.key("passengers").beginArray();
    for (auto* p : scene.components<game::OPController>()) {
        j.beginObject();
        j.key("name").value(p->object().name);
        j.key("active").value(p->object().activeInHierarchy());
        j.key("m_crtMode").value(static_cast<int>(p->m_crtMode));
        j.key("Current_Choice").value(game::carClassName(p->wantedClass));
        j.key("crt_car_number").value(p->crt_car_number);
        j.key("currentMoneyAmount").value(p->currentMoneyAmount);
        j.key("waiting").value(p->isWaiting());
        j.key("patienceHeld").value(p->patienceHeld());
        j.key("position");
        vec3(j, p->object().position());
        j.key("spot").value(heldSpot(*p));
        j.key("followerEnabled").value(p->m_splineController && p->m_splineController->enabled());
        // "followerEnabled" is written for every passenger, but the position and offset just for
        // those with a follower.
        if (p->m_splineController) {
            j.key("followerPosition").value(p->m_splineController->position());
            j.key("followerOffset").value(p->m_splineController->offsetRadius);
        }
        outfit(j, *p);
        j.endObject();
    }
    j.endArray();
}

// Writes the drop locations, the waiting spots and, where the scene has a navigation system, the
// town's bounds. Drops come from the controller's list, while spots are found by searching the
// scene.
void places(JsonWriter& j, ft::Scene& scene, const game::GameController& gc) {
    j.key("dropLocations").beginArray();
    for (size_t i = 0; i < gc.places().drops.size(); ++i) {
        auto& d = gc.places().drops[i];
        j.beginObject().key("index").value(i);
        // The name list may be shorter than the drop list; a drop past its end gets an empty name.
        // With 5 drops and 4 names, index 4 has "".
        j.key("name").value(i < gc.places().dropNames.size() ? gc.places().dropNames[i] : std::string());
        j.key("position");
        // A missing drop keeps its entry, at the origin and inactive, so the indices of those
        // after it do not shift.
        vec3(j, d ? d->position() : ft::Vec3{});
        j.key("active").value(active(d)).endObject();
    }
    j.endArray();
    j.key("waitingSpots").beginArray();
    for (auto* c : scene.components<ft::SphereCollider>()) {
        // Sphere colliders on other layers are not waiting spots and are skipped.
        if (c->object().layer() != ft::kWaitingSpotLayer) continue;
        j.beginObject().key("name").value(c->object().name).key("position");
        vec3(j, c->object().position());
        // False is the same state heldSpot looks for, so a spot named under a passenger's "spot"
        // shows up here with its collider off.
        j.key("colliderEnabled").value(c->enabled()).endObject();
    }
    j.endArray();
    if (auto* nav = scene.system<ft::NavSystem>()) {
        j.key("town").beginObject().key("min");
        vec3(j, nav->surface().boundsMin());
        j.key("max");
        vec3(j, nav->surface().boundsMax());
        j.endObject();
    }
}

// A missing object, an object without text and a blank label all give "", so the dump cannot tell
// them apart.
std::string textOf(ft::Scene& scene, const char* name) {
    ft::SceneObject* o = scene.find(name);
    auto* t = o ? o->get<ft::Text>() : nullptr;
    return t ? t->text : std::string();
}

void hud(JsonWriter& j, ft::Scene& scene, const game::GameController& gc) {
    if (ft::SceneObject* rig = scene.find("CameraRig")) {
        j.key("cameraRig");
        vec3(j, rig->position());
    }
    ft::Vec3 centre;
    // The key is left out when no centre can be found, since the point would then mean nothing.
    if (game::viewCentre(scene, centre)) {
        j.key("viewCentre");
        vec3(j, centre);
    }
    if (game::TownView* town = game::townViewOf(scene)) j.key("townInView").value(town->share());
    if (auto pans = scene.components<game::PanZoom>(); !pans.empty())
        j.key("panMode").value(pans.front()->dragPan ? "drag" : "joystick");
    j.key("moneyText").value(textOf(scene, "Money"));
    j.key("incomeText").value(textOf(scene, "Income"));
    j.key("widgets").beginArray();
    for (auto* w : scene.components<ft::Widget>()) {
        ft::SceneObject& o = w->object();
        // Keeps the widgets that are showing and can take a touch; pure decoration stays out of
        // the list.
        if (!o.activeInHierarchy() || !w->raycastTarget) continue;
        // Measured from the bottom left, as in widgetCentre, while a script's screen point counts
        // from the top. On a screen 720 high, a rect with y 100 and height 40 has its centre at
        // 120, which a script reaches as y 600.
        ft::Rect r = w->rect();
        j.beginObject().key("name").value(o.name);
        j.key("rect").beginArray().value(r.x).value(r.y).value(r.width).value(r.height).endArray();
        // "interactable" and "outline" appear just on widgets that have a button or an outline; a
        // missing key does not mean false.
        if (auto* b = o.get<ft::Button>()) j.key("interactable").value(b->interactable);
        if (auto* ol = o.get<ft::Outline>()) j.key("outline").value(ol->enabled());
        j.key("scale").value(o.localScale().x);
        j.key("labels").beginArray();
        // Looks one level down: text on the widget itself or on deeper descendants is not listed
        // here, though labels() still reports it when active.
        for (auto* child : o.children())
            if (auto* t = child->get<ft::Text>()) j.value(t->text);
        j.endArray().endObject();
    }
    j.endArray();
    j.key("tapHint").beginObject();
    j.key("active").value(active(gc.tapIcone));
    j.key("parent").value(gc.tapIcone && gc.tapIcone->parent() ? gc.tapIcone->parent()->name : std::string());
    j.endObject();
    j.key("repair").beginObject();
    // The fleet's repair queue, cursor and count under the rules' names.
    j.key("rapirAbleCars").beginArray();
    // Written in queue order, because the cursor below is a position in this list.
    for (int n : gc.fleet().repairQueue()) j.value(n);
    j.endArray();
    j.key("crt_repair_car_Number").value(gc.fleet().repairCursor());
    j.key("reamining_car_number").value(gc.fleet().carsLeftToRepair());
    j.key("panelActive").value(active(gc.repairPanel));
    j.key("label").value(textOf(scene, "RepairCount"));
    j.endObject();
    j.key("leaderboard").beginArray();
    // Labels of several views run together in one flat array, and unset ones are skipped, so a
    // position in the array need not match the slot in a view.
    for (auto* view : scene.components<game::LeaderboardView>())
        for (auto& label : view->LeaderboradTextView)
            if (label) j.value(label->text);
    j.endArray();
}

void color(JsonWriter& j, ft::Color c) { j.beginArray().value(c.r).value(c.g).value(c.b).value(c.a).endArray(); }

// Every label on screen, with the object it belongs to (a car, a passenger, the HUD).
void labels(JsonWriter& j, ft::Scene& scene) {
    j.key("labels").beginArray();
    for (auto* t : scene.components<ft::Text>()) {
        ft::SceneObject& o = t->object();
        if (!t->isActiveAndEnabled()) continue;
        // Climbs to the topmost parent, so a label nested several levels inside a car is reported
        // under that car's name. An object without a parent is its own root.
        ft::SceneObject* root = &o;
        while (root->parent()) root = root->parent();
        j.beginObject().key("name").value(o.name).key("of").value(root->name);
        j.key("text").value(t->text).key("color");
        color(j, t->color);
        j.endObject();
    }
    j.endArray();
}

// Visits an object before its children and keeps going below a match, so a match nested in another
// is listed too. Appends to `out` without clearing it.
void collectNamed(ft::SceneObject& o, const std::set<std::string, std::less<>>& names,
                  std::vector<ft::SceneObject*>& out) {
    if (names.count(o.name)) out.push_back(&o);
    for (ft::SceneObject* c : o.children()) collectNamed(*c, names, out);
}

// Coins and effects alive, by the names their copies carry.
void effects(JsonWriter& j, ft::Scene& scene) {
    const auto& fxNames = content::effectNames();
    using Names = std::set<std::string, std::less<>>;
    const Names coin{content::kCoinName}, fx(fxNames.begin(), fxNames.end());
    // Walks the scene once for each of the two keys, and writes an empty array where nothing
    // matches. Roots already marked destroyed are skipped along with everything below them.
    for (auto [key, names] : {std::pair<const char*, const Names*>{"coins", &coin}, {"effects", &fx}}) {
        std::vector<ft::SceneObject*> found;
        for (ft::SceneObject* r : scene.roots())
            if (!r->destroyed()) collectNamed(*r, *names, found);
        j.key(key).beginArray();
        for (ft::SceneObject* o : found) {
            j.beginObject().key("name").value(o->name).key("position");
            vec3(j, o->position());
            j.endObject();
        }
        j.endArray();
    }
}

// Named timers still to run: whose, which, and the game seconds left.
void timers(JsonWriter& j, ft::Scene& scene) {
    j.key("timers").beginArray();
    for (const ft::PendingTimer& t : scene.timers().pendingNamed()) {
        // The time left is the due time minus the scene's clock: a timer due at 12.5 when the
        // scene is at 10 has 2.5 left.
        j.beginObject().key("object").value(t.owner->object().name);
        j.key("name").value(ft::timerName(t.nameId)).key("left").value(t.due - scene.time().time).endObject();
    }
    j.endArray();
}

// Reports the first loader and returns; a scene without one gets no "loading" key. Missing text or
// bar read as "" and 0.
void loading(JsonWriter& j, ft::Scene& scene) {
    for (auto* l : scene.components<game::LoadLevel>()) {
        j.key("loading").beginObject();
        j.key("text").value(l->loadText ? l->loadText->text : std::string());
        j.key("fill").value(l->loadingScreen ? l->loadingScreen->fillAmount : 0.0f);
        j.endObject();
        return;
    }
}

void prefs(JsonWriter& j, ft::Services& services) {
    j.key("prefs").beginObject();
    if (auto* p = services.find<ft::Preferences>()) {
        for (auto& [key, v] : p->values()) {
            j.key(key);
            // Integers stay whole numbers in the dump; any other kind is written as a float.
            if (v.kind == ft::PrefKind::Int) j.value(v.intValue);
            else j.value(v.floatValue);
        }
    }
    j.endObject();
}

void events(JsonWriter& j, ft::Services& services) {
    j.key("events").beginArray();
    // Without an event log the array is still written, empty.
    if (auto* log = services.find<ft::EventLog>())
        for (auto& e : log->events()) ft::writeJson(j, e);
    j.endArray();
}

// Whether sound is on, and each playing source with its object, clip, volume and loop, and
// whether a voice of the device plays it (the quieter ones wait when voices run out).
void audio(JsonWriter& j, ft::Services& services, ft::Scene* scene) {
    j.key("audio").beginObject();
    j.key("soundOn").value(services.get<ft::Audio>().soundOn());
    j.key("sources").beginArray();
    // With no scene or no mixer, "soundOn" is still written and the source list stays empty.
    if (auto* mixer = scene ? scene->system<ft::AudioMixer>() : nullptr) {
        for (const ft::AudioSource* s : mixer->sources()) {
            if (!s->playing()) continue;
            j.beginObject();
            j.key("object").value(s->object().name).key("clip").value(s->clip);
            j.key("volume").value(s->volume()).key("loop").value(s->loop).key("heard").value(s->heard());
            j.endObject();
        }
    }
    j.endArray();
    j.endObject();
}

}  // namespace

// Adds keys to an object the caller has already opened and does not close it. Either key may be
// missing, depending on what the scene holds.
void writeProgress(JsonWriter& j, ft::Scene& scene) {
    for (const game::GoalChain* g : scene.components<game::GoalChain>()) {
        const game::Goal goal = g->current();
        j.key("goal").beginObject().key("index").value(g->index()).key("text").value(goal.text);
        // Progress is worked out from the goal and the chain's counts at the time of the dump, not
        // read from a stored figure.
        j.key("progress").value(game::goalProgress(goal, g->counts())).key("target").value(goal.target);
        j.key("reward").value(goal.reward).key("rides").value(g->counts().rides);
        j.key("earned").value(g->counts().earned).key("repairs").value(g->counts().repairs).endObject();
        // One goal chain is reported, as a second would repeat the "goal" key.
        break;
    }
    if (const game::RecordKeeper* keeper = game::findRecordKeeper(scene)) {
        const game::RecordCounts& c = keeper->record().counts();
        j.key("record").beginObject().key("rides").value(c.rides).key("earned").value(c.earned);
        j.key("bestFare").value(c.bestFare).key("crashes").value(c.crashes).key("repairs").value(c.repairs);
        j.key("carsBought").value(c.carsBought).key("played").value(c.played);
        j.key("perMinute").beginArray();
        for (double money : keeper->record().perMinute().lastHour()) j.value(money);
        j.endArray().endObject();
    }
}

std::string dumpState(Runtime& runtime, const AutoplayStats* autoplay) {
    ft::Services& services = runtime.services();
    ft::Scene* scene = runtime.scene();
    JsonWriter j;
    j.beginObject();
    j.key("scene").value(scene ? scene->name() : std::string());
    j.key("time").value(scene ? scene->time().time : 0.0);
    // Read from the services and not from the scene, so it is present even while no scene is up.
    j.key("timeScale").value(services.get<ft::TimeScale>().value);
    j.key("paused").value(scene && scene->paused());
    // The sections below use the scene without a null check, so they rely on a controller existing
    // only while a scene does.
    if (game::GameController* gc = runtime.controller()) {
        controller(j, *gc);
        cars(j, *scene);
        passengers(j, *scene);
        places(j, *scene, *gc);
        hud(j, *scene, *gc);
        effects(j, *scene);
        writeProgress(j, *scene);
        // Only where the run has a wall clock: a run without one pays nothing while away.
        if (const game::WelcomeBack* w = game::findWelcomeBack(*scene)) {
            j.key("away").beginObject().key("seconds").value(w->lastPay().seconds);
            j.key("paid").value(w->lastPay().paid).endObject();
        }
    }
    // Kept apart from the controller's branch so that a loading screen, which may have no
    // controller, still shows its progress, labels and timers.
    if (scene) {
        loading(j, *scene);
        labels(j, *scene);
        timers(j, *scene);
    }
    prefs(j, services);
    events(j, services);
    audio(j, services, scene);
    // No "autoplay" key means that no demo ran, which differs from a demo that earned nothing.
    if (autoplay) {
        j.key("autoplay").beginObject();
        j.key("rides").value(autoplay->rides).key("earned").value(autoplay->earned);
        j.key("crashes").value(autoplay->crashes).key("purchases").value(autoplay->purchases);
        j.key("repairs").value(autoplay->repairs);
        j.endObject();
    }
    j.endObject();
    return j.str();
}

bool writeStateDump(const std::string& path, const std::string& json, std::string& error) {
    // The added newline ends the file's last line; the string from dumpState has none of its own
    // added.
    return ft::writeFileAtomically(path, json + "\n", error);
}

}  // namespace app

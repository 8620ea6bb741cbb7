/*
 * Turns the state of a running game into one JSON object and writes it to a file. dumpState opens
 * the object and calls the small helpers in a fixed order, each adding its own keys to the same
 * writer, so they work only while that object is open. Parts that do not exist in the current run
 * are left out or written empty, which lets a dump be taken without a scene, a controller or
 * autoplay.
 */
#include "app/StateDump.h"

#include "app/Autoplay.h"
#include "engine/scene/Scene.h"
#include "engine/services/EventLog.h"
#include "engine/services/Files.h"
#include "engine/services/Json.h"
#include "engine/services/Preferences.h"
#include "engine/time/Time.h"
#include "game/core/GameController.h"
#include "game/vehicles/carController.h"

namespace app {

using ft::JsonWriter;

namespace {

// Written as an array in the order x, y, z, with no key of its own; the caller has to write the
// key first.
void vec3(JsonWriter& j, ft::Vec3 v) { j.beginArray().value(v.x).value(v.y).value(v.z).endArray(); }

void controller(JsonWriter& j, const game::GameController& gc) {
    j.key("totalMoney").value(gc.totalMoney);
    j.key("tLevel").value(gc.tLevel).key("tPrice").value(gc.tPrice);
    j.key("vLevel").value(gc.vLevel).key("vPrice").value(gc.vPrice);
    j.key("bLevel").value(gc.bLevel).key("bPrice").value(gc.bPrice);
    j.key("pLevel").value(gc.pLevel).key("pPrice").value(gc.pPrice);
    j.key("maxUnlockCarLevel").value(gc.maxUnlockCarLevel);
    j.key("currentScale").value(gc.currentScale);
    j.key("isSelect").value(gc.isSelect).key("canDrag").value(gc.canDrag);
}

void cars(JsonWriter& j, ft::Scene& scene) {
    j.key("cars").beginArray();
    for (auto* car : scene.components<game::carController>()) {
        j.beginObject();
        j.key("name").value(car->object().name);
        j.key("currentCarNumber").value(car->currentCarNumber);
        // Both enums are written as their numbers, so reordering the enumerators changes the
        // meaning of these values in a dump.
        j.key("carMode").value(static_cast<int>(car->carMode));
        j.key("CarState").value(static_cast<int>(car->CarState));
        j.key("position");
        vec3(j, car->object().position());
        j.endObject();
    }
    j.endArray();
}

// Without a preferences store the key is still written, with an empty object, so a reader can
// count on finding it.
void prefs(JsonWriter& j, ft::Services& services) {
    j.key("prefs").beginObject();
    if (auto* p = services.find<ft::Preferences>()) {
        for (auto& [key, v] : p->values()) {
            j.key(key);
            // Int is the only kind told apart; whatever else the store holds is written from its
            // float value.
            if (v.kind == ft::PrefKind::Int) j.value(v.intValue);
            else j.value(v.floatValue);
        }
    }
    j.endObject();
}

void events(JsonWriter& j, ft::Services& services) {
    j.key("events").beginArray();
    if (auto* log = services.find<ft::EventLog>())
        for (auto& e : log->events()) ft::writeJson(j, e);
    j.endArray();
}

}  // namespace

// With a null scene the name is an empty string and the time 0, and the controller and car keys
// are missing; the preferences and events are still written.
std::string dumpState(ft::Services& services, ft::Scene* scene, const AutoplayStats* autoplay) {
    JsonWriter j;
    j.beginObject();
    j.key("scene").value(scene ? scene->name() : std::string());
    j.key("time").value(scene ? scene->time().time : 0.0);
    j.key("timeScale").value(services.get<ft::TimeScale>().value);
    game::GameController* gc = game::GameController::Instance.get();
    // The controller is reached through a static instance, so it is used only if it belongs to the
    // scene being dumped; otherwise its money and levels would be mixed with another scene's name
    // and time.
    if (gc && scene && &gc->scene() == scene) {
        controller(j, *gc);
        cars(j, *scene);
    }
    prefs(j, services);
    events(j, services);
    // A null pointer means no autoplay in this run, and the key is then absent, not filled with
    // zeros.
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

// Adds the final newline, which the JSON text does not carry itself. On failure it returns false
// with the reason in error.
bool writeStateDump(const std::string& path, const std::string& json, std::string& error) {
    return ft::writeFileAtomically(path, json + "\n", error);
}

}  // namespace app

#pragma once
// Puts the platform services the game talks to into a run's service registry: the preferences
// store, the event log and the analytics and attribution sinks that write to it.
#include "engine/scene/Services.h"
#include "engine/services/EventLog.h"
#include "engine/services/Preferences.h"

namespace ft {

inline void installPlatformServices(Services& services, Preferences prefs, EventLog log) {
    services.emplace<Preferences>(std::move(prefs));
    EventLog& events = services.emplace<EventLog>(std::move(log));
    services.emplace<Analytics>(events);
    services.emplace<Attribution>(events);
}

}  // namespace ft

#include "game/vehicles/CarClass.h"

namespace game {

namespace {
struct Names {
    const char* outside;  // the dump's and the page's
    const char* shown;    // the game's own texts
};
constexpr Names kNames[kCarClassCount] = {{"ZemoX", "Taxi"}, {"ZEMOXL", "Van"}, {"Premier", "Bus"}};
constexpr Names kNone{"", ""};

const Names& namesOf(CarClass c) {
    auto i = static_cast<unsigned>(c);
    return i < kCarClassCount ? kNames[i] : kNone;
}
}  // namespace

const char* carClassName(CarClass c) { return namesOf(c).outside; }
const char* carClassLabel(CarClass c) { return namesOf(c).shown; }

}  // namespace game

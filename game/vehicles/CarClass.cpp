#include "game/vehicles/CarClass.h"

namespace game {

const char* carClassName(CarClass c) {
    static constexpr const char* kNames[kCarClassCount] = {"ZemoX", "ZEMOXL", "Premier"};
    auto i = static_cast<unsigned>(c);
    return i < kCarClassCount ? kNames[i] : "";
}

}  // namespace game

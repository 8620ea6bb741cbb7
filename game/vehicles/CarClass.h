#pragma once
// The three car classes, numbered as car numbers are: a car's class comes from its number, a
// passenger wishes for one, and a car takes a passenger of its own class only.
#include <cstdint>

namespace game {

enum class CarClass : uint8_t { Taxi = 0, Van = 1, Bus = 2 };
constexpr int kCarClassCount = 3;

// The class's name where others read it (the state dump, the page's state): "ZemoX", "ZEMOXL",
// "Premier".
const char* carClassName(CarClass c);
// The class's name in the game's own texts (the shop's buttons, a refusal): "Taxi", "Van", "Bus".
const char* carClassLabel(CarClass c);

}  // namespace game

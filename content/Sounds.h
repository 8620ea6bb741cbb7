#pragma once
// The game's clips, made in code at start-up: an engine hum per car class (looped), the fare's
// coins, a passenger boarding, a crash, a warning, a button click, a purchase, a repaired car, a refused passenger.
// All are soft and short; the loudest one-shot peaks at a third of full scale.
#include <string>

namespace ft {
class Audio;
}

namespace content {

namespace clips {
inline const std::string kEngine[3] = {"engineTaxi", "engineVan", "engineBus"};
inline const std::string kCash = "cashFx";
inline const std::string kPop = "popFx";
inline const std::string kCrash = "crash";
inline const std::string kWarning = "warning";
inline const std::string kClick = "click";
inline const std::string kPurchase = "purchase";
inline const std::string kRepaired = "repaired";
inline const std::string kRefusal = "refusal";
}  // namespace clips

// Makes every clip and registers it with `audio` under its name.
void addSounds(ft::Audio& audio);

}  // namespace content

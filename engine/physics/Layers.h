#pragma once
// Physics layers: an object's `layer` (0..31) picks its row of the layer matrix and its bit in
// ray-cast masks. These are the engine's defaults; the game may name its own.
#include <cstdint>

namespace ft {

constexpr int kLayerCount = 32;

constexpr int kDefaultLayer = 0;
constexpr int kIgnoreRaycastLayer = 2;  // left out of kDefaultRaycastLayers
constexpr int kCarLayer = 6;
constexpr int kWaitingSpotLayer = 7;
constexpr int kPassengerLayer = 10;

// Objects on a layer outside 0..31 are treated as being on the default layer.
constexpr int clampLayer(int layer) { return layer >= 0 && layer < kLayerCount ? layer : kDefaultLayer; }
constexpr uint32_t layerBit(int layer) { return 1u << clampLayer(layer); }

constexpr uint32_t kAllLayers = 0xffffffffu;
constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~layerBit(kIgnoreRaycastLayer);

}  // namespace ft

#pragma once
// Layers and layer masks. An object's layer (GameObject::layer) is a number
// from 0 to 31; a mask has bit n set to take in layer n. An object on a layer
// outside 0..31 matches no mask.

#include <cstdint>
#include <initializer_list>

namespace platform {

using LayerMask = uint32_t;

namespace Layers {
inline constexpr int kDefault = 0;
inline constexpr int kTransparentFX = 1;
// Objects here are left out of queries made with the default mask.
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kWater = 4;
inline constexpr int kUI = 5;
inline constexpr int kCount = 32;

inline constexpr LayerMask kNone = 0;
inline constexpr LayerMask kAll = 0xFFFFFFFFu;
// The mask of queries that name none: every layer but kIgnoreRaycast.
inline constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask{1} << kIgnoreRaycast);

constexpr LayerMask Bit(int layer) {
  return layer >= 0 && layer < kCount ? LayerMask{1} << layer : LayerMask{0};
}
constexpr LayerMask Mask(std::initializer_list<int> layers) {
  LayerMask m = 0;
  for (int l : layers) m |= Bit(l);
  return m;
}
constexpr bool Contains(LayerMask mask, int layer) { return (mask & Bit(layer)) != 0; }
}  // namespace Layers

}  // namespace platform

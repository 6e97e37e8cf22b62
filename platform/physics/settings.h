#pragma once
// The global physics settings as the world reads them. Internal.

namespace platform::physics_detail {

// Whether colliders on layers a and b are set apart (out-of-range layers
// never are).
bool LayersIgnored(int a, int b);

}  // namespace platform::physics_detail

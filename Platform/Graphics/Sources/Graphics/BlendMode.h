#pragma once

namespace platform::gfx {

// How a layer meets what lies under it: painted over it, or cutting it away where the layer is
// opaque (destination-out), or keeping it only there (destination-in).
enum class BlendMode { normal, destinationOut, destinationIn };

}  // namespace platform::gfx

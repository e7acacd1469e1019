#pragma once

#include <array>
#include <memory>

namespace platform::ui {
class CAShapeLayer;
}

namespace mirevan::Chat::DialogMessage {

// The ripple rings of the advanced-AI message frame, in the order they start animating.
using RippleLayers = std::array<std::shared_ptr<platform::ui::CAShapeLayer>, 3>;

// Three new, unconfigured shape layers (no path, no frame, no superlayer); the frame view sizes,
// outlines, styles and animates them once it has added them.
RippleLayers makeRippleLayers();

}  // namespace mirevan::Chat::DialogMessage

#include <Mirevan/GeneralEntities/Chat/AdvancedAIRippleLayers.h>

#include <UI/Kit/CAShapeLayer.h>

namespace mirevan::Chat::DialogMessage {

RippleLayers makeRippleLayers() {
    RippleLayers layers;
    for (auto& layer : layers) layer = platform::ui::CAShapeLayer::layer();
    return layers;
}

}  // namespace mirevan::Chat::DialogMessage

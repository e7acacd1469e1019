#pragma once

#include <Mirevan/Utilities/DesignSystem/BagelLayer.h>
#include <UI/Kit/UIView.h>

namespace mirevan {

// A view drawn by a BagelLayer. Its background colour is the colour of the ring (the layer's stroke
// colour); the middle stays clear.
class BagelView : public platform::ui::UIView {
public:
    explicit BagelView(platform::gfx::Rect frame = {});

    BagelLayer& layer() const { return static_cast<BagelLayer&>(UIView::layer()); }
    // None while the layer has no stroke colour.
    std::optional<platform::gfx::Color> backgroundColor() const override { return layer().strokeColor(); }
    void setBackgroundColor(std::optional<platform::gfx::Color> color) override {
        layer().setStrokeColor(color);
    }
};

}  // namespace mirevan

#pragma once

#include <UI/Kit/UIControls.h>

#include <memory>

namespace platform::ui {
class CAGradientLayer;
}

namespace mirevan {
class BagelLayer;
}

namespace mirevan::ChatSuggestion {

// One conversation topic of the suggestions bar: a lilac pill with a vertical purple gradient, a
// soft white inner rim and a white title of up to two lines. While pressed the gradient is hidden,
// so the pill shows its flat background. Main thread only.
class TopicButton : public platform::ui::UIButton {
public:
    static constexpr double cornerRadius = 24;

    explicit TopicButton(platform::gfx::Rect frame = {});
    ~TopicButton() override;

    const std::shared_ptr<platform::ui::CAGradientLayer>& verticalGradientLayer() const {
        return verticalGradientLayer_;
    }
    const std::shared_ptr<BagelLayer>& lightInnerShadow() const { return lightInnerShadow_; }

    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;

private:
    void setup();

    std::shared_ptr<platform::ui::CAGradientLayer> verticalGradientLayer_;
    std::shared_ptr<BagelLayer> lightInnerShadow_;
};

}  // namespace mirevan::ChatSuggestion

#pragma once

#include <UI/Kit/UIView.h>

#include <memory>

namespace mirevan {

class BagelLayer;
class GradientView;

// A pill-shaped bar: a faint track and a filled part as wide as `progress` (0 to 1) of it, rounded
// up to whole points, with an inner shadow over the filled part that stays invisible until its
// owner raises its opacities. Owners restyle it through the two parts' background colours.
class ProgressBarView : public platform::ui::UIView {
public:
    explicit ProgressBarView(platform::gfx::Rect frame = {});
    ~ProgressBarView() override;

    const std::shared_ptr<platform::ui::UIView>& emptyView() const { return emptyView_; }
    const std::shared_ptr<GradientView>& filledView() const { return filledView_; }
    const std::shared_ptr<BagelLayer>& filledInnerShadowLayer() const { return filledInnerShadowLayer_; }

    double progress() const { return progress_; }
    void setProgress(double progress);

    void layoutSubviews() override;

protected:
    virtual void layoutFilledView();
    virtual void setupViews();

private:
    std::shared_ptr<platform::ui::UIView> emptyView_;
    std::shared_ptr<GradientView> filledView_;
    std::shared_ptr<BagelLayer> filledInnerShadowLayer_;
    double progress_ = 0;
};

}  // namespace mirevan

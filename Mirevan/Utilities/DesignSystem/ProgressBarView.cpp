#include <Mirevan/Utilities/DesignSystem/ProgressBarView.h>

#include <Mirevan/Utilities/DesignSystem/BagelLayer.h>
#include <Mirevan/Utilities/DesignSystem/GradientView.h>

#include <cmath>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

std::shared_ptr<GradientView> makeFilledView() {
    auto view = std::make_shared<GradientView>();
    view->setColors(std::nullopt, std::nullopt);
    view->setColors(gfx::Color::clear(), std::nullopt);
    view->setColors(std::nullopt, gfx::Color::clear());
    view->direction = GradientDirection::topToBottom;
    view->updateLayer();
    view->setBackgroundColor(gfx::Color::white());
    return view;
}

std::shared_ptr<BagelLayer> makeInnerShadow() {
    auto layer = std::make_shared<BagelLayer>();
    layer->setShadowColor(gfx::Color::black());
    layer->setShadowRadius(1.5);
    layer->setLineWidth(1);
    layer->setOpacity(0);
    layer->setShadowOpacity(0);
    layer->setShadowOffset({0, 0});
    layer->setMasksToBounds(true);
    return layer;
}

}  // namespace

ProgressBarView::ProgressBarView(gfx::Rect frame)
    : UIView(frame),
      emptyView_(std::make_shared<ui::UIView>()),
      filledView_(makeFilledView()),
      filledInnerShadowLayer_(makeInnerShadow()) {
    emptyView_->setBackgroundColor(gfx::Color::black().opacity(0.2));
    setupViews();
}

ProgressBarView::~ProgressBarView() = default;

void ProgressBarView::setupViews() {
    setClipsToBounds(true);
    addSubview(emptyView_);
    addSubview(filledView_);
    layer().addSublayer(filledInnerShadowLayer_);
}

void ProgressBarView::setProgress(double progress) {
    progress_ = progress;
    layoutFilledView();
}

void ProgressBarView::layoutSubviews() {
    UIView::layoutSubviews();
    layer().setCornerRadius(bounds().height() * 0.5);
    emptyView_->setFrame(bounds());
    layoutFilledView();
}

void ProgressBarView::layoutFilledView() {
    const auto track = emptyView_->frame();
    const gfx::Rect filled{track.minX(), track.minY(), std::ceil(track.width() * progress_), track.height()};
    filledView_->setFrame(filled);
    const double radius = filled.height() * 0.5;
    filledView_->layer().setCornerRadius(radius);
    filledInnerShadowLayer_->setShape(BagelLayer::RoundedRect{radius});
    filledInnerShadowLayer_->setFrame(filled);
}

}  // namespace mirevan

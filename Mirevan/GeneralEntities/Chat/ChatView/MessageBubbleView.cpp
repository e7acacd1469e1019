#include <Mirevan/GeneralEntities/Chat/ChatView/MessageBubbleView.h>

#include <MirevanUIKit/Shapes.h>

#include <UI/Kit/CAAnimation.h>
#include <UI/Kit/CAShapeLayer.h>

namespace mirevan::Chat::DialogMessage {

namespace ui = platform::ui;
using Grouping = Model::GroupingPosition;

BubbleView::BubbleView()
    : BlurView({},
               BlurStyle::light(BlurStyle::ReducedTransparencyStyle::color(platform::gfx::Color::white())),
               1.0),
      maskLayer_(ui::CAShapeLayer::layer()) {
    layer().setMask(maskLayer_);
}

BubbleView::CornerRadii BubbleView::cornerRadii(ShapeType shape, Grouping grouping) {
    if (shape == ShapeType::bot)
        return {kSharpRadius, kRoundRadius, kRoundRadius,
                grouping.contains(Grouping::joinedBelow) ? kSharpRadius : kRoundRadius};
    return {kRoundRadius, grouping.contains(Grouping::joinedAbove) ? kSharpRadius : kRoundRadius,
            kSharpRadius, kRoundRadius};
}

platform::gfx::Path BubbleView::outline(const MaskContext& context) {
    const auto radii = cornerRadii(context.shapeType, Grouping{context.groupingType});
    std::map<UIRectCorner, double> rounds{{UIRectCorner::allCorners(), kRoundRadius}};
    if (context.shapeType == ShapeType::bot) {
        rounds[UIRectCorner::topLeft()] = radii.topLeft;
        rounds[UIRectCorner::bottomLeft()] = radii.bottomLeft;
    } else {
        rounds[UIRectCorner::topRight()] = radii.topRight;
        rounds[UIRectCorner::bottomRight()] = radii.bottomRight;
    }
    return CustomRoundedRect(std::move(rounds)).bezierPath(context.bounds);
}

void BubbleView::layoutSubviews() {
    BlurView::layoutSubviews();
    const MaskContext context{bounds(), shapeType, groupingType.rawValue};
    if (maskContext_ == context) return;
    updateMask(context);
    maskContext_ = context;
}

void BubbleView::updateMask(const MaskContext& context) {
    // A resize inside an animation block runs as an animation of the layer's bounds; the outline
    // follows it with the same timing.
    auto sizeAnimation = layer().animation("bounds.size");
    if (!sizeAnimation) sizeAnimation = layer().animation("bounds");
    maskLayer_->setFrame(layer().bounds());
    auto path = outline(context);
    if (auto* basic = dynamic_cast<ui::CABasicAnimation*>(sizeAnimation.get())) {
        auto morph = std::static_pointer_cast<ui::CABasicAnimation>(basic->copy());
        // The copy must not report to the view's animation bookkeeping a second time.
        morph->onStart = nullptr;
        morph->onStop = nullptr;
        morph->keyPath = "path";
        morph->byValue.reset();
        morph->fromValue = maskLayer_->path() ? ui::LayerValue(*maskLayer_->path()) : ui::LayerValue(path);
        morph->toValue = path;
        maskLayer_->setPath(path);
        maskLayer_->addAnimation(morph, "path");
    } else {
        maskLayer_->setPath(path);
    }
    if (onShapeUpdated) onShapeUpdated(path);
}

}  // namespace mirevan::Chat::DialogMessage

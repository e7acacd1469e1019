#include <Mirevan/GeneralEntities/Chat/MediaPicker/DetailsTransition/ZoomAnimator.h>

#include <Logger/Logger.h>
#include <UI/Kit/Layout/ConstraintMaker.h>

namespace mirevan::MediaPicker {

using platform::gfx::Rect;
using platform::ui::UIView;
using platform::ui::UIViewAnimationOptions;
using platform::ui::UIViewControllerContextTransitioning;

ZoomTransitionView::ZoomTransitionView()
    : fillView_(std::make_shared<UIView>()), imageView_(std::make_shared<platform::ui::UIImageView>()) {
    fillView_->setBackgroundColor(platform::gfx::Color::black());
    fillView_->autoresizingMask =
        platform::ui::UIViewAutoresizing::flexibleWidth | platform::ui::UIViewAutoresizing::flexibleHeight;
    addSubview(fillView_);
    imageView_->setContentMode(platform::ui::UIViewContentMode::scaleAspectFill);
    imageView_->setClipsToBounds(true);
    addSubview(imageView_);
}

ZoomAnimator::ZoomAnimator(std::weak_ptr<MediaPickerZoomAnimatorDelegate> previewDelegate,
                           std::weak_ptr<MediaPickerZoomAnimatorDelegate> detailDelegate)
    : previewDelegate_(std::move(previewDelegate)), detailDelegate_(std::move(detailDelegate)) {}

std::shared_ptr<MediaPickerZoomAnimatorDelegate> ZoomAnimator::source() const {
    return (isPresenting ? previewDelegate_ : detailDelegate_).lock();
}

std::shared_ptr<MediaPickerZoomAnimatorDelegate> ZoomAnimator::destination() const {
    return (isPresenting ? detailDelegate_ : previewDelegate_).lock();
}

double ZoomAnimator::transitionDuration(const UIViewControllerContextTransitioning*) const {
    return isPresenting ? 0.5 : 0.25;
}

void ZoomAnimator::animateTransition(UIViewControllerContextTransitioning& context) {
    if (isPresenting)
        zoomIn(context);
    else
        zoomOut(context);
}

Rect ZoomAnimator::aspectFitFrame(platform::gfx::Size image, Rect frame) {
    const double aspect = image.height > 0 ? image.width / image.height : 1;
    const double width = frame.size.width, height = frame.size.height;
    if (height > 0 && width / height < aspect)
        return {frame.minX(), frame.minY() + (height - width / aspect) / 2, width, width / aspect};
    return {frame.minX() + (width - aspect * height) / 2, frame.minY(), aspect * height, height};
}

void ZoomAnimator::setUpTransitionView(const platform::ui::UIImage& image, UIView& container,
                                       std::size_t index, bool onTop, Rect frame) {
    if (transitionView_) return;
    auto view = std::make_shared<ZoomTransitionView>();
    view->imageView()->setImage(image);
    view->imageView()->setFrame(frame);
    if (onTop)
        container.addSubview(view);
    else
        container.insertSubview(view, std::min(index, container.subviews().size()));
    view->setFrame(container.bounds());
    platform::ui::makeConstraints(
        *view, [](platform::ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
    transitionView_ = std::move(view);
}

void ZoomAnimator::zoomIn(UIViewControllerContextTransitioning& context) {
    auto& container = context.containerView();
    auto toView = context.view(platform::ui::UITransitionContextKey::to);
    auto from = source(), to = destination();
    if (!toView || !from) return abortTransition(context);
    auto image = from->referenceImage(*this);
    if (!image) return abortTransition(context);
    auto frame = from->referenceImageFrame(*this);
    if (!frame) return abortTransition(context);
    setUpTransitionView(*image, container, 0, true, *frame);
    const double sourceRadius = from->referenceCornerRadius(*this);
    const double destinationRadius = to ? to->referenceCornerRadius(*this) : 0;
    from->transitionWillStart(*this, false);
    if (to) to->transitionWillStart(*this, true);
    if (!transitionView_) return abortTransition(context);
    auto transition = transitionView_;
    transition->imageView()->layer().setCornerRadius(sourceRadius);
    transition->fillView()->setAlpha(0);
    toView->setAlpha(0);
    container.addSubview(toView);
    if (auto toController = context.viewController(platform::ui::UITransitionContextKey::to))
        toView->setFrame(context.finalFrame(*toController));
    // The picture lands where the details screen shows it: aspect-fitted into the screen's frame,
    // wherever that frame starts.
    const Rect target = aspectFitFrame(image->size(), toView->frame());
    UIView::animate(
        transitionDuration(&context), 0, 0.8, 0, UIViewAnimationOptions::transitionCrossDissolve,
        [transition, toView, target, destinationRadius] {
            transition->imageView()->setFrame(target);
            transition->imageView()->layer().setCornerRadius(destinationRadius);
            toView->setAlpha(1);
            transition->fillView()->setAlpha(1);
        },
        // The animation keeps the animator until it ends: the transition must complete either way.
        [self = shared_from_this(), ctx = &context](bool) { self->complete(*ctx); });
}

void ZoomAnimator::zoomOut(UIViewControllerContextTransitioning& context) {
    auto& container = context.containerView();
    auto fromView = context.view(platform::ui::UITransitionContextKey::from);
    auto from = source(), to = destination();
    if (!fromView || !from || !to) return abortTransition(context);
    auto image = from->referenceImage(*this);
    if (!image) return abortTransition(context);
    auto sourceFrame = from->referenceImageFrame(*this);
    if (!sourceFrame) return abortTransition(context);
    auto destinationFrame = to->referenceImageFrame(*this);
    if (!destinationFrame) return abortTransition(context);
    setUpTransitionView(*image, container, 1, false, *sourceFrame);
    const double sourceRadius = from->referenceCornerRadius(*this);
    const double destinationRadius = to->referenceCornerRadius(*this);
    from->transitionWillStart(*this, false);
    to->transitionWillStart(*this, true);
    if (!transitionView_) return abortTransition(context);
    auto transition = transitionView_;
    transition->imageView()->layer().setCornerRadius(sourceRadius);
    UIView::animate(
        transitionDuration(&context), 0, UIViewAnimationOptions::none,
        [transition, fromView, target = *destinationFrame, destinationRadius] {
            fromView->setAlpha(0);
            transition->fillView()->setAlpha(0);
            transition->imageView()->setFrame(target);
            transition->imageView()->layer().setCornerRadius(destinationRadius);
        },
        // The animation keeps the animator until it ends: the transition must complete either way.
        [self = shared_from_this(), ctx = &context](bool) { self->complete(*ctx); });
}

void ZoomAnimator::complete(UIViewControllerContextTransitioning& context) {
    if (transitionView_) transitionView_->removeFromSuperview();
    transitionView_.reset();
    context.completeTransition(!context.transitionWasCancelled());
    if (auto to = destination()) to->transitionDidEnd(*this, true);
    if (auto from = source()) from->transitionDidEnd(*this, false);
}

void ZoomAnimator::abortTransition(UIViewControllerContextTransitioning& context) {
    context.completeTransition(false);
    LogError("Media picker zoom transition failed");
    if (auto from = source()) from->transitionDidAbort(false);
    if (auto to = destination()) to->transitionDidAbort(true);
}

}  // namespace mirevan::MediaPicker

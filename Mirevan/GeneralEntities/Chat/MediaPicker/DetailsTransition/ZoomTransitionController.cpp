#include <Mirevan/GeneralEntities/Chat/MediaPicker/DetailsTransition/ZoomTransitionController.h>

#include <Graphics/AffineTransform.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mirevan::MediaPicker {

using platform::gfx::Point;
using platform::ui::UIGestureRecognizer;
using platform::ui::UITransitionContextKey;
using platform::ui::UIView;

void ZoomDismissalInteractionController::startInteractiveTransition(
    platform::ui::UIViewControllerContextTransitioning& context) {
    transitionContext_ = &context;
    auto& container = context.containerView();
    auto source = animator_->source(), destination = animator_->destination();
    const auto image = source ? source->referenceImage(*animator_) : std::nullopt;
    const auto from = source ? source->referenceImageFrame(*animator_) : std::nullopt;
    const auto to = destination ? destination->referenceImageFrame(*animator_) : std::nullopt;
    if (!image || !from || !to) return animator_->abortTransition(context);
    source->transitionWillStart(*animator_, false);
    destination->transitionWillStart(*animator_, true);
    fromReferenceImageViewFrame_ = from;
    toReferenceImageViewFrame_ = to;
    toImageViewCornerRadius_ = destination->referenceCornerRadius(*animator_);
    animator_->setUpTransitionView(*image, container, 1, false, *from);
    if (auto view = animator_->transitionView())
        view->imageView()->layer().setCornerRadius(source->referenceCornerRadius(*animator_));
}

void ZoomDismissalInteractionController::didPan(const platform::ui::UIPanGestureRecognizer& gesture) {
    auto detail =
        transitionContext_ ? transitionContext_->viewController(UITransitionContextKey::from) : nullptr;
    if (!detail) return;
    const UIView* view = detail->view().get();
    didPan(gesture.translation(view), gesture.velocity(view), gesture.state());
}

void ZoomDismissalInteractionController::didPan(Point translation, Point velocity,
                                                UIGestureRecognizer::State state) {
    auto transition = animator_->transitionView();
    auto detail =
        transitionContext_ ? transitionContext_->viewController(UITransitionContextKey::from) : nullptr;
    if (!transition || !detail || !fromReferenceImageViewFrame_ || !toReferenceImageViewFrame_) return;
    auto detailView = detail->view();
    const auto bounds = detailView->bounds();
    const double height = bounds.size.height, width = bounds.size.width;
    const Point anchor = fromReferenceImageViewFrame_->center();
    const double distance = std::max(std::abs(translation.x), std::abs(translation.y));
    const double alpha = 1 - std::min(distance / (0.25 * height), 1.0);
    transition->fillView()->setAlpha(alpha);
    detailView->setAlpha(alpha);
    const double scale = 1 - std::min(distance / (0.5 * height), 1.0);
    auto imageView = transition->imageView();
    imageView->setTransform(platform::gfx::AffineTransform::scale(scale, scale));
    const double scaledHeight = imageView->frame().size.height;
    imageView->setCenter(
        {anchor.x + translation.x, anchor.y + translation.y - (1 - scale) * scaledHeight * 0.5});
    transitionContext_->updateInteractiveTransition(1 - scale);

    if (state != UIGestureRecognizer::State::ended && state != UIGestureRecognizer::State::cancelled &&
        state != UIGestureRecognizer::State::failed)
        return;
    const Point fling = state == UIGestureRecognizer::State::ended
                            ? Point{velocity.x * 0.25, velocity.y * 0.25}
                            : Point{0, 0};
    const double progress =
        std::max(std::abs(translation.x + fling.x) / width, std::abs(translation.y + fling.y) / height);
    if (progress > 0.1)
        finish(scale);
    else
        cancel();
}

void ZoomDismissalInteractionController::finish(double) {
    auto transition = animator_->transitionView();
    auto detailView = transitionContext_->view(UITransitionContextKey::from);
    // The picture lands exactly in the thumbnail: identity transform, the thumbnail's frame and
    // radius. Keeping the drag's scale would divide the radius by it, and a drag of half the screen
    // leaves a scale of 0.
    UIView::animate(
        0.25, 0, platform::ui::UIViewAnimationOptions::none,
        [transition, detailView, to = *toReferenceImageViewFrame_, radius = toImageViewCornerRadius_] {
            if (detailView) detailView->setAlpha(0);
            transition->fillView()->setAlpha(0);
            transition->imageView()->setTransform(platform::gfx::AffineTransform::identity());
            transition->imageView()->setFrame(to);
            transition->imageView()->layer().setCornerRadius(radius);
        },
        [self = shared_from_this()](bool) { self->end(true); });
}

void ZoomDismissalInteractionController::cancel() {
    auto transition = animator_->transitionView();
    auto detailView = transitionContext_->view(UITransitionContextKey::from);
    UIView::animate(
        0.5, 0, 0.9, 0, platform::ui::UIViewAnimationOptions::none,
        [transition, detailView, from = *fromReferenceImageViewFrame_] {
            transition->imageView()->setTransform(platform::gfx::AffineTransform::identity());
            transition->imageView()->setFrame(from);
            if (detailView) detailView->setAlpha(1);
            transition->fillView()->setAlpha(1);
        },
        [self = shared_from_this()](bool) { self->end(false); });
}

void ZoomDismissalInteractionController::end(bool finished) {
    auto* context = std::exchange(transitionContext_, nullptr);
    if (auto transition = animator_->transitionView()) transition->removeFromSuperview();
    animator_->clearTransitionView();
    auto source = animator_->source(), destination = animator_->destination();
    if (context) {
        if (finished)
            context->finishInteractiveTransition();
        else
            context->cancelInteractiveTransition();
        context->completeTransition(!context->transitionWasCancelled());
    }
    if (destination) destination->transitionDidEnd(*animator_, finished);
    if (source) source->transitionDidEnd(*animator_, !finished);
}

ZoomTransitionController::ZoomTransitionController(
    std::weak_ptr<MediaPickerZoomAnimatorDelegate> previewDelegate,
    std::weak_ptr<MediaPickerZoomAnimatorDelegate> detailDelegate)
    : animator_(std::make_shared<ZoomAnimator>(std::move(previewDelegate), std::move(detailDelegate))),
      interactionController_(std::make_shared<ZoomDismissalInteractionController>(animator_)) {}

std::shared_ptr<platform::ui::UIViewControllerAnimatedTransitioning>
ZoomTransitionController::animationControllerForPresented(
    const std::shared_ptr<platform::ui::UIViewController>&,
    const std::shared_ptr<platform::ui::UIViewController>&) {
    animator_->isPresenting = true;
    return animator_;
}

std::shared_ptr<platform::ui::UIViewControllerAnimatedTransitioning>
ZoomTransitionController::animationControllerForDismissed(
    const std::shared_ptr<platform::ui::UIViewController>&) {
    animator_->isPresenting = false;
    return animator_;
}

std::shared_ptr<platform::ui::UIViewControllerInteractiveTransitioning>
ZoomTransitionController::interactionControllerForPresentation(
    const std::shared_ptr<platform::ui::UIViewControllerAnimatedTransitioning>&) {
    return isInteractive ? interactionController_ : nullptr;
}

std::shared_ptr<platform::ui::UIViewControllerInteractiveTransitioning>
ZoomTransitionController::interactionControllerForDismissal(
    const std::shared_ptr<platform::ui::UIViewControllerAnimatedTransitioning>&) {
    return isInteractive ? interactionController_ : nullptr;
}

std::shared_ptr<platform::ui::UIPresentationController> ZoomTransitionController::presentationController(
    const std::shared_ptr<platform::ui::UIViewController>& presented,
    const std::shared_ptr<platform::ui::UIViewController>& presenting) {
    return std::make_shared<PresentationController>(presented, presenting);
}

std::shared_ptr<platform::ui::UIViewControllerAnimatedTransitioning>
ZoomTransitionController::animationController(platform::ui::UINavigationController&,
                                              platform::ui::UINavigationController::Operation operation,
                                              platform::ui::UIViewController&,
                                              platform::ui::UIViewController&) {
    animator_->isPresenting = operation == platform::ui::UINavigationController::Operation::push;
    return animator_;
}

std::shared_ptr<platform::ui::UIViewControllerInteractiveTransitioning>
ZoomTransitionController::interactionController(
    platform::ui::UINavigationController&,
    const std::shared_ptr<platform::ui::UIViewControllerAnimatedTransitioning>&) {
    return isInteractive ? interactionController_ : nullptr;
}

}  // namespace mirevan::MediaPicker

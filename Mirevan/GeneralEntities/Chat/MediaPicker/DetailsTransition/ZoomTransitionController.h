#pragma once

#include <Mirevan/GeneralEntities/Chat/MediaPicker/DetailsTransition/ZoomAnimator.h>

#include <UI/Kit/Controllers/UINavigationController.h>
#include <UI/Kit/UIGestureRecognizer.h>

#include <memory>
#include <optional>

namespace mirevan::MediaPicker {

// Follows a drag of the full-screen picture: it shrinks and follows the finger while the dark
// background fades; let go past a tenth of the screen (counting a quarter of the fling) it flies
// into its thumbnail, otherwise it springs back.
class ZoomDismissalInteractionController final
    : public platform::ui::UIViewControllerInteractiveTransitioning,
      public std::enable_shared_from_this<ZoomDismissalInteractionController> {
public:
    explicit ZoomDismissalInteractionController(std::shared_ptr<ZoomAnimator> animator)
        : animator_(std::move(animator)) {}

    void startInteractiveTransition(platform::ui::UIViewControllerContextTransitioning& context) override;
    void didPan(const platform::ui::UIPanGestureRecognizer& gesture);
    // The same with the drag's values in the detail view.
    void didPan(platform::gfx::Point translation, platform::gfx::Point velocity,
                platform::ui::UIGestureRecognizer::State state);

    bool isRunning() const { return transitionContext_ != nullptr; }

private:
    void finish(double scale);
    void cancel();
    void end(bool finished);

    platform::ui::UIViewControllerContextTransitioning* transitionContext_ = nullptr;
    std::shared_ptr<ZoomAnimator> animator_;
    std::optional<platform::gfx::Rect> fromReferenceImageViewFrame_;
    std::optional<platform::gfx::Rect> toReferenceImageViewFrame_;
    double toImageViewCornerRadius_ = 0;
};

// The transitioning delegate of the details screen (and a navigation delegate for pushes): one
// animator for both directions, the drag's interaction while `isInteractive` is set, and a
// presentation that keeps the thumbnail's screen in place behind the fading black.
class ZoomTransitionController final : public platform::ui::UIViewControllerTransitioningDelegate,
                                       public platform::ui::UINavigationController::Delegate {
public:
    class PresentationController final : public platform::ui::UIPresentationController {
    public:
        using UIPresentationController::UIPresentationController;
        bool shouldRemovePresentersView() const override { return false; }
    };

    ZoomTransitionController(std::weak_ptr<MediaPickerZoomAnimatorDelegate> previewDelegate,
                             std::weak_ptr<MediaPickerZoomAnimatorDelegate> detailDelegate);

    bool isInteractive = false;
    const std::shared_ptr<ZoomAnimator>& animator() const { return animator_; }
    const std::shared_ptr<ZoomDismissalInteractionController>& interactionController() const {
        return interactionController_;
    }

    std::shared_ptr<platform::ui::UIViewControllerAnimatedTransitioning> animationControllerForPresented(
        const std::shared_ptr<platform::ui::UIViewController>& presented,
        const std::shared_ptr<platform::ui::UIViewController>& presenting) override;
    std::shared_ptr<platform::ui::UIViewControllerAnimatedTransitioning> animationControllerForDismissed(
        const std::shared_ptr<platform::ui::UIViewController>& dismissed) override;
    std::shared_ptr<platform::ui::UIViewControllerInteractiveTransitioning>
    interactionControllerForPresentation(
        const std::shared_ptr<platform::ui::UIViewControllerAnimatedTransitioning>& animator) override;
    std::shared_ptr<platform::ui::UIViewControllerInteractiveTransitioning> interactionControllerForDismissal(
        const std::shared_ptr<platform::ui::UIViewControllerAnimatedTransitioning>& animator) override;
    std::shared_ptr<platform::ui::UIPresentationController> presentationController(
        const std::shared_ptr<platform::ui::UIViewController>& presented,
        const std::shared_ptr<platform::ui::UIViewController>& presenting) override;

    std::shared_ptr<platform::ui::UIViewControllerAnimatedTransitioning> animationController(
        platform::ui::UINavigationController& nav, platform::ui::UINavigationController::Operation operation,
        platform::ui::UIViewController& from, platform::ui::UIViewController& to) override;
    std::shared_ptr<platform::ui::UIViewControllerInteractiveTransitioning> interactionController(
        platform::ui::UINavigationController& nav,
        const std::shared_ptr<platform::ui::UIViewControllerAnimatedTransitioning>& animator) override;

private:
    std::shared_ptr<ZoomAnimator> animator_;
    std::shared_ptr<ZoomDismissalInteractionController> interactionController_;
};

}  // namespace mirevan::MediaPicker

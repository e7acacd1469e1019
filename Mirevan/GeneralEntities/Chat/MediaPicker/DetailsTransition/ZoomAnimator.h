#pragma once

#include <UI/Kit/Controllers/UIViewControllerTransitioning.h>
#include <UI/Kit/UIControls.h>

#include <memory>
#include <optional>

namespace mirevan {

namespace MediaPicker {
class ZoomAnimator;
}

// One end of the zoom: the thumbnail side or the details side. "Destination" is the end a transition
// goes to; `isShown` says which end is on screen when one ends (a cancelled drag leaves the details).
// Frames are in window coordinates: the transition's container fills the window.
class MediaPickerZoomAnimatorDelegate {
public:
    virtual ~MediaPickerZoomAnimatorDelegate() = default;
    virtual void transitionDidAbort(bool isDestination) = 0;
    virtual void transitionWillStart(MediaPicker::ZoomAnimator& animator, bool isDestination) = 0;
    virtual void transitionDidEnd(MediaPicker::ZoomAnimator& animator, bool isShown) = 0;
    virtual std::optional<platform::ui::UIImage> referenceImage(MediaPicker::ZoomAnimator& animator) = 0;
    virtual std::optional<platform::gfx::Rect> referenceImageFrame(MediaPicker::ZoomAnimator& animator) = 0;
    virtual double referenceCornerRadius(MediaPicker::ZoomAnimator& animator) = 0;
};

namespace MediaPicker {

// Carries the flying picture: fills its container, a black fill under an aspect-fill image.
class ZoomTransitionView : public platform::ui::UIView {
public:
    ZoomTransitionView();
    const std::shared_ptr<platform::ui::UIView>& fillView() const { return fillView_; }
    const std::shared_ptr<platform::ui::UIImageView>& imageView() const { return imageView_; }

private:
    std::shared_ptr<platform::ui::UIView> fillView_;
    std::shared_ptr<platform::ui::UIImageView> imageView_;
};

// Grows a picture out of its thumbnail into the details screen (0.5 s spring) and shrinks it back
// (0.25 s). Main thread.
class ZoomAnimator : public platform::ui::UIViewControllerAnimatedTransitioning,
                     public std::enable_shared_from_this<ZoomAnimator> {
public:
    ZoomAnimator(std::weak_ptr<MediaPickerZoomAnimatorDelegate> previewDelegate,
                 std::weak_ptr<MediaPickerZoomAnimatorDelegate> detailDelegate);

    // Set by the owner: true for a presentation or push, false for a dismissal or pop.
    bool isPresenting = true;
    const std::shared_ptr<ZoomTransitionView>& transitionView() const { return transitionView_; }

    double transitionDuration(
        const platform::ui::UIViewControllerContextTransitioning* context) const override;
    void animateTransition(platform::ui::UIViewControllerContextTransitioning& context) override;

    // Keeps a transition view that exists already; otherwise makes one showing `image` at `frame`
    // and pins it to the container's edges, on top or at `index`.
    void setUpTransitionView(const platform::ui::UIImage& image, platform::ui::UIView& container,
                             std::size_t index, bool onTop, platform::gfx::Rect frame);
    void abortTransition(platform::ui::UIViewControllerContextTransitioning& context);
    // After an interactive end, which removes the view itself.
    void clearTransitionView() { transitionView_.reset(); }
    // The end the current transition leaves and the one it goes to.
    std::shared_ptr<MediaPickerZoomAnimatorDelegate> source() const;
    std::shared_ptr<MediaPickerZoomAnimatorDelegate> destination() const;

    // Where the picture lands in `frame`: the image aspect-fitted into it.
    static platform::gfx::Rect aspectFitFrame(platform::gfx::Size image, platform::gfx::Rect frame);

private:
    void zoomIn(platform::ui::UIViewControllerContextTransitioning& context);
    void zoomOut(platform::ui::UIViewControllerContextTransitioning& context);
    void complete(platform::ui::UIViewControllerContextTransitioning& context);

    std::shared_ptr<ZoomTransitionView> transitionView_;
    std::weak_ptr<MediaPickerZoomAnimatorDelegate> previewDelegate_;
    std::weak_ptr<MediaPickerZoomAnimatorDelegate> detailDelegate_;
};

}  // namespace MediaPicker
}  // namespace mirevan

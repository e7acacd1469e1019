#pragma once

#include <Graphics/EdgeInsets.h>
#include <Graphics/Rect.h>
#include <UI/Collection/UICollectionView.h>
#include <UI/Kit/UIGestureRecognizer.h>
#include <UI/Kit/UIScrollView.h>

#include <functional>
#include <typeinfo>

namespace mirevan {

// --- scroll views

// The content offset with the frame's size.
platform::gfx::Rect visibleRect(const platform::ui::UIScrollView& scrollView);
// The rectangle that shows the end of the content, the bottom or right inset included; on short
// content its origin is negative, pinning the content to the bottom (or right) edge.
platform::gfx::Rect bottomRect(const platform::ui::UIScrollView& scrollView);
platform::gfx::Rect rightRect(const platform::ui::UIScrollView& scrollView);
void scrollToBottom(platform::ui::UIScrollView& scrollView, bool animated);
void scrollToRight(platform::ui::UIScrollView& scrollView, bool animated);
// How far the content can still scroll up; 0 at the bottom or for content shorter than the view.
double scrollDistanceToBottom(const platform::ui::UIScrollView& scrollView);
// Sets the insets, over 0.3 s when animated, running `alongside` inside the same animation;
// `completion` receives whether the animation finished (at once, with true, when not animated).
void setContentInset(platform::ui::UIScrollView& scrollView, platform::gfx::EdgeInsets insets, bool animated,
                     std::function<void()> alongside = {}, std::function<void(bool)> completion = {});

// --- small views

// A collection view whose every reload invalidates its layout once, in the next layout pass.
class QZCustomCollectionView : public platform::ui::UICollectionView {
public:
    using UICollectionView::UICollectionView;
    bool shouldInvalidateLayout = false;
    void reloadData();
    void layoutSubviews() override;
};

// A view that tells its delegate after each of its layout passes.
class QZContentView;
class QZContentViewDelegate {
public:
    virtual ~QZContentViewDelegate() = default;
    virtual void viewDidLayout(QZContentView& view) = 0;
};
class QZContentView : public platform::ui::UIView {
public:
    using UIView::UIView;
    std::weak_ptr<QZContentViewDelegate> delegate;
    void layoutSubviews() override;
};

// --- gesture yielding

// Whether `other` sits on an ancestor of the receiver's view (not on the view itself).
bool isGestureRecognizerInSuperviewHierarchy(const platform::ui::UIGestureRecognizer& receiver,
                                             const platform::ui::UIGestureRecognizer* other);
// Whether `other` sits on a sibling placed below the receiver's view.
bool isGestureRecognizerInSiblings(const platform::ui::UIGestureRecognizer& receiver,
                                   const platform::ui::UIGestureRecognizer* other);

// A recognizer that is its own delegate and makes recognizers of exactly its class on enclosing
// views, or on sibling views beneath its own, wait until it fails: the innermost gesture wins.
template <class Recognizer>
class YieldingGestureRecognizer : public Recognizer, public platform::ui::UIGestureRecognizerDelegate {
public:
    template <class... Args>
    explicit YieldingGestureRecognizer(Args&&... args) : Recognizer(std::forward<Args>(args)...) {
        this->delegate = this;
    }
    bool shouldBeRequiredToFail(platform::ui::UIGestureRecognizer& recognizer,
                                platform::ui::UIGestureRecognizer& other) override {
        if (&recognizer != this) return false;
        const auto& otherRecognizer = other;  // named first: typeid of a plain reference
        if (typeid(otherRecognizer) != typeid(*this)) return false;
        return isGestureRecognizerInSuperviewHierarchy(*this, &other) ||
               isGestureRecognizerInSiblings(*this, &other);
    }
};

}  // namespace mirevan

#include <Mirevan/Utilities/Categories/ScrollViewExtras.h>

#include <UI/Collection/UICollectionViewLayout.h>

#include <algorithm>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

gfx::Rect visibleRect(const ui::UIScrollView& scrollView) {
    return {scrollView.contentOffset(), scrollView.frame().size};
}

gfx::Rect bottomRect(const ui::UIScrollView& scrollView) {
    const gfx::Rect bounds = scrollView.bounds();
    return {0, scrollView.contentSize().height - bounds.height() + scrollView.contentInset().bottom,
            bounds.width(), bounds.height()};
}

gfx::Rect rightRect(const ui::UIScrollView& scrollView) {
    const gfx::Rect bounds = scrollView.bounds();
    return {scrollView.contentSize().width - bounds.width() + scrollView.contentInset().trailing, 0,
            bounds.width(), bounds.height()};
}

void scrollToBottom(ui::UIScrollView& scrollView, bool animated) {
    scrollView.setContentOffset(bottomRect(scrollView).origin, animated);
}

void scrollToRight(ui::UIScrollView& scrollView, bool animated) {
    scrollView.setContentOffset(rightRect(scrollView).origin, animated);
}

double scrollDistanceToBottom(const ui::UIScrollView& scrollView) {
    return std::max(scrollView.contentSize().height + scrollView.contentInset().bottom -
                        scrollView.frame().height() - scrollView.contentOffset().y,
                    0.0);
}

void setContentInset(ui::UIScrollView& scrollView, gfx::EdgeInsets insets, bool animated,
                     std::function<void()> alongside, std::function<void(bool)> completion) {
    if (!animated) {
        scrollView.setContentInset(insets);
        if (alongside) alongside();
        if (completion) completion(true);
        return;
    }
    // The view is held weakly: the animation may outlive it.
    std::weak_ptr<ui::UIView> weakView = scrollView.weak_from_this();
    ui::UIView::animate(
        0.3, 0, ui::UIViewAnimationOptions{},
        [weakView, insets, alongside = std::move(alongside)] {
            if (auto view = std::static_pointer_cast<ui::UIScrollView>(weakView.lock()))
                view->setContentInset(insets);
            if (alongside) alongside();
        },
        [completion = std::move(completion)](bool finished) {
            if (completion) completion(finished);
        });
}

void QZCustomCollectionView::reloadData() {
    shouldInvalidateLayout = true;
    UICollectionView::reloadData();
}

void QZCustomCollectionView::layoutSubviews() {
    UICollectionView::layoutSubviews();
    if (!shouldInvalidateLayout) return;
    shouldInvalidateLayout = false;
    collectionViewLayout().invalidateLayout();
}

void QZContentView::layoutSubviews() {
    UIView::layoutSubviews();
    if (auto listener = delegate.lock()) listener->viewDidLayout(*this);
}

bool isGestureRecognizerInSuperviewHierarchy(const ui::UIGestureRecognizer& receiver,
                                             const ui::UIGestureRecognizer* other) {
    if (!other || !receiver.view()) return false;
    for (const ui::UIView* ancestor = receiver.view()->superview(); ancestor;
         ancestor = ancestor->superview())
        if (other->view() == ancestor) return true;
    return false;
}

bool isGestureRecognizerInSiblings(const ui::UIGestureRecognizer& receiver,
                                   const ui::UIGestureRecognizer* other) {
    if (!other || !receiver.view() || !receiver.view()->superview()) return false;
    const auto& siblings = receiver.view()->superview()->subviews();
    const auto own =
        std::find_if(siblings.begin(), siblings.end(),
                     [&](const std::shared_ptr<ui::UIView>& v) { return v.get() == receiver.view(); });
    if (own == siblings.end()) return false;
    return std::any_of(siblings.begin(), own,
                       [&](const std::shared_ptr<ui::UIView>& v) { return v.get() == other->view(); });
}

}  // namespace mirevan

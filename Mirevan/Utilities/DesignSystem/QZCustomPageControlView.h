#pragma once

#include <UI/Kit/UIGestureRecognizer.h>
#include <UI/Kit/UIView.h>

#include <memory>
#include <optional>

namespace mirevan {

class QZCustomPageControlView;

class QZPageControlDelegate {
public:
    virtual ~QZPageControlDelegate() = default;
    // After a tap changed the page.
    virtual void pageControlDidChangePage(QZCustomPageControlView& pageControl) { (void)pageControl; }
};

// A drawn row of dots: a page indicator, and the lock screen's passcode progress (with `fill`, every
// dot up to the current one is drawn as current). A tap on the right half goes a page on, on the
// left half a page back.
class QZCustomPageControlView : public platform::ui::UIView {
public:
    explicit QZCustomPageControlView(platform::gfx::Rect frame = {});

    std::weak_ptr<QZPageControlDelegate> delegate;
    bool hidesForSinglePage = true;
    // The colour and size fields do not redraw by themselves.
    platform::gfx::Color currentDotColor = platform::gfx::Color::white();
    std::optional<platform::gfx::Color> otherDotColor;
    std::optional<platform::gfx::Color> otherDotStrokeColor = platform::gfx::Color::white();
    bool fill = false;

    int numberOfPages() const { return numberOfPages_; }
    // Keeps the current page within the pages.
    void setNumberOfPages(int pages);
    // −1 is no page; a negative value becomes −1, a value past the last page the last page.
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);
    // A stored 0 reads as 5.
    double dotDiameter() const { return dotDiameter_ == 0 ? 5 : dotDiameter_; }
    void setDotDiameter(double diameter) { dotDiameter_ = diameter; }
    double dotSpacer() const { return dotSpacer_ == 0 ? 5 : dotSpacer_; }
    void setDotSpacer(double spacer) { dotSpacer_ = spacer; }

    platform::gfx::Size intrinsicContentSize() const override;
    void draw(platform::gfx::Painter& painter, platform::gfx::Rect rect) override;

private:
    void tapped(platform::ui::UIGestureRecognizer& recognizer);

    int numberOfPages_ = 1;
    int currentPage_ = 0;
    double dotDiameter_ = 5;
    double dotSpacer_ = 5;
};

}  // namespace mirevan

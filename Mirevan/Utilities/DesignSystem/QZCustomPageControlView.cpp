#include <Mirevan/Utilities/DesignSystem/QZCustomPageControlView.h>

#include <Graphics/Painter.h>
#include <Runtime/Guard.h>

#include <algorithm>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

QZCustomPageControlView::QZCustomPageControlView(gfx::Rect frame) : UIView(frame) {
    setBackgroundColor(gfx::Color::clear());
    // The view owns its recognizer, so the recognizer's view is this control whenever it fires.
    addGestureRecognizer(
        std::make_shared<ui::UITapGestureRecognizer>([](ui::UIGestureRecognizer& recognizer) {
            if (auto* control = dynamic_cast<QZCustomPageControlView*>(recognizer.view()))
                control->tapped(recognizer);
        }));
}

void QZCustomPageControlView::setNumberOfPages(int pages) {
    numberOfPages_ = pages;
    currentPage_ = std::clamp(currentPage_, 0, std::max(pages - 1, 0));
    setNeedsDisplay();
}

void QZCustomPageControlView::setCurrentPage(int page) {
    currentPage_ = std::min(page < 0 ? -1 : page, numberOfPages_ - 1);
    setNeedsDisplay();
}

gfx::Size QZCustomPageControlView::intrinsicContentSize() const {
    const double d = dotDiameter(), s = dotSpacer();
    return {numberOfPages_ * (d + s) - s + 4, d + 4};
}

void QZCustomPageControlView::draw(gfx::Painter& painter, gfx::Rect) {
    const int n = numberOfPages_;
    if (n == 1 && hidesForSinglePage) return;
    const double d = dotDiameter(), s = dotSpacer();
    const auto b = bounds();
    double x = b.midX() - (n * d + s * std::max(n - 1, 0)) / 2;
    const double y = b.midY() - d / 2;
    gfx::StrokeStyle ring;
    ring.lineWidth = 1;
    for (int i = 0; i < n; ++i) {
        const bool current = fill ? i <= currentPage_ : i == currentPage_;
        if (current)
            painter.fill(gfx::Path::ellipse({x - 0.5, y - 0.5, d + 1, d + 1}), currentDotColor);
        else if (otherDotColor)
            painter.fill(gfx::Path::ellipse({x - 0.5, y - 0.5, d + 1, d + 1}), *otherDotColor);
        else if (otherDotStrokeColor)
            painter.stroke(gfx::Path::ellipse({x, y, d, d}), *otherDotStrokeColor, ring);
        x += d + s;
    }
}

void QZCustomPageControlView::tapped(ui::UIGestureRecognizer& recognizer) {
    const double x = recognizer.location(this).x;
    const double half = frame().width() / 2;
    if (x >= half && currentPage_ < numberOfPages_ - 1)
        ++currentPage_;
    else if (x < half && currentPage_ >= 1)
        --currentPage_;
    else
        return;
    setNeedsDisplay();
    if (auto told = delegate.lock()) told->pageControlDidChangePage(*this);
}

}  // namespace mirevan

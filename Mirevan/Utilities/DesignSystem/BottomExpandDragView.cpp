#include <Mirevan/Utilities/DesignSystem/BottomExpandDragView.h>

#include <UI/Kit/Layout/ConstraintMaker.h>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

BottomExpandDragView::BottomExpandDragView() : UIView(gfx::Rect{}), grabber_(std::make_shared<ui::UIView>()) {
    setBackgroundColor(gfx::Color::white());
    layer().setCornerRadius(20);
    layer().setMaskedCorners(ui::CACornerMask::minXMinY | ui::CACornerMask::maxXMinY);
    layer().setShadowColor(gfx::Color::black());
    layer().setShadowRadius(5);
    layer().setShadowOpacity(0.25);
    layer().setShadowOffset({0, 6});
    grabber_->setBackgroundColor(gfx::Color::black().opacity(0.1));
    grabber_->layer().setCornerRadius(1.5);
    addSubview(grabber_);
    ui::makeConstraints(*grabber_, [](ui::ConstraintMaker& make) {
        make.top().equalToSuperview().offset(8);
        make.bottom().equalToSuperview().offset(-8);
        make.centerX().equalToSuperview();
        make.width().equalTo(36.0);
        make.height().equalTo(3.0);
    });
}

}  // namespace mirevan

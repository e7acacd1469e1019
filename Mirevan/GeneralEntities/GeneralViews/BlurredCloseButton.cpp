#include <Mirevan/GeneralEntities/GeneralViews/BlurredCloseButton.h>

#include <UI/Kit/Layout/ConstraintMaker.h>

namespace mirevan {

BlurredCloseButton::BlurredCloseButton(BlurStyle style)
    : BlurredButton(style, platform::gfx::Rect{}),
      imagesProvider_(GeneratedImagesProvider::shared()),
      style_(std::move(style)) {
    setupAppearance();
}

void BlurredCloseButton::setupAppearance() {
    setTintColor(style_ == BlurStyle::light() ? platform::gfx::Color::hex(0x959595)
                                              : platform::gfx::Color::white());
    setImage(imagesProvider_.uiComponents().closeButtonCross());
    makeConstraints(*this, [](platform::ui::ConstraintMaker& make) {
        make.width().equalTo(34);
        make.height().equalTo(34);
    });
    layer().setCornerRadius(14);
    setClipsToBounds(true);
    hitTestInsets = platform::gfx::EdgeInsets::all(-5);
}

}  // namespace mirevan

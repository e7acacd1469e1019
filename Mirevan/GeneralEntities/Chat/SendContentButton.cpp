#include <Mirevan/GeneralEntities/Chat/SendContentButton.h>

#include <Mirevan/Utilities/ActionKit/ClosureStorage.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <UI/Kit/Layout/ConstraintMaker.h>

namespace mirevan::Chat {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

SendContentButton::SendContentButton()
    : UIButton(gfx::Rect{}),
      customImageView_(
          std::make_shared<ui::UIImageView>(ui::UIImage::named("send_widget_answer_icon", commonAssets()))) {
    addSubview(customImageView_);
    makeConstraints(*customImageView_, [](ui::ConstraintMaker& make) { make.center().equalToSuperview(); });
    setBackgroundColor(gfx::Color::white());
}

std::shared_ptr<SendContentButton> SendContentButton::make(bool isLarge, bool hasShadow,
                                                           std::function<void()> onTap) {
    auto button = std::make_shared<SendContentButton>();
    ActionKit::addTapHandler(button, std::move(onTap));
    if (hasShadow) {
        auto& layer = button->layer();
        layer.setShadowOpacity(1);
        layer.setShadowColor(gfx::Color::black().opacity(0.15));
        layer.setShadowOffset({0, 0});
        layer.setShadowRadius(4);
    }
    button->layer().setCornerRadius(isLarge ? 19 : 14);
    button->isExclusiveTouch = true;
    const double side = isLarge ? 44 : 34;
    makeConstraints(*button, [side](ui::ConstraintMaker& make) {
        make.width().equalTo(side);
        make.height().equalTo(side);
    });
    return button;
}

void SendContentButton::setEnabled(bool enabled) {
    UIButton::setEnabled(enabled);
    customImageView_->setAlpha(enabled ? 1 : 0.3);
}

void SendContentButton::setHighlighted(bool highlighted) {
    UIButton::setHighlighted(highlighted);
    setBackgroundColor(highlighted ? gfx::Color::rgb(0.8, 0.8, 0.8) : gfx::Color::white());
}

}  // namespace mirevan::Chat

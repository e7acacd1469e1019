#include <Mirevan/GeneralEntities/Chat/ChatView/ImageContentView.h>

#include <Mirevan/GeneralEntities/Chat/ChatView/TextContentView.h>

#include <MirevanUIKit/SpinnerView.h>
#include <Runtime/Guard.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/UIGestureRecognizer.h>

namespace mirevan::Chat::DialogMessage {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

ImageContentView::ImageContentView()
    : delegate_(std::make_shared<std::weak_ptr<ChatMessageCellContentDelegate>>()),
      imageView_(std::make_shared<ui::UIImageView>()),
      spinnerView_(std::make_shared<SpinnerView>(gfx::Color::rgb255(94, 94, 94), std::nullopt)) {
    setupLayout();
}

void ImageContentView::setupLayout() {
    using Slot = std::weak_ptr<ChatMessageCellContentDelegate>;
    const std::weak_ptr<Slot> slot = delegate_;
    imageView_->setContentMode(ui::UIViewContentMode::scaleAspectFill);
    imageView_->isUserInteractionEnabled = true;
    imageView_->setClipsToBounds(true);
    imageView_->layer().setCornerRadius(16);
    imageView_->setAccessibilityIdentifier("chat_message_image");
    imageView_->addGestureRecognizer(std::make_shared<ui::UITapGestureRecognizer>(
        platform::guard(slot, [](Slot& delegate, ui::UIGestureRecognizer&) {
            if (auto d = delegate.lock()) d->contentTapped();
        })));
    imageView_->addGestureRecognizer(std::make_shared<ui::UILongPressGestureRecognizer>(
        platform::guard(slot, [](Slot& delegate, ui::UIGestureRecognizer& recognizer) {
            if (recognizer.state() != ui::UIGestureRecognizer::State::began) return;
            if (auto d = delegate.lock()) d->contentLongPressed();
        })));
    addSubview(imageView_);
    ui::makeConstraints(*imageView_, [](auto& make) { make.edges().equalToSuperview().inset(2); });
    const auto image = ui::anchors(*imageView_);
    widthConstraint_ = image.width.equalToConstant(190);
    heightConstraint_ = image.height.equalToConstant(190);
    widthConstraint_->setActive(true);
    heightConstraint_->setActive(true);

    spinnerView_->setBackgroundColor(gfx::Color::clear());
    spinnerView_->isUserInteractionEnabled = false;
    addSubview(spinnerView_);
    ui::makeConstraints(*spinnerView_, [](auto& make) {
        make.center().equalToSuperview();
        make.size().equalTo(gfx::Size{16, 16});
    });
}

void ImageContentView::configure(const ViewModel& model) {
    imageView_->setImage(model.image);
    if (model.image) {
        spinnerView_->stopAnimating();
        spinnerView_->setHidden(true);
    } else {
        spinnerView_->setHidden(false);
        spinnerView_->startAnimating();
    }
    if (widthConstraint_->constant() != model.size.width ||
        heightConstraint_->constant() != model.size.height) {
        widthConstraint_->setConstant(model.size.width);
        heightConstraint_->setConstant(model.size.height);
        // The bubble and the row are sized around this view.
        for (ui::UIView* view = this; view; view = view->superview()) view->setNeedsLayout();
    }
    viewModel_ = model;
}

}  // namespace mirevan::Chat::DialogMessage

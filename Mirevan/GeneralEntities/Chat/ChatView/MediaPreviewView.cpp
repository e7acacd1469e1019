#include <Mirevan/GeneralEntities/Chat/ChatView/MediaPreviewView.h>

#include <Mirevan/Utilities/DesignSystem/QZFont.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <MirevanUIKit/SpinnerView.h>
#include <UI/Kit/Layout/ConstraintMaker.h>

namespace mirevan::Chat::DialogMessage {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {
namespace MediaPreviewLook {
const gfx::Color placeholderGrey = gfx::Color::hex(0xD8D8D8);

void styleLabel(ui::UILabel& label, int fontType) {
    label.setTextColor(gfx::Color::black());
    if (auto font = QZFont::fontWithType(fontType, 13)) label.setFont(*font);
    label.setNumberOfLines(0);
    label.setLineBreakMode(ui::NSLineBreakMode::byWordWrapping);
}
}  // namespace MediaPreviewLook
}  // namespace

MediaPreviewView::MediaPreviewView(double availableWidth)
    : availableWidth_(availableWidth),
      imageView_(std::make_shared<ui::UIImageView>()),
      spinnerView_(std::make_shared<SpinnerView>(gfx::Color::rgb255(94, 94, 94), std::nullopt)),
      playImageView_(
          std::make_shared<ui::UIImageView>(ui::UIImage::named("chat_play_video_button", commonAssets()))),
      titleLabel_(std::make_shared<ui::UILabel>()),
      descriptionLabel_(std::make_shared<ui::UILabel>()) {
    imageView_->setBackgroundColor(MediaPreviewLook::placeholderGrey);
    imageView_->layer().setCornerRadius(4);
    imageView_->setClipsToBounds(true);
    imageView_->setContentMode(ui::UIViewContentMode::scaleAspectFill);
    spinnerView_->setBackgroundColor(gfx::Color::clear());
    MediaPreviewLook::styleLabel(*titleLabel_, 6);
    MediaPreviewLook::styleLabel(*descriptionLabel_, 0);
    titleLabel_->preferredMaxLayoutWidth = availableWidth;
    descriptionLabel_->preferredMaxLayoutWidth = availableWidth;
    playImageView_->setHidden(true);
    setupLayout();
}

void MediaPreviewView::setupLayout() {
    addSubview(imageView_);
    addSubview(spinnerView_);
    addSubview(titleLabel_);
    addSubview(descriptionLabel_);
    addSubview(playImageView_);
    const double width = availableWidth_;
    ui::makeConstraints(*imageView_, [width](auto& make) {
        make.top().equalToSuperview().offset(5);
        make.left().right().equalToSuperview();
        make.width().equalTo(width);
        make.height().equalTo(kImageHeight);
    });
    ui::makeConstraints(*spinnerView_, [this](auto& make) {
        make.center().equalTo(imageView_);
        make.size().equalTo(gfx::Size{16, 16});
    });
    ui::makeConstraints(*playImageView_, [this](auto& make) { make.center().equalTo(imageView_); });
    const auto image = ui::anchors(*imageView_);
    ui::makeConstraints(*titleLabel_, [&image](auto& make) {
        make.top().equalTo(image.bottom).offset(12);
        make.left().equalTo(image.left);
        make.right().equalTo(image.right);
    });
    ui::makeConstraints(*descriptionLabel_, [this, &image](auto& make) {
        make.top().equalTo(ui::anchors(*titleLabel_).bottom).offset(2);
        make.left().equalTo(image.left);
        make.right().equalTo(image.right);
    });
    titleCollapsed_ = ui::anchors(*titleLabel_).height.equalToConstant(0);
    descriptionCollapsed_ = ui::anchors(*descriptionLabel_).height.equalToConstant(0);
}

void MediaPreviewView::configure(const ViewModel& model) {
    mediaURL_ = model.mediaURL;
    titleLabel_->setText(model.title);
    descriptionLabel_->setText(model.description);
    playImageView_->setHidden(!model.showPlayImage);
    if (model.image) {
        imageView_->setBackgroundColor(gfx::Color::clear());
        imageView_->setImage(model.image);
        spinnerView_->setHidden(true);
        spinnerView_->stopAnimating();
    } else {
        spinnerView_->setHidden(false);
        spinnerView_->startAnimating();
        imageView_->setImage(std::nullopt);
        imageView_->setBackgroundColor(MediaPreviewLook::placeholderGrey);
    }
    // The view ends at the last part that shows something; an empty label takes no height.
    ui::UIView* last = imageView_.get();
    if (!model.description.empty())
        last = descriptionLabel_.get();
    else if (!model.title.empty())
        last = titleLabel_.get();
    titleLabel_->setHidden(model.title.empty());
    descriptionLabel_->setHidden(model.description.empty());
    titleCollapsed_->setActive(model.title.empty());
    descriptionCollapsed_->setActive(model.description.empty());
    if (bottomConstraint_) bottomConstraint_->setActive(false);
    bottomConstraint_ = ui::anchors(*this).bottom.equalTo(ui::anchors(*last).bottom);
    bottomConstraint_->setActive(true);
    for (ui::UIView* view = this; view; view = view->superview()) view->setNeedsLayout();
}

}  // namespace mirevan::Chat::DialogMessage

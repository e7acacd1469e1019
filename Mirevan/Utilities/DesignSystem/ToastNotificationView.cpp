#include <Mirevan/Utilities/DesignSystem/ToastNotificationView.h>

#include <CommonAssets/FontFactory.h>
#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindowScene.h>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

constexpr double kToastSideInset = 20;
constexpr double kToastVerticalInset = 13;

std::optional<double> toastScreenWidth() {
    for (const auto& scene : ui::UIApplication::shared().connectedScenes())
        if (const auto* windowScene = dynamic_cast<const ui::UIWindowScene*>(scene.get()))
            return windowScene->screen().bounds().width();
    return std::nullopt;
}

}  // namespace

ToastNotificationView::ToastNotificationView(const std::string& text, std::optional<ui::UIImage> image)
    : UIView(gfx::Rect{}),
      textLabel_(std::make_shared<ui::UILabel>()),
      imageView_(std::make_shared<ui::UIImageView>()) {
    textLabel_->setNumberOfLines(0);
    textLabel_->setTextAlignment(ui::NSTextAlignment::center);
    textLabel_->setFont(FontFactory::font(FontFactory::FontType::panagram, 14));
    textLabel_->setTextColor(gfx::Color::white().opacity(0.7));

    setBackgroundColor(gfx::Color::black());
    layer().setCornerRadius(16);
    layer().setMasksToBounds(false);
    layer().setShadowColor(gfx::Color::black());
    layer().setShadowRadius(16);
    layer().setShadowOpacity(0.25);
    layer().setShadowOffset({0, 6});

    const auto card = ui::anchors(*this);
    std::vector<ui::LayoutConstraintPtr> constraints;
    ui::LayoutAnchor textLeading = card.leading;
    double textLeadingGap = kToastSideInset;
    if (image) {
        imageView_->setImage(*image);
        imageView_->translatesAutoresizingMaskIntoConstraints = false;
        addSubview(imageView_);
        const auto i = ui::anchors(*imageView_);
        constraints.push_back(i.width.equalToConstant(image->size().width));
        constraints.push_back(i.height.equalToConstant(image->size().height));
        constraints.push_back(i.left.equalTo(card.left, kToastSideInset));
        constraints.push_back(i.centerY.equalTo(card.centerY));
        constraints.push_back(i.height.lessThanOrEqualTo(card.height));
        textLeading = i.trailing;
        textLeadingGap = 6;
    }
    textLabel_->translatesAutoresizingMaskIntoConstraints = false;
    addSubview(textLabel_);
    const auto t = ui::anchors(*textLabel_);
    constraints.push_back(t.top.equalTo(card.top, kToastVerticalInset));
    constraints.push_back(t.bottom.equalTo(card.bottom, -kToastVerticalInset));
    constraints.push_back(t.trailing.equalTo(card.trailing, -kToastSideInset));
    constraints.push_back(t.leading.equalTo(textLeading, textLeadingGap));
    if (auto width = toastScreenWidth())
        constraints.push_back(card.width.lessThanOrEqualToConstant(*width - 40));
    ui::LayoutConstraint::activate(constraints);
    textLabel_->setText(text);
}

void ToastNotificationView::layoutSubviews() {
    UIView::layoutSubviews();
    const double width = textLabel_->bounds().width();
    if (width <= 0 || width == textLabel_->preferredMaxLayoutWidth) return;
    textLabel_->preferredMaxLayoutWidth = width;
    textLabel_->invalidateIntrinsicContentSize();
    // The card's own size follows from the label's: whoever placed it lays it out again.
    if (auto* parent = superview()) parent->setNeedsLayout();
}

}  // namespace mirevan

#include <Mirevan/GeneralEntities/GeneralViews/BottomAlertViewController.h>

#include <Mirevan/GeneralEntities/GeneralViews/BlurredCloseButton.h>
#include <Mirevan/Utilities/Categories/DeviceModel.h>
#include <Mirevan/Utilities/DesignSystem/QZFont.h>
#include <Mirevan/Utilities/DesignSystem/RoundedRectView.h>

#include <Runtime/Guard.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindowScene.h>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

std::shared_ptr<ui::UILabel> bottomAlertLabel(double fontSize) {
    auto label = std::make_shared<ui::UILabel>();
    label->setNumberOfLines(0);
    label->setTextAlignment(ui::NSTextAlignment::left);
    label->setTextColor(gfx::Color::black());
    label->setFont(QZFont::fontWithType(4, fontSize).value_or(gfx::Font::system(fontSize)));
    return label;
}

bool onNotchedScreen() {
    for (const auto& scene : ui::UIApplication::shared().connectedScenes())
        if (const auto* windowScene = dynamic_cast<const ui::UIWindowScene*>(scene.get())) {
            const auto size = windowScene->screen().bounds().size;
            return DeviceModel{size.width, size.height}.isIPhoneXLike();
        }
    return false;
}

// Runs the sheet's action for a tap, if the sheet still lives and has one.
ui::UIControl::Action bottomAlertTap(std::weak_ptr<ui::UIViewController> sheet,
                                     std::function<void()> BottomAlertViewController::*action) {
    return platform::guard(std::move(sheet), [action](ui::UIViewController& self, ui::UIControl&) {
        auto& alert = static_cast<BottomAlertViewController&>(self);
        if (const auto& run = alert.*action) run();
    });
}

}  // namespace

ui::NSAttributedString makeFixedLineHeightText(const std::string& text, double lineHeight) {
    ui::NSParagraphStyle style;
    style.minimumLineHeight = lineHeight;
    style.maximumLineHeight = lineHeight;
    style.lineBreakMode = ui::NSLineBreakMode::byTruncatingTail;
    return ui::NSAttributedString(text, {{ui::NSAttributedStringKey::paragraphStyle, style}});
}

BottomAlertViewController::BottomAlertViewController()
    : titleLabel_(bottomAlertLabel(24)),
      textLabel_(bottomAlertLabel(16)),
      closeButton_(std::make_shared<BlurredCloseButton>(BlurStyle::light())),
      ctaButton_(std::make_shared<DialogButton>(DialogButton::Style::callToActionLargeGreen)),
      cancelButton_(std::make_shared<DialogButton>(DialogButton::Style::callToActionLargeGray)) {}

BottomAlertViewController::~BottomAlertViewController() = default;

std::optional<std::string> BottomAlertViewController::title() const {
    auto text = titleLabel_->text();
    if (text.empty()) return std::nullopt;
    return text;
}

void BottomAlertViewController::setTitle(std::optional<std::string> title) {
    titleLabel_->setAttributedText(title ? makeFixedLineHeightText(*title, 32) : ui::NSAttributedString());
}

void BottomAlertViewController::loadView() {
    setView(std::make_shared<RoundedRectView>(gfx::Rect{},
                                              ui::CACornerMask::minXMinY | ui::CACornerMask::maxXMinY, 16));
}

void BottomAlertViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    buildLayout();
}

void BottomAlertViewController::buildLayout() {
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::white());
    root.addSubview(titleLabel_);
    root.addSubview(textLabel_);
    root.addSubview(closeButton_);
    root.addSubview(ctaButton_);
    root.addSubview(cancelButton_);
    titleLabel_->setTextAlignment(ui::NSTextAlignment::center);
    textLabel_->setTextAlignment(ui::NSTextAlignment::center);
    closeButton_->addTarget(ui::UIControlEvents::touchUpInside,
                            bottomAlertTap(weak_from_this(), &BottomAlertViewController::closeButtonAction));
    ctaButton_->addTarget(ui::UIControlEvents::touchUpInside,
                          bottomAlertTap(weak_from_this(), &BottomAlertViewController::ctaButtonAction));
    cancelButton_->addTarget(
        ui::UIControlEvents::touchUpInside,
        bottomAlertTap(weak_from_this(), &BottomAlertViewController::cancelButtonAction));

    ui::makeConstraints(*titleLabel_, [](ui::ConstraintMaker& make) {
        make.top().equalToSuperview().offset(48);
        make.left().equalToSuperview().offset(32);
        make.right().equalToSuperview().offset(-32);
    });
    const auto title = ui::anchors(*titleLabel_);
    ui::makeConstraints(*textLabel_, [&](ui::ConstraintMaker& make) {
        make.top().equalTo(title.bottom).offset(8);
        make.left().equalToSuperview().offset(32);
        make.right().equalToSuperview().offset(-32);
    });
    ui::makeConstraints(*closeButton_, [](ui::ConstraintMaker& make) {
        make.top().equalToSuperview().offset(15);
        make.right().equalToSuperview().offset(-15);
    });

    const auto cancelTitle = cancelButton_->title(ui::UIControlState::normal);
    const bool hasCancel = cancelTitle && !cancelTitle->empty();
    cancelButton_->setHidden(!hasCancel);
    const double bottomInset = onNotchedScreen() ? 42 : 32;
    const auto text = ui::anchors(*textLabel_);
    ui::removeConstraints(*cancelButton_);
    ui::remakeConstraints(*ctaButton_, [&](ui::ConstraintMaker& make) {
        make.top().equalTo(text.bottom).offset(30);
        make.bottom().equalToSuperview().offset(-bottomInset);
        if (hasCancel)
            make.right().equalToSuperview().offset(-32);
        else
            make.centerX().equalToSuperview();
    });
    if (hasCancel) {
        const auto cta = ui::anchors(*ctaButton_);
        ui::remakeConstraints(*cancelButton_, [&](ui::ConstraintMaker& make) {
            make.left().equalToSuperview().offset(32);
            make.centerY().equalTo(cta.centerY);
        });
    }
}

}  // namespace mirevan

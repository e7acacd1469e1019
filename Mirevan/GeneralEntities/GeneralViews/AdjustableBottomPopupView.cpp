#include <Mirevan/GeneralEntities/GeneralViews/AdjustableBottomPopupView.h>

#include <Mirevan/GeneralEntities/GeneralViews/BlurredCloseButton.h>
#include <Mirevan/Utilities/ActionKit/ClosureStorage.h>
#include <Mirevan/Utilities/DesignSystem/QZFont.h>
#include <Mirevan/Utilities/DesignSystem/RoundedRectView.h>

#include <Runtime/Guard.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/ViewLayout.h>

#include <algorithm>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

std::shared_ptr<AdjustableBottomPopupView> AdjustableBottomPopupView::make(gfx::Rect frame) {
    auto panel = std::shared_ptr<AdjustableBottomPopupView>(new AdjustableBottomPopupView(frame));
    panel->build();
    return panel;
}

AdjustableBottomPopupView::AdjustableBottomPopupView(gfx::Rect frame)
    : UIView(frame),
      scrollView_(std::make_shared<ui::UIScrollView>()),
      stackView_(std::make_shared<ui::UIStackView>()),
      headerView_(std::make_shared<ui::UIView>()),
      headerLabel_(std::make_shared<ui::UILabel>()),
      closeButton_(std::make_shared<BlurredCloseButton>(BlurStyle::light())) {}

AdjustableBottomPopupView::~AdjustableBottomPopupView() = default;

void AdjustableBottomPopupView::build() {
    // Two white views, so that only the top corners are rounded.
    auto roundedTop = std::make_shared<RoundedRectView>(
        gfx::Rect{}, ui::CACornerMask::minXMinY | ui::CACornerMask::maxXMinY, kCornerRadius);
    roundedTop->setBackgroundColor(gfx::Color::white());
    auto body = std::make_shared<ui::UIView>();
    body->setBackgroundColor(gfx::Color::white());
    addSubview(roundedTop);
    addSubview(body);
    ui::makeConstraints(*roundedTop, [](ui::ConstraintMaker& make) {
        make.left().top().right().equalToSuperview();
        make.height().equalTo(40.0);
    });
    const auto roundedAnchors = ui::anchors(*roundedTop);
    ui::makeConstraints(*body, [&](ui::ConstraintMaker& make) {
        make.top().equalTo(roundedAnchors.bottom).offset(-10);
        make.left().bottom().right().equalToSuperview();
    });

    auto& core = scrollView_->core();
    core.bounces = false;
    core.alwaysBounceVertical = false;
    core.alwaysBounceHorizontal = false;
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setContentInsetAdjustmentBehavior(ui::ScrollCore::InsetAdjustment::never);
    scrollView_->setContentInset({0, 0, kContentBottomInset, 0});
    scrollView_->setDelegate(std::weak_ptr<ui::UIScrollViewDelegate>(
        std::static_pointer_cast<AdjustableBottomPopupView>(shared_from_this())));
    addSubview(scrollView_);
    scrollView_->addSubview(stackView_);

    stackView_->setAxis(ui::Axis::vertical);
    stackView_->setDistribution(ui::UIStackView::Distribution::fill);
    stackView_->setAlignment(ui::UIStackView::Alignment::center);
    stackView_->setSpacing(0);
    stackView_->setLayoutMarginsRelativeArrangement(true);
    // Arranged inside its margins, which start empty: the owner may give it some.
    stackView_->layoutMargins = {};
    stackView_->insetsLayoutMarginsFromSafeArea = false;

    const auto stackAnchors = ui::anchors(*stackView_);
    ui::makeConstraints(*scrollView_, [&](ui::ConstraintMaker& make) {
        make.left().right().bottom().equalToSuperview();
        make.top().equalToSuperview().offset(kContentTop);
        // The height rule: as tall as the content unless the owner's required constraints allow less.
        make.height()
            .equalTo(stackAnchors.height)
            .offset(kContentBottomInset)
            .priority(ui::LayoutPriority::defaultHigh);
    });
    // The stack sits at the top of the content, as wide as the scroll view; the content size
    // follows it in layoutSubviews.
    const auto scrollAnchors = ui::anchors(*scrollView_);
    ui::makeConstraints(*stackView_, [&](ui::ConstraintMaker& make) {
        make.top().left().equalToSuperview();
        make.width().equalTo(scrollAnchors.width);
    });

    headerView_->setBackgroundColor(gfx::Color::white());
    headerView_->setAlpha(0);
    addSubview(headerView_);
    auto separator = std::make_shared<ui::UIView>();
    separator->setBackgroundColor(gfx::Color::hex(0xE5E5E5));
    headerView_->addSubview(separator);
    ui::makeConstraints(*separator, [](ui::ConstraintMaker& make) {
        make.left().right().bottom().equalToSuperview();
        make.height().equalTo(1.0);
    });
    ui::makeConstraints(*headerView_, [](ui::ConstraintMaker& make) {
        make.top().equalToSuperview().offset(kHeaderTopInset);
        make.left().right().equalToSuperview();
        make.height().equalTo(50.0);
    });

    headerLabel_->setNumberOfLines(1);
    headerLabel_->setAdjustsFontSizeToFitWidth(true);
    headerLabel_->setMinimumScaleFactor(0.7);
    if (auto font = QZFont::fontWithType(4, 20)) headerLabel_->setFont(*font);
    headerLabel_->setTextColor(gfx::Color::hex(0x4A4A4A));
    headerView_->addSubview(headerLabel_);

    addSubview(closeButton_);
    ui::makeConstraints(*closeButton_, [](ui::ConstraintMaker& make) {
        make.top().equalToSuperview().offset(15);
        make.right().equalToSuperview().offset(-15);
    });
    ui::setContentHuggingPriority(*closeButton_, ui::LayoutPriority::required, ui::Axis::horizontal);
    ui::setContentCompressionResistancePriority(*closeButton_, ui::LayoutPriority::required,
                                                ui::Axis::horizontal);
    const auto closeAnchors = ui::anchors(*closeButton_);
    ui::makeConstraints(*headerLabel_, [&](ui::ConstraintMaker& make) {
        make.top().equalToSuperview().offset(2);
        make.centerX().equalToSuperview();
        make.right().lessThanOrEqualTo(closeAnchors.left).offset(-8);
    });

    ActionKit::addTapHandler(
        closeButton_,
        platform::guard(std::weak_ptr<AdjustableBottomPopupView>(
                            std::static_pointer_cast<AdjustableBottomPopupView>(shared_from_this())),
                        [](AdjustableBottomPopupView& panel) {
                            if (panel.closeBlock) panel.closeBlock();
                        }));
}

void AdjustableBottomPopupView::layoutSubviews() {
    UIView::layoutSubviews();
    // Our layout gives a scroll view no content size from constraints: it follows the stack, once
    // the scroll view has placed it.
    scrollView_->layoutIfNeeded();
    scrollView_->setContentSize({scrollView_->bounds().width(), stackView_->frame().height()});
}

void AdjustableBottomPopupView::scrollViewDidScroll(ui::UIScrollView& scrollView) {
    if (headerLabel_->text().empty()) return;
    const double y = scrollView.contentOffset().y;
    headerView_->setAlpha(std::clamp((y - 10) / 24, 0.0, 1.0));
}

}  // namespace mirevan

#include <Mirevan/GeneralEntities/GeneralViews/AlertVC.h>

#include <UI/Kit/Layout/ConstraintMaker.h>

namespace mirevan::DesignSystem::Components {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

const std::shared_ptr<GradientView>& AlertVC::contentGradientView() {
    if (!contentGradientView_) {
        contentGradientView_ = std::make_shared<GradientView>();
        contentGradientView_->direction = GradientDirection::topToBottom;
        contentGradientView_->setColors(gfx::Color::hex(0xFE9E98), gfx::Color::hex(0x7A5E9C));
    }
    return contentGradientView_;
}

const std::shared_ptr<ui::UIStackView>& AlertVC::contentStackView() {
    if (!contentStackView_) {
        contentStackView_ = std::make_shared<ui::UIStackView>();
        contentStackView_->setAxis(ui::Axis::vertical);
        contentStackView_->setAlignment(ui::UIStackView::Alignment::fill);
        contentStackView_->setDistribution(ui::UIStackView::Distribution::fill);
        contentStackView_->setSpacing(10);
    }
    return contentStackView_;
}

const std::shared_ptr<ui::UIImageView>& AlertVC::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ui::UIImageView>();
        imageView_->setContentMode(ui::UIViewContentMode::scaleAspectFit);
    }
    return imageView_;
}

const std::shared_ptr<StyledUILabel>& AlertVC::titleLabel() {
    if (!titleLabel_) titleLabel_ = makeTitleLabel();
    return titleLabel_;
}

const std::shared_ptr<StyledUILabel>& AlertVC::subtitleLabel() {
    if (!subtitleLabel_) subtitleLabel_ = makeSubtitleLabel();
    return subtitleLabel_;
}

void AlertVC::viewDidLoad() {
    InfoPopupVC::viewDidLoad();
    auto& card = *contentView();
    card.addSubview(contentGradientView());
    ui::makeConstraints(*contentGradientView(),
                        [](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
    card.addSubview(contentStackView());
    ui::makeConstraints(*contentStackView(), [](ui::ConstraintMaker& make) {
        make.edges().equalToSuperview().inset(gfx::EdgeInsets{10, 30, 30, 30});
    });
    auto& stack = *contentStackView();
    stack.insertArrangedSubview(subtitleLabel(), 0);
    stack.insertArrangedSubview(titleLabel(), 0);
    stack.insertArrangedSubview(imageView(), 0);
    ui::makeConstraints(*imageView(), [](ui::ConstraintMaker& make) { make.height().equalTo(150); });
    stack.setCustomSpacing(17, *imageView());
    stack.setCustomSpacing(30, *subtitleLabel());
}

void AlertVC::applyHiddenState() {
    contentView()->setTransform(gfx::AffineTransform::translation(0, 35));
    view()->setBackgroundColor(gfx::Color::clear());
    // Scaled first, then moved: the 25 points are not shrunk.
    imageView()->setTransform(
        gfx::AffineTransform::scale(0.8, 0.8).concatenating(gfx::AffineTransform::translation(0, 25)));
}

void AlertVC::applyShownState() {
    InfoPopupVC::applyShownState();
    imageView()->setTransform(gfx::AffineTransform::identity());
}

}  // namespace mirevan::DesignSystem::Components

#include <Mirevan/Utilities/DesignSystem/BottomExpandVC.h>

#include <Mirevan/Utilities/DesignSystem/BottomExpandDragView.h>
#include <Mirevan/Utilities/DesignSystem/TouchTransparentContainerView.h>

#include <Runtime/Guard.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/UIScrollView.h>
#include <UI/Kit/UIWindow.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

constexpr double kSheetModeDuration = 0.5;
constexpr double kReleaseProjection = 0.5;  // seconds of the release speed added to the panel's top

BottomExpandVC& sheetOf(ui::UIViewController& controller) {
    return static_cast<BottomExpandVC&>(controller);
}

}  // namespace

BottomExpandVC::BottomExpandVC()
    : contentView_(std::make_shared<ui::UIView>()),
      contentLayoutGuide_(std::make_shared<ui::LayoutGuide>()) {}

BottomExpandVC::~BottomExpandVC() {
    if (pan_) pan_->delegate = nullptr;
    if (closeTap_) closeTap_->delegate = nullptr;
}

const std::shared_ptr<ui::UIPanGestureRecognizer>& BottomExpandVC::panGestureRecognizer() {
    if (!pan_) {
        pan_ = std::make_shared<ui::UIPanGestureRecognizer>(platform::guard(
            weak_from_this(), [](ui::UIViewController& self, ui::UIGestureRecognizer& recognizer) {
                sheetOf(self).didPanOnPresentedView(static_cast<ui::UIPanGestureRecognizer&>(recognizer));
            }));
        pan_->minimumNumberOfTouches = 1;
        pan_->maximumNumberOfTouches = 1;
        pan_->delegate = this;
    }
    return pan_;
}

const std::shared_ptr<ui::UITapGestureRecognizer>& BottomExpandVC::closeTapGestureRecognizer() {
    if (!closeTap_) {
        closeTap_ = std::make_shared<ui::UITapGestureRecognizer>(platform::guard(
            weak_from_this(),
            [](ui::UIViewController& self, ui::UIGestureRecognizer&) { sheetOf(self).closeByTap(); }));
        closeTap_->delegate = this;
    }
    return closeTap_;
}

void BottomExpandVC::loadView() {
    setView(std::make_shared<TouchTransparentContainerView>());
}

void BottomExpandVC::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->addSubview(contentView_);
    contentView_->addGestureRecognizer(panGestureRecognizer());
    contentView_->autoresizingMask =
        ui::UIViewAutoresizing::flexibleWidth | ui::UIViewAutoresizing::flexibleHeight;
    view()->addGestureRecognizer(closeTapGestureRecognizer());
}

void BottomExpandVC::embed(const std::shared_ptr<ui::UIViewController>& content, ui::UIView& host) {
    auto& root = *view();
    host.addSubview(view());
    ui::makeConstraints(root, [](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
    host.layoutIfNeeded();

    auto drag = std::make_shared<BottomExpandDragView>();
    const double dragHeight = ui::systemLayoutSizeFitting(*drag, root.bounds().size).height;
    contentView_->addSubview(drag);
    ui::makeConstraints(*drag,
                        [](ui::ConstraintMaker& make) { make.top().left().right().equalToSuperview(); });

    addChild(content);
    const auto& contentRoot = content->view();
    contentView_->addSubview(contentRoot);
    const auto handle = ui::anchors(*drag);
    ui::makeConstraints(*contentRoot, [&](ui::ConstraintMaker& make) {
        make.top().equalTo(handle.centerY);
        make.bottom().left().right().equalToSuperview();
    });
    content->didMove(this);

    ui::addLayoutGuide(*contentView_, contentLayoutGuide_);
    const auto panel = ui::anchors(*contentView_);
    const auto guide = ui::anchors(contentLayoutGuide_);
    auto towardsBottom = guide.bottom.equalTo(ui::anchors(root).bottom);
    towardsBottom->setPriority(ui::LayoutPriority::defaultLow);
    ui::LayoutConstraint::activate(
        {guide.top.equalTo(handle.centerY), guide.left.equalTo(panel.left), guide.right.equalTo(panel.right),
         guide.height.greaterThanOrEqualToConstant(kCollapsedHeight - dragHeight / 2), towardsBottom});
    notify(
        [&](BottomExpandContentDelegate& d) { d.bottomExpandLayoutContentIn(*this, contentLayoutGuide_); });

    root.layoutIfNeeded();
    setMode(Mode::hidden, true);
}

double BottomExpandVC::position(Mode mode) {
    auto& root = *view();
    switch (mode) {
        case Mode::hidden:
            return root.bounds().maxY();
        case Mode::collapsed: {
            const double inset = root.window() ? root.window()->safeAreaInsets().bottom : 0;
            return std::max(0.0, root.bounds().maxY() - inset - kCollapsedHeight);
        }
        case Mode::expanded:
            return root.safeAreaFrame().minY() + kExpandedOffset;
    }
    return root.bounds().maxY();
}

BottomExpandVC::Mode BottomExpandVC::nearestMode(double y) {
    // On a tie the earlier mode of this order wins.
    Mode nearest = Mode::hidden;
    double best = std::abs(position(Mode::hidden) - y);
    for (Mode mode : {Mode::collapsed, Mode::expanded}) {
        const double distance = std::abs(position(mode) - y);
        if (distance < best) {
            best = distance;
            nearest = mode;
        }
    }
    return nearest;
}

void BottomExpandVC::setMode(Mode mode, bool animated, std::function<void()> completion) {
    currentMode_ = mode;
    setPansEnabled(false);
    notify([&](BottomExpandContentDelegate& d) { d.bottomExpandWillSwitchTo(*this, mode); });
    if (!animated) {
        applyMode(mode);
        finishMode(mode, completion);
        return;
    }
    contentView_->layer().removeAllAnimations();
    ui::UIView::animate(
        kSheetModeDuration, 0, 1, 0, ui::UIViewAnimationOptions::none,
        platform::guard(weak_from_this(),
                        [mode](ui::UIViewController& self) { sheetOf(self).applyMode(mode); }),
        platform::guard(weak_from_this(),
                        [mode, completion = std::move(completion)](ui::UIViewController& self, bool) {
                            sheetOf(self).finishMode(mode, completion);
                        }));
}

double BottomExpandVC::fittingHeight() {
    auto& root = *view();
    return ui::systemLayoutSizeFitting(root, root.bounds().size).height;
}

void BottomExpandVC::applyMode(Mode mode) {
    auto& root = *view();
    contentView_->setFrame({0, position(mode), root.bounds().width(), fittingHeight()});
    contentView_->layoutIfNeeded();
    notify([&](BottomExpandContentDelegate& d) { d.bottomExpandAnimateTo(*this, mode); });
    const bool dimmed = std::find(dimmedBackgroundModes.begin(), dimmedBackgroundModes.end(), mode) !=
                        dimmedBackgroundModes.end();
    root.setBackgroundColor(dimmed ? gfx::Color::black().opacity(0.4) : gfx::Color::clear());
}

void BottomExpandVC::finishMode(Mode mode, const std::function<void()>& completion) {
    setPansEnabled(true);
    if (completion) completion();
    notify([&](BottomExpandContentDelegate& d) { d.bottomExpandDidSwitchTo(*this, mode); });
}

void BottomExpandVC::setPansEnabled(bool enabled) {
    panGestureRecognizer()->setEnabled(enabled);
    if (auto scrolling = contentScrollable_.lock())
        if (auto scrollView = scrolling->contentScrollView())
            scrollView->panGestureRecognizer()->setEnabled(enabled);
}

void BottomExpandVC::notify(const std::function<void(BottomExpandContentDelegate&)>& call) {
    // Held for the call: a delegate may let go of the sheet while it hears it.
    const auto keep = shared_from_this();
    if (auto presenting = presentingDelegate.lock()) call(*presenting);
    if (auto presented = presentedDelegate_.lock()) call(*presented);
}

void BottomExpandVC::leaveParent() {
    removeFromParent();
    view()->removeFromSuperview();
}

void BottomExpandVC::closeByTap() {
    if (!canCloseByBackgroundTap) return;
    setMode(Mode::hidden, true, platform::guard(weak_from_this(), [](ui::UIViewController& self) {
                auto& sheet = sheetOf(self);
                sheet.leaveParent();
                sheet.notify([&](BottomExpandContentDelegate& d) { d.bottomExpandDidClose(sheet); });
            }));
}

void BottomExpandVC::didPanOnPresentedView(ui::UIPanGestureRecognizer& pan) {
    auto frame = contentView_->frame();
    const auto state = pan.state();
    if (state == ui::UIGestureRecognizer::State::began || state == ui::UIGestureRecognizer::State::changed) {
        const double translation = pan.translation(contentView_.get()).y;
        const double top =
            std::max(view()->safeAreaFrame().minY() + kExpandedOffset, frame.minY() + translation);
        frame.origin.y = top;
        contentView_->setFrame(frame);
        pan.setTranslation({0, 0}, contentView_.get());
        notify([&](BottomExpandContentDelegate& d) { d.bottomExpandDidMoveContentTo(*this, top); });
        return;
    }
    const double target = frame.minY() + pan.velocity(contentView_.get()).y * kReleaseProjection;
    const Mode mode = nearestMode(target);
    setMode(mode, true, platform::guard(weak_from_this(), [mode](ui::UIViewController& self) {
                if (mode != Mode::hidden) return;
                auto& sheet = sheetOf(self);
                sheet.setMode(Mode::hidden, false,
                              platform::guard(sheet.weak_from_this(),
                                              [](ui::UIViewController& s) { sheetOf(s).leaveParent(); }));
                sheet.notify([&](BottomExpandContentDelegate& d) { d.bottomExpandDidClose(sheet); });
            }));
}

bool BottomExpandVC::belongsToContentScrollView(const ui::UIGestureRecognizer& recognizer) const {
    if (auto scrolling = contentScrollable_.lock()) {
        const auto scrollView = scrolling->contentScrollView();
        return scrollView && recognizer.view() == scrollView.get();
    }
    return recognizer.view() == nullptr;
}

bool BottomExpandVC::shouldRecognizeSimultaneously(ui::UIGestureRecognizer& recognizer,
                                                   ui::UIGestureRecognizer& other) {
    return &recognizer == pan_.get() && belongsToContentScrollView(other);
}

bool BottomExpandVC::shouldBeRequiredToFail(ui::UIGestureRecognizer& recognizer,
                                            ui::UIGestureRecognizer& other) {
    return &recognizer == pan_.get() && belongsToContentScrollView(other) && currentMode_ == Mode::collapsed;
}

bool BottomExpandVC::shouldRequireFailure(ui::UIGestureRecognizer& recognizer,
                                          ui::UIGestureRecognizer& other) {
    if (&recognizer != pan_.get() || !belongsToContentScrollView(other) || currentMode_ != Mode::expanded)
        return false;
    const auto scrolling = contentScrollable_.lock();
    const auto scrollView = scrolling ? scrolling->contentScrollView() : nullptr;
    return scrollView && scrollView->contentOffset().y > 0;
}

bool BottomExpandVC::shouldReceive(ui::UIGestureRecognizer& recognizer, const ui::UITouch& touch) {
    if (&recognizer == closeTap_.get()) return touch.view() == view().get();
    return true;
}

}  // namespace mirevan

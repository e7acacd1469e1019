#include <Mirevan/GeneralEntities/GeneralViews/QZAlertHolderView.h>

#include <Runtime/Guard.h>
#include <UI/Kit/Layout/ViewLayout.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindow.h>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

constexpr double kAlertFadeDuration = 0.1;

std::shared_ptr<ui::UIView> firstApplicationWindow() {
    const auto windows = ui::UIApplication::shared().windows();
    if (windows.empty()) return nullptr;
    return windows.front()->shared_from_this();
}

}  // namespace

QZAlertHolderView::QZAlertHolderView(std::shared_ptr<ui::UIView> alert)
    : UIView(gfx::Rect{}), parentView(firstApplicationWindow()), view_(std::move(alert)) {
    setBackgroundColor(gfx::Color::black().opacity(0.3));
    setAlpha(0);
    addSubview(view_);
    view_->translatesAutoresizingMaskIntoConstraints = false;
    const auto self = ui::anchors(*this);
    const auto card = ui::anchors(*view_);
    ui::LayoutConstraint::activate({card.centerX.equalTo(self.centerX), card.centerY.equalTo(self.centerY)});
}

QZAlertHolderView::~QZAlertHolderView() {
    if (backTap_) backTap_->delegate = nullptr;
}

void QZAlertHolderView::show() {
    if (!parentView) return;
    parentView->addSubview(shared_from_this());
    setFrame(parentView->bounds());
    if (!backTap_) {
        backTap_ = std::make_shared<ui::UITapGestureRecognizer>(
            platform::guard(weak_from_this(), [](ui::UIView& self, ui::UIGestureRecognizer&) {
                static_cast<QZAlertHolderView&>(self).close();
            }));
        backTap_->delegate = this;
        addGestureRecognizer(backTap_);
    }
    UIView::animate(kAlertFadeDuration,
                    platform::guard(weak_from_this(), [](ui::UIView& self) { self.setAlpha(1); }));
}

void QZAlertHolderView::close() {
    UIView::animate(
        kAlertFadeDuration, platform::guard(weak_from_this(), [](ui::UIView& self) { self.setAlpha(0); }),
        platform::guard(weak_from_this(), [](ui::UIView& self, bool) { self.removeFromSuperview(); }));
}

bool QZAlertHolderView::shouldReceive(ui::UIGestureRecognizer&, const ui::UITouch& touch) {
    return touch.view() == this;
}

}  // namespace mirevan

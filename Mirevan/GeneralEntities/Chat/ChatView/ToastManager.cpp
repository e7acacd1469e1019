#include <Mirevan/GeneralEntities/Chat/ChatView/ToastManager.h>

#include <Mirevan/Utilities/DesignSystem/ToastNotificationView.h>

#include <CommonAssets/L10n.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/UIView.h>

namespace mirevan::Chat {

namespace ui = platform::ui;

void ToastManager::showToast(const std::string& text, bool permanent, double delay) {
    const auto container = container_.view.lock();
    if (!container) return;
    if (toastView_) {
        toastView_->removeFromSuperview();
        toastView_.reset();
    }
    auto toast = std::make_shared<ToastNotificationView>(text, std::nullopt);
    toast->setAccessibilityIdentifier("chat_toast");
    toastView_ = toast;
    container->addSubview(toast);
    toast->translatesAutoresizingMaskIntoConstraints = false;
    const auto inputTop = container_.inputAreaTop ? container_.inputAreaTop() : std::nullopt;
    const double bottom = inputTop.value_or(container->bounds().height()) - 12;
    ui::makeConstraints(*toast, [&](auto& make) {
        make.bottom().equalTo(ui::anchors(*container).top).offset(bottom).priority(750);
        make.centerX().equalToSuperview();
        make.bottom()
            .lessThanOrEqualTo(ui::anchors(*container).bottom)
            .offset(-container->safeAreaInsets().bottom);
    });
    if (permanent) permanentToastText_ = text;
    toast->setAlpha(0);
    const std::weak_ptr<ToastNotificationView> shown = toast;
    const std::weak_ptr<ToastManager> owner = weak_from_this();
    ui::UIView::animate(
        kFadeDuration, delay, ui::UIViewAnimationOptions::none,
        [shown] {
            if (auto t = shown.lock()) t->setAlpha(1);
        },
        [shown, owner, permanent](bool) {
            if (permanent) return;
            platform::DispatchQueue::main()->asyncAfter(kShownDuration, [shown, owner] {
                auto self = owner.lock();
                auto t = shown.lock();
                if (self && t) self->hideToast(t);
            });
        });
}

void ToastManager::hideToast(const std::shared_ptr<ToastNotificationView>& toast) {
    const std::weak_ptr<ToastNotificationView> shown = toast;
    const std::weak_ptr<ToastManager> owner = weak_from_this();
    ui::UIView::animate(
        kFadeDuration, 0, ui::UIViewAnimationOptions::none,
        [shown] {
            if (auto t = shown.lock()) t->setAlpha(0);
        },
        [shown, owner](bool) {
            auto t = shown.lock();
            if (!t) return;
            t->removeFromSuperview();
            auto self = owner.lock();
            if (!self || self->toastView_ != t) return;
            self->toastView_.reset();
            if (self->permanentToastText_) self->showToast(*self->permanentToastText_, true, 0);
        });
}

void ToastManager::hidePermanentToast() {
    const auto connectionLost = L10n::current().onboardingUserInterestScreenConnectionError();
    if (permanentToastText_ == connectionLost) permanentToastText_.reset();
    if (toastView_ && toastView_->textLabel()->text() == connectionLost) hideToast(toastView_);
}

}  // namespace mirevan::Chat

#include <Services/NotificationBannerWindow.h>

#include <Services/RemoteNotifications.h>
#include <Services/UserNotificationCenter.h>

#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIWindowScene.h>

#include <algorithm>

namespace platform::services {

namespace {

// A banner's face: the whole of it is a control that opens the notification.
class BannerView final : public ui::UIControl {
public:
    explicit BannerView(const UserNotification& notification) {
        setBackgroundColor(gfx::Color::rgb(0.97, 0.97, 0.98, 0.97));
        layer().setCornerRadius(14);
        const auto& content = notification.request.content;
        title_->setText(content.title.empty() ? std::string("Mirevan") : content.title);
        title_->setFont(gfx::Font::system(15, gfx::FontWeight::bold));
        body_->setText(content.body);
        body_->setFont(gfx::Font::system(14));
        body_->setNumberOfLines(2);
        close_->setTitle("\u2715");
        close_->setTitleColor(gfx::Color::rgb(0.4, 0.4, 0.45));
        close_->setAccessibilityIdentifier("notification_banner_close");
        setAccessibilityIdentifier("notification_banner");
        addSubview(title_);
        addSubview(body_);
        addSubview(close_);
    }

    ui::UIButton& closeButton() { return *close_; }

    void layoutSubviews() override {
        ui::UIControl::layoutSubviews();
        const gfx::Rect b = bounds();
        const double closeSize = 32;
        close_->setFrame({b.width() - closeSize - 6, 6, closeSize, closeSize});
        title_->setFrame({14, 10, b.width() - closeSize - 26, 20});
        body_->setFrame({14, 32, b.width() - 28, b.height() - 40});
    }

private:
    std::shared_ptr<ui::UILabel> title_ = std::make_shared<ui::UILabel>();
    std::shared_ptr<ui::UILabel> body_ = std::make_shared<ui::UILabel>();
    std::shared_ptr<ui::UIButton> close_ = std::make_shared<ui::UIButton>();
};

}  // namespace

struct NotificationBannerWindow::Banner {
    std::string identifier;
    std::shared_ptr<BannerView> view;
};

NotificationBannerWindow::NotificationBannerWindow(ui::Window& surface) : ui::UIWindow(surface) {
    setWindowLevel(ui::UIWindowLevelAlert);
}

void NotificationBannerWindow::present(const UserNotification& notification, std::function<void()> opened,
                                       std::function<void()> dismissed) {
    auto banner = std::make_shared<Banner>();
    banner->identifier = notification.request.identifier;
    banner->view = std::make_shared<BannerView>(notification);
    // The center takes the banner away (withdraw) once it has the answer.
    banner->view->addTarget(ui::UIControlEvents::touchUpInside,
                            [opened = std::move(opened)](ui::UIControl&) { opened(); });
    banner->view->closeButton().addTarget(
        ui::UIControlEvents::touchUpInside,
        [dismissed = std::move(dismissed)](ui::UIControl&) { dismissed(); });
    addSubview(banner->view);
    banners_.insert(banners_.begin(), std::move(banner));
    layoutBanners();
}

void NotificationBannerWindow::withdraw(const std::string& identifier) {
    const auto found = std::find_if(banners_.begin(), banners_.end(),
                                    [&](const auto& banner) { return banner->identifier == identifier; });
    if (found == banners_.end()) return;
    std::shared_ptr<BannerView> view = (*found)->view;
    banners_.erase(found);
    view->setHidden(true);
    view->removeFromSuperview();
    layoutBanners();
}

std::vector<std::string> NotificationBannerWindow::shownIdentifiers() const {
    std::vector<std::string> identifiers;
    for (const auto& banner : banners_) identifiers.push_back(banner->identifier);
    return identifiers;
}

ui::UIView* NotificationBannerWindow::hitTest(gfx::Point p, const ui::UIEvent* event) {
    ui::UIView* hit = ui::UIWindow::hitTest(p, event);
    return hit == this ? nullptr : hit;
}

void NotificationBannerWindow::layoutBanners() {
    const gfx::Rect area = bounds();
    double y = windowSafeAreaInsets().top + kMargin;
    for (const auto& banner : banners_) {
        banner->view->setFrame({kMargin, y, area.width() - 2 * kMargin, kBannerHeight});
        y += kBannerHeight + kMargin;
    }
}

std::shared_ptr<NotificationBannerWindow> installPushPlatform(ui::UIApplication& application,
                                                              ui::UIWindowScene& scene) {
    auto window = std::make_shared<NotificationBannerWindow>(scene.surface());
    UserNotificationCenter::current().setBannerPresenter(window);
    application.remoteNotificationRegistrar = [](ui::UIApplication&) {
        RemoteNotifications::shared().registerForRemoteNotifications();
    };
    // The handlers run on the main queue, where the application lives.
    RemoteNotifications::shared().setRegistrationHandlers(
        [&application](const Data& token) {
            if (auto delegate = application.delegate())
                delegate->applicationDidRegisterForRemoteNotificationsWithDeviceToken(application, token);
        },
        [&application](const ErrorObject& error) {
            if (auto delegate = application.delegate())
                delegate->applicationDidFailToRegisterForRemoteNotificationsWithError(application, error);
        });
    return window;
}

}  // namespace platform::services

#include <Mirevan/GeneralEntities/Windows/AppWindowsManager.h>

#include <Core/NotificationCenter.h>
#include <Runtime/ManualClock.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindowScene.h>

#include <gtest/gtest.h>

using namespace mirevan;
using platform::ui::UIView;

namespace {

// A view that counts the touches that reach it.
class TouchCounter : public UIView {
public:
    using UIView::UIView;
    void touchesBegan(const platform::ui::TouchSet&, const platform::ui::UIEvent&) override { ++touches; }
    int touches = 0;
};

class AppWindowsTests : public ::testing::Test {
protected:
    AppWindowsTests() : connection(platform::ui::UIApplication::shared().connect(scene)) {}
    ~AppWindowsTests() override { platform::ui::UIApplication::shared().reset(); }

    void tap(platform::gfx::Point at) {
        for (auto kind : {platform::ui::PointerEvent::Kind::down, platform::ui::PointerEvent::Kind::up})
            platform::ui::UIWindow::sendPointer(scene->surface(), {kind, 0, at, 0});
    }

    platform::ManualClockScope clock;
    std::shared_ptr<platform::ui::UIWindowScene> scene = std::make_shared<platform::ui::UIWindowScene>();
    platform::ui::SceneConnection connection;
};

}  // namespace

TEST_F(AppWindowsTests, TheAlertWindowFloatsOverTheRootWhichStaysKey) {
    auto manager = AppWindowsManager::make();
    const auto root = manager->getWindow(AppWindowType::root);
    EXPECT_EQ(root.get(), manager->getWindow(AppWindowType::root).get());
    EXPECT_TRUE(root->isKeyWindow());
    EXPECT_FALSE(root->isHidden());
    EXPECT_EQ(manager->activeWindowType(), AppWindowType::root);

    const auto alert = manager->getWindow(AppWindowType::alert);
    EXPECT_TRUE(alert->isHidden());
    manager->setActiveWindow(AppWindowType::alert);
    EXPECT_FALSE(alert->isHidden());
    EXPECT_TRUE(root->isKeyWindow());
    EXPECT_EQ(manager->activeWindowType(), AppWindowType::root);
    manager->setActiveWindow(AppWindowType::root);  // root is still the active type: nothing changes
    EXPECT_FALSE(alert->isHidden());

    manager->setActiveWindow(AppWindowType::statusBar);
    EXPECT_TRUE(alert->isHidden());
    EXPECT_FALSE(manager->getWindow(AppWindowType::statusBar)->isUserInteractionEnabled);

    platform::ui::UIWindow foreign(scene->surface());
    foreign.makeKeyWindow();
    EXPECT_EQ(manager->activeWindowType(), std::nullopt);
    EXPECT_EQ(appWindowTypeFromRawValue(3), std::nullopt);
}

TEST_F(AppWindowsTests, TouchesOnEmptyPartsOfTheAlertWindowReachTheRootWindow) {
    auto manager = AppWindowsManager::make();
    auto behind = std::make_shared<TouchCounter>(platform::gfx::Rect{0, 0, 390, 844});
    manager->getWindow(AppWindowType::root)->addSubview(behind);
    auto alert = std::static_pointer_cast<TouchTransparentWindow>(manager->getWindow(AppWindowType::alert));
    auto toast = std::make_shared<TouchCounter>(platform::gfx::Rect{0, 0, 390, 100});
    alert->addSubview(toast);
    manager->setActiveWindow(AppWindowType::alert);

    tap({195, 50});
    tap({195, 400});
    EXPECT_EQ(toast->touches, 1);
    EXPECT_EQ(behind->touches, 1);

    alert->shouldPassGestures = false;
    tap({195, 400});
    EXPECT_EQ(behind->touches, 1);
}

TEST_F(AppWindowsTests, AShakeOnTheRootWindowPostsOneNotification) {
    auto manager = AppWindowsManager::make();
    int shakes = 0;
    auto observation = platform::NotificationCenter::defaultCenter().addObserver(
        AppRootWindow::deviceDidShakeNotification, nullptr, [&](const platform::Notification&) { ++shakes; });
    auto& root = *manager->getWindow(AppWindowType::root);
    root.motionEnded(platform::ui::UIEventSubtype::none, nullptr);
    EXPECT_EQ(shakes, 0);
    platform::ui::UIWindow::sendMotion(platform::ui::UIEventSubtype::motionShake);
    EXPECT_EQ(shakes, 1);
}

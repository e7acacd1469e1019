#include <Mirevan/GeneralEntities/DevMenu/DevMenuController.h>
#include <Mirevan/GeneralEntities/Windows/AppWindowsManager.h>

#include <Core/NotificationCenter.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/Controllers/UIViewController.h>
#include <UI/UI.h>
#include <UI/ViewHost.h>
#include <UI/Window.h>

#include <gtest/gtest.h>

using namespace mirevan;
using platform::ui::UIViewController;

namespace {

class DevMenuTests : public ::testing::Test {
protected:
    void shake() {
        platform::NotificationCenter::defaultCenter().post(AppRootWindow::deviceDidShakeNotification);
        platform::RunLoop::main()->runUntilIdle();
    }
    // A screen with a developer menu whose title names it.
    platform::ui::AnyView screen(const std::string& name) {
        return platform::ui::Text(name) | devMenu(
                                              [name] {
                                                  auto menu = std::make_shared<UIViewController>();
                                                  menu->title = name + " menu";
                                                  return menu;
                                              },
                                              controller);
    }

    bool available = true;
    std::vector<std::string> shown;
    std::shared_ptr<DevMenuController> controller = DevMenuController::make(
        [this](std::shared_ptr<UIViewController> menu) { shown.push_back(menu->title); },
        [this] { return available; });
    platform::ui::Window window;
};

}  // namespace

TEST_F(DevMenuTests, AShakeShowsTheMenuOfTheLatestScreenStillShownOnlyWhereThereIsOne) {
    auto app = std::make_unique<platform::ui::ViewHost>(window, screen("app"));
    app->update();
    app->update();  // evaluated again: still one registration
    shake();
    EXPECT_EQ(shown, std::vector<std::string>{"app menu"});

    platform::ui::Window sessionWindow;
    auto session = std::make_unique<platform::ui::ViewHost>(sessionWindow, screen("session"));
    session->update();
    shake();
    EXPECT_EQ(shown.back(), "session menu");

    session.reset();
    shake();
    EXPECT_EQ(shown.back(), "app menu") << "the session's screen is gone";

    available = false;  // a store build
    shake();
    EXPECT_EQ(shown.size(), 3u);
}

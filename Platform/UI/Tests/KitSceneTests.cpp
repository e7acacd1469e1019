#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindow.h>
#include <UI/Kit/UIWindowScene.h>

#include <Runtime/Error.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

// A scene of another kind than a window scene.
class OtherScene : public UIScene {};

UIWindowScene* firstWindowScene() {
    for (const auto& scene : UIApplication::shared().connectedScenes())
        if (auto* windowScene = dynamic_cast<UIWindowScene*>(scene.get())) return windowScene;
    return nullptr;
}

}  // namespace

TEST(KitSceneTests, ConnectedScenesKeepTheirOrderAndLeaveWhenTheirConnectionEnds) {
    ManualClockScope clock;
    auto other = std::make_shared<OtherScene>();
    auto phone = std::make_shared<UIWindowScene>(Window::Configuration{{390, 844}, 3, {}});
    auto tablet = std::make_shared<UIWindowScene>(Window::Configuration{{820, 1180}, 2, {}});
    {
        auto first = UIApplication::shared().connect(other);
        auto second = UIApplication::shared().connect(phone);
        auto third = UIApplication::shared().connect(tablet);
        const auto& scenes = UIApplication::shared().connectedScenes();
        ASSERT_EQ(scenes.size(), 3u);
        EXPECT_EQ(scenes[0], other);
        EXPECT_EQ(scenes[2], tablet);
        // The first window scene is the phone's, past the scene of another kind.
        ASSERT_EQ(firstWindowScene(), phone.get());
        EXPECT_EQ(firstWindowScene()->screen().bounds(), (gfx::Rect{0, 0, 390, 844}));
        EXPECT_EQ(firstWindowScene()->screen().scale(), 3);

        EXPECT_THROW((void)UIApplication::shared().connect(phone), Error);
        second.disconnect();
        EXPECT_EQ(firstWindowScene(), tablet.get());
        // A moved connection still ends once.
        SceneConnection kept = std::move(third);
        EXPECT_FALSE(third.isConnected());
    }
    EXPECT_TRUE(UIApplication::shared().connectedScenes().empty());
    EXPECT_EQ(firstWindowScene(), nullptr);
}

TEST(KitSceneTests, WindowsBelongToTheSceneOfTheirSurface) {
    ManualClockScope clock;
    auto scene = std::make_shared<UIWindowScene>(Window::Configuration{{390, 844}, 3, {}});
    Window bare;
    auto main = std::make_shared<UIWindow>(scene->surface());
    auto overlay = std::make_shared<UIWindow>(scene->surface());
    auto elsewhere = std::make_shared<UIWindow>(bare);

    EXPECT_EQ(scene->windows(), (std::vector<UIWindow*>{main.get(), overlay.get()}));
    EXPECT_EQ(main->windowScene(), scene.get());
    EXPECT_EQ(elsewhere->windowScene(), nullptr);
    EXPECT_EQ(main->bounds().size, scene->screen().bounds().size);

    // The screen follows its surface.
    scene->surface().setSize({844, 390});
    EXPECT_EQ(scene->screen().bounds().size, (gfx::Size{844, 390}));
    overlay.reset();
    EXPECT_EQ(scene->windows(), (std::vector<UIWindow*>{main.get()}));
}

TEST(KitSceneTests, AWindowMayOutliveItsSceneAndThenBelongsToNoSurface) {
    ManualClockScope clock;
    auto scene = std::make_shared<UIWindowScene>(Window::Configuration{{390, 844}, 3, {}});
    auto window = std::make_shared<UIWindow>(scene->surface());
    window->makeKeyAndVisible();
    ASSERT_TRUE(window->isOnSurface());

    // The app tears down its scene first; the window is still held elsewhere.
    scene.reset();
    EXPECT_FALSE(window->isOnSurface());
    EXPECT_EQ(window->windowScene(), nullptr);
    UIWindowScene next(Window::Configuration{{390, 844}, 3, {}});
    EXPECT_TRUE(next.windows().empty());
    EXPECT_TRUE(UIWindow::windowsFrontToBack(next.surface()).empty());

    // Going now reaches back into nothing that has gone.
    window.reset();
    EXPECT_EQ(UIWindow::keyWindow(), nullptr);
}

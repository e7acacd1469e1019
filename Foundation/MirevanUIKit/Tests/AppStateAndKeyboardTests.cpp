#include <MirevanUIKit/AppStateController.h>
#include <MirevanUIKit/KeyboardPublishers.h>
#include <MirevanUIKit/LayoutType.h>

#include <Reactive/Sink.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <Security/LocalAuthenticationDevice.h>
#include <UI/Keyboard.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Window.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

namespace ui = platform::ui;

TEST(AppStateControllerTests, FollowsTheLifecycleOnTheMainQueue) {
    platform::ManualClockScope clock;
    platform::NotificationCenter center;
    auto controller = AppStateController::make(center);
    std::vector<AppState> seen;
    auto subscription =
        controller->appStatePublisher() | platform::sink([&](AppState s) { seen.push_back(s); });
    center.post(ui::UIApplicationWillResignActiveNotification);
    center.post(ui::UIApplicationDidEnterBackgroundNotification);
    center.post(ui::UIApplicationDidEnterBackgroundNotification);
    EXPECT_EQ(seen.size(), 1u) << "nothing before the main queue runs";
    platform::RunLoop::main()->runUntilIdle();
    ASSERT_EQ(seen.size(), 3u) << "the repeated background is dropped";
    EXPECT_EQ(seen[1], AppState::inactive);
    EXPECT_EQ(seen[2], AppState::background);
    EXPECT_EQ(controller->appState(), AppState::background);
    center.post(ui::UIApplicationDidBecomeActiveNotification);
    platform::RunLoop::main()->runUntilIdle();
    EXPECT_EQ(controller->appState(), AppState::active);
}

TEST(KeyboardPublisherTests, NotificationsBecomeFramesAndHeights) {
    platform::ManualClockScope clock;
    std::vector<double> heights;
    std::vector<KeyboardPublishers::AnimationInfo> shown;
    auto h = KeyboardPublishers::height() | platform::sink([&](double v) { heights.push_back(v); });
    auto s = KeyboardPublishers::willShow() |
             platform::sink([&](const KeyboardPublishers::AnimationInfo& i) { shown.push_back(i); });
    ui::Window window;
    ui::Keyboard keyboard(window);
    keyboard.show();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].endFrame.height(), ui::Keyboard::kDefaultHeight);
    EXPECT_EQ(shown[0].duration, ui::Keyboard::kAnimationDuration);
    EXPECT_TRUE(shown[0].isLocal);
    keyboard.hide();
    EXPECT_EQ(heights, (std::vector<double>{ui::Keyboard::kDefaultHeight, 0}));

    platform::Notification odd{
        "UIKeyboardWillShowNotification", nullptr, {{"UIKeyboardFrameEndUserInfoKey", 12}}};
    KeyboardPublishers::AnimationInfo info(odd);
    EXPECT_EQ(info.endFrame, platform::gfx::Rect{});
    EXPECT_EQ(KeyboardPublishers::keyboardHeight(odd), 0);
}

TEST(LayoutTypeTests, ClassesByScreenSize) {
    struct Case {
        platform::gfx::Size size;
        LayoutType type;
    };
    for (auto c : {Case{{375, 812}, LayoutType::regular}, Case{{375, 811}, LayoutType::compact},
                   Case{{320, 568}, LayoutType::small}, Case{{414, 736}, LayoutType::compact},
                   Case{{812, 375}, LayoutType::compact}})
        EXPECT_EQ(layoutType(c.size), c.type) << c.size.width << " x " << c.size.height;
    EXPECT_EQ(previewDeviceType("iPhoneX"), PreviewDeviceType::iPhoneX);
    EXPECT_EQ(previewDeviceType("iPhone X"), std::nullopt);
}

TEST(DeviceQueriesTest, AnIPhoneOfGenerationTenOrLaterIsRecognisedByItsModelIdentifier) {
    struct Case {
        const char* model;
        bool modern;
    };
    for (auto c :
         {Case{"iPhone10,3", true}, Case{"iPhone15,2", true}, Case{"iPhone10", true},
          Case{"iPhone9,1", false}, Case{"iPad13,4", false}, Case{"iPhone", false},
          Case{"iPhone 10,3", false}, Case{"iPhone10,3x", false}, Case{"x86_64", false}, Case{"", false}})
        EXPECT_EQ(AppStateController::isIPhoneGeneration10OrLater(c.model), c.modern) << c.model;
    EXPECT_FALSE(AppStateController::isIPhoneGeneration10OrLater()) << "this machine is no phone";
}

TEST(DeviceQueriesTest, TheBiometryIsOnlyWhatTheDeviceCanUseNow) {
    using platform::security::BiometryType;
    using platform::security::LocalAuthenticationDevice;
    auto saved = LocalAuthenticationDevice::current();
    struct Case {
        BiometryType biometry;
        bool enrolled;
        BiometryType expected;
    };
    for (auto c : {Case{BiometryType::faceID, true, BiometryType::faceID},
                   Case{BiometryType::touchID, true, BiometryType::touchID},
                   Case{BiometryType::faceID, false, BiometryType::none},
                   Case{BiometryType::none, true, BiometryType::none}}) {
        LocalAuthenticationDevice device;
        device.biometry = c.biometry;
        device.biometryEnrolled = c.enrolled;
        LocalAuthenticationDevice::setCurrent(device);
        EXPECT_EQ(AppStateController::currentBiometryType(), c.expected);
    }
    LocalAuthenticationDevice::setCurrent(saved);
}

}  // namespace
}  // namespace mirevan

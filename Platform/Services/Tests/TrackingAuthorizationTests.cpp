#include <Services/TrackingAuthorization.h>
#include <Services/TrackingAuthorizationPrompt.h>

#include <CoreTesting/TemporaryHome.h>
#include <Graphics/Image.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIWindow.h>
#include <UI/UI.h>

#include "MainLoopWait.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace platform::services {
namespace {

using Status = TrackingAuthorization::Status;

// Asks and waits for the answer on the main loop.
std::optional<Status> askForTracking(TrackingAuthorization& authorization) {
    auto answer = std::make_shared<std::optional<Status>>();
    authorization.requestAuthorization(
        [answer](Status status) { DispatchQueue::main()->async([answer, status] { *answer = status; }); });
    waitFor([&] { return answer->has_value(); });
    return *answer;
}

TEST(TrackingAuthorizationTest, TheSharedAnswerIsKeptInTheSandboxAndUndeterminedUntilAsked) {
    TemporaryHome home;
    auto& shared = TrackingAuthorization::shared();
    shared.reset();
    EXPECT_EQ(shared.status(), Status::notDetermined);
    EXPECT_FALSE(std::filesystem::exists(TrackingAuthorization::sandboxFile()));

    shared.setAnswer(Status::authorized);
    EXPECT_EQ(askForTracking(shared), Status::authorized);
    shared.setAnswer(Status::denied);  // decided: a later preset changes nothing
    EXPECT_EQ(askForTracking(shared), Status::authorized);
    EXPECT_EQ(shared.requestCount(), 2);

    // Another launch reads the same sandbox.
    TrackingAuthorization relaunched(TrackingAuthorization::sandboxFile());
    EXPECT_EQ(relaunched.status(), Status::authorized);

    shared.reset();
    shared.clearAnswer();
    EXPECT_EQ(relaunched.status(), Status::notDetermined);
}

TEST(TrackingAuthorizationTest, AStoredTextItDoesNotKnowIsARefusal) {
    TemporaryHome home;
    const auto file = home.path() / "tracking";
    TrackingAuthorization authorization(file);
    std::filesystem::create_directories(file.parent_path());
    {
        std::FILE* out = std::fopen(file.c_str(), "w");
        std::fputs("AUTHORIZED ", out);
        std::fclose(out);
    }
    EXPECT_EQ(authorization.status(), Status::denied);
}

// The app's window with the question drawn over it; the person answers by tapping.
struct TrackingQuestionScreen {
    TemporaryHome home;
    ManualClockScope clock;
    ui::Window surface;
    std::shared_ptr<ui::UIWindow> window = [this] {
        auto made = std::make_shared<ui::UIWindow>(surface);
        made->setRootView(std::make_shared<ui::UIView>());
        return made;
    }();
    TrackingAuthorization authorization{home.path() / "tracking"};
    std::shared_ptr<TrackingAuthorizationPrompt> prompt =
        TrackingAuthorizationPrompt::install(authorization, window, "Mirevan");

    static ui::UIView* find(ui::UIView& in, const std::string& identifier) {
        if (in.accessibilityIdentifier() == identifier) return &in;
        for (const auto& sub : in.subviews())
            if (auto* found = find(*sub, identifier)) return found;
        return nullptr;
    }
    bool showsQuestion() {
        RunLoop::main()->runUntilIdle();
        return find(*window, TrackingAuthorizationPrompt::kAccessibilityIdentifier) != nullptr;
    }
    void tap(const char* button) {
        window->layoutAndDisplay();
        auto* view =
            find(*window, std::string(TrackingAuthorizationPrompt::kAccessibilityIdentifier) + "-" + button);
        ASSERT_NE(view, nullptr);
        const auto at = view->convert(view->bounds().center(), window.get());
        window->sendPointer({ui::PointerEvent::Kind::down, 0, at, clock->uptime()});
        window->sendPointer({ui::PointerEvent::Kind::up, 0, at, clock->uptime()});
        RunLoop::main()->runUntilIdle();
    }
};

TEST(TrackingAuthorizationPromptTest, TheQuestionShowsOverTheWindowUntilAnswered) {
    for (const auto& [button, expected] :
         {std::pair{TrackingAuthorizationPrompt::kAllowTitle, Status::authorized},
          std::pair{TrackingAuthorizationPrompt::kDontAllowTitle, Status::denied}}) {
        TrackingQuestionScreen screen;
        screen.window->layoutAndDisplay();
        const gfx::Color before = screen.surface.render().pixel(8, 8);
        auto answers = std::make_shared<std::vector<Status>>();
        for (int i = 0; i < 2; ++i) {
            screen.authorization.requestAuthorization([answers](Status status) {
                DispatchQueue::main()->async([answers, status] { answers->push_back(status); });
            });
        }
        ASSERT_TRUE(screen.showsQuestion());
        EXPECT_EQ(screen.authorization.status(), Status::notDetermined);
        // Drawn over the window: the screen dimmed at its corner, the light panel in its middle.
        screen.window->layoutAndDisplay();
        const gfx::Image image = screen.surface.render();
        const auto at = [&](double x, double y) {
            return image.pixel(int(x * image.scale()), int(y * image.scale()));
        };
        const auto size = screen.window->bounds().size;
        const gfx::Color corner = at(4, 4), panel = at(size.width / 2 + 125, size.height / 2 - 72);
        EXPECT_LT(corner.r + corner.g + corner.b, (before.r + before.g + before.b) * 0.8 + 0.01);
        EXPECT_NEAR(panel.r, 0.95, 0.03);
        EXPECT_NEAR(panel.b, 0.95, 0.03);
        screen.tap(button);
        waitFor([&] { return answers->size() == 2; });
        EXPECT_EQ(*answers, (std::vector{expected, expected})) << button;
        EXPECT_FALSE(screen.showsQuestion());
        EXPECT_EQ(screen.authorization.status(), expected);
    }
}

TEST(TrackingAuthorizationPromptTest, APresetAnswerAsksNobody) {
    TrackingQuestionScreen screen;
    screen.authorization.setAnswer(Status::denied);
    EXPECT_EQ(askForTracking(screen.authorization), Status::denied);
    EXPECT_FALSE(screen.showsQuestion());
}

}  // namespace
}  // namespace platform::services

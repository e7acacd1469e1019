#pragma once

#include <UI/Kit/UIApplicationMain.h>

#include <Core/NotificationCenter.h>
#include <CoreTesting/TemporaryHome.h>
#include <Runtime/ManualClock.h>

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace platform::ui::testing {

// Writes down what the application tells its delegate, in order.
class RecordingDelegate : public UIApplicationDelegate {
public:
    std::vector<std::string>& log;
    std::vector<std::string> openedURLs;
    std::optional<URL> launchURL;
    explicit RecordingDelegate(std::vector<std::string>& log) : log(log) {}

    bool applicationDidFinishLaunchingWithOptions(UIApplication&,
                                                  const UIApplicationLaunchOptions& options) override {
        log.push_back("didFinishLaunching");
        launchURL = options.url;
        return true;
    }
    void applicationWillResignActive(UIApplication&) override { log.push_back("willResignActive"); }
    void applicationDidBecomeActive(UIApplication&) override { log.push_back("didBecomeActive"); }
    void applicationDidEnterBackground(UIApplication&) override { log.push_back("didEnterBackground"); }
    void applicationWillEnterForeground(UIApplication&) override { log.push_back("willEnterForeground"); }
    void applicationWillTerminate(UIApplication&) override { log.push_back("willTerminate"); }
    bool applicationOpenURL(UIApplication&, const URL& url, const UIApplicationOpenURLOptions&) override {
        openedURLs.push_back(url.absoluteString());
        return true;
    }
};

// The program's loop on the offscreen driver and the manual clock, in a home folder of its own.
class ApplicationFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    ApplicationFixture() {
        // The notifications as the application posts them, each after the delegate's call.
        for (const char* name :
             {UIApplicationDidFinishLaunchingNotification, UIApplicationWillResignActiveNotification,
              UIApplicationDidBecomeActiveNotification, UIApplicationDidEnterBackgroundNotification,
              UIApplicationWillEnterForegroundNotification, UIApplicationWillTerminateNotification})
            observations.push_back(NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const Notification& n) { log.push_back(n.name); }));
    }
    ~ApplicationFixture() override {
        loop.reset();
        UIApplication::shared().reset();
        std::error_code ignored;
        std::filesystem::remove_all(screens, ignored);
    }

    ApplicationLoop::Configuration configuration(std::vector<std::string> arguments = {"mirevan"}) {
        ApplicationLoop::Configuration c;
        c.arguments = std::move(arguments);
        c.home = home.path();
        c.screensFolder = screens;
        c.scale = 1;
        c.handlesSignals = false;
        return c;
    }
    ApplicationLoop& launch(std::vector<std::string> arguments = {"mirevan"}) {
        delegate = std::make_shared<RecordingDelegate>(log);
        loop = std::make_unique<ApplicationLoop>(delegate, configuration(std::move(arguments)));
        EXPECT_TRUE(loop->launch());
        return *loop;
    }
    // One frame of the loop: it takes what SDL has queued.
    void frame() { clock->advance(1.0 / 60); }

    void windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = loop->windowID();
        e.window.event = Uint8(id);
        SDL_PushEvent(&e);
    }
    static void mouse(Uint32 type, gfx::Point p) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(p.x);
        e.button.y = int(p.y);
        SDL_PushEvent(&e);
    }
    static void key(SDL_Keycode k, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    ManualClockScope clock;
    TemporaryHome home;
    std::filesystem::path screens =
        std::filesystem::temp_directory_path() / ("mirevan-screens-test-" + std::to_string(::getpid()));
    std::vector<std::string> log;
    std::vector<NotificationObservation> observations;
    std::shared_ptr<RecordingDelegate> delegate;
    std::unique_ptr<ApplicationLoop> loop;
};

}  // namespace platform::ui::testing

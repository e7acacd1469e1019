#include "ApplicationFixture.h"

#include <UI/Kit/Hosting.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIWindow.h>
#include <UI/Kit/URLHandOver.h>
#include <UI/UI.h>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

using namespace platform;
using namespace platform::ui;
using namespace platform::ui::testing;

namespace {

class ApplicationLoopTest : public ApplicationFixture {};

std::vector<std::string> launched() {
    return {"didFinishLaunching", UIApplicationDidFinishLaunchingNotification, "didBecomeActive",
            UIApplicationDidBecomeActiveNotification};
}

TEST_F(ApplicationLoopTest, WindowEventsBecomeLifecycleCallsAndNotificationsInOrder) {
    const std::string resign = UIApplicationWillResignActiveNotification;
    const std::string active = UIApplicationDidBecomeActiveNotification;
    const std::string background = UIApplicationDidEnterBackgroundNotification;
    const std::string foreground = UIApplicationWillEnterForegroundNotification;
    struct Case {
        const char* what;
        std::vector<SDL_WindowEventID> events;
        std::vector<std::string> heard;  // after the launch
        UIApplicationState state;
    };
    const Case cases[] = {
        {"focus lost",
         {SDL_WINDOWEVENT_FOCUS_LOST},
         {"willResignActive", resign},
         UIApplicationState::inactive},
        {"focus lost and back",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         {"willResignActive", resign, "didBecomeActive", active},
         UIApplicationState::active},
        {"minimised",
         {SDL_WINDOWEVENT_MINIMIZED},
         {"willResignActive", resign, "didEnterBackground", background},
         UIApplicationState::background},
        {"minimised and restored",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED},
         {"willResignActive", resign, "didEnterBackground", background, "willEnterForeground", foreground,
          "didBecomeActive", active},
         UIApplicationState::active},
        {"restored without focus",
         {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
         {"willResignActive", resign, "didEnterBackground", background, "willEnterForeground", foreground},
         UIApplicationState::inactive},
        {"focus back from the background",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_GAINED},
         {"willResignActive", resign, "didEnterBackground", background, "willEnterForeground", foreground,
          "didBecomeActive", active},
         UIApplicationState::active},
        {"shown while in front",
         {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED},
         {},
         UIApplicationState::active},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        launch();
        EXPECT_EQ(log, launched());
        log.clear();
        for (auto e : c.events) windowEvent(e);
        frame();
        EXPECT_EQ(log, c.heard);
        EXPECT_EQ(UIApplication::shared().applicationState(), c.state);
        loop.reset();
        UIApplication::shared().reset();
    }
}

TEST_F(ApplicationLoopTest, CloseTerminatesOnceAndEndsTheLoop) {
    auto& app = launch();
    log.clear();
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"willTerminate", UIApplicationWillTerminateNotification}));
    EXPECT_FALSE(app.isRunning());
    // Nothing comes after the end: the frames have stopped and the state stays.
    SDL_PushEvent(&quit);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    clock->advance(1);
    EXPECT_EQ(log.size(), 2u);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// The program as `main` runs it, in a process of its own (this test program started again to run
// only the test below) on the system clock: a signal ends it cleanly, the delegate hears the end
// once, and no static destructor runs under the threads that may still be at work.
TEST(ApplicationMainTest, SigintAndSigtermEndTheProgramWithStatusZero) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        TemporaryHome home;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        std::string fd = "MIREVAN_TEST_READY_FD=" + std::to_string(ready[1]);
        std::string screens = "MIREVAN_SCREENS=" + (home.path() / "screens").string();
        std::string homeVariable = "MIREVAN_HOME=" + home.path().string();
        char program[] = "/proc/self/exe";
        char filter[] = "--gtest_filter=ApplicationMainTest.DISABLED_RunsUntilTheLoopEnds";
        char disabled[] = "--gtest_also_run_disabled_tests";
        char* argv[] = {program, filter, disabled, nullptr};
        char driver[] = "SDL_VIDEODRIVER=offscreen";
        char* envp[] = {fd.data(), screens.data(), homeVariable.data(), driver, nullptr};
        pid_t child = -1;
        ASSERT_EQ(::posix_spawn(&child, program, nullptr, nullptr, argv, envp), 0);
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the program became active";
        EXPECT_EQ(byte, 'r');
        ::kill(child, signal);
        // What the program said after that, until it ended: 't' per termination the delegate heard,
        // 'd' when static destructors ran.
        std::string told;
        while (::read(ready[0], &byte, 1) == 1) told += byte;
        ::close(ready[0]);
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal, not by the loop";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(told, "t");
    }
}

// Run only by the test above, in its own process; it ends as `main` does, by returning the status.
TEST(ApplicationMainTest, DISABLED_RunsUntilTheLoopEnds) {
    const char* named = std::getenv("MIREVAN_TEST_READY_FD");
    ASSERT_NE(named, nullptr);
    const int fd = std::atoi(named);
    struct Delegate : UIApplicationDelegate {
        int fd;
        explicit Delegate(int fd) : fd(fd) {}
        void applicationDidBecomeActive(UIApplication&) override { (void)!::write(fd, "r", 1); }
        void applicationWillTerminate(UIApplication&) override { (void)!::write(fd, "t", 1); }
    };
    struct StaticWitness {
        int fd;
        ~StaticWitness() { (void)!::write(fd, "d", 1); }
    };
    static StaticWitness witness{fd};
    auto delegate = std::make_shared<Delegate>(fd);
    char name[] = "mirevan";
    char* argv[] = {name, nullptr};
    std::exit(UIApplicationMain(1, argv, [&] { return delegate; }));
}

TEST_F(ApplicationLoopTest, AUrlGivenToASecondStartReachesTheRunningProgramOnce) {
    launch({"mirevan", "mirevan://login?single_use_token=first"});
    EXPECT_EQ(delegate->launchURL->absoluteString(), "mirevan://login?single_use_token=first");
    EXPECT_TRUE(delegate->openedURLs.empty()) << "the launch URL comes with the launch only";

    // The door is the user's alone.
    struct stat info {};
    ASSERT_EQ(::stat(URLHandOver::socketPath(home.path()).c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600);

    // A second start on the same home hands its URL over and launches nothing.
    std::vector<std::string> secondLog;
    auto second = std::make_shared<RecordingDelegate>(secondLog);
    ApplicationLoop secondLoop(second,
                               configuration({"mirevan", "--verbose", "mirevan://login?single_use_token=2"}));
    EXPECT_FALSE(secondLoop.launch());
    EXPECT_TRUE(secondLog.empty());
    frame();
    frame();
    EXPECT_EQ(delegate->openedURLs, std::vector<std::string>{"mirevan://login?single_use_token=2"});

    // A program's entry may ask before it builds anything (the sandbox's home is this one).
    char name[] = "mirevan", url[] = "mirevan://open?chat=1";
    char* argv[] = {name, url, nullptr};
    EXPECT_TRUE(ApplicationLoop::handOverCommandLine(2, argv));
    frame();
    EXPECT_EQ(delegate->openedURLs.size(), 2u);
    EXPECT_EQ(delegate->openedURLs.back(), "mirevan://open?chat=1");

    // Another home has a program of its own (none here).
    TemporaryHome elsewhere;
    EXPECT_FALSE(ApplicationLoop::handOver({*URL::parse("mirevan://x")}, elsewhere.path()));
}

TEST_F(ApplicationLoopTest, ASocketLeftByAProgramThatIsGoneIsTakenOver) {
    // What a program that crashed leaves behind: a socket file nobody listens on.
    auto path = URLHandOver::socketPath(home.path());
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    launch();
    EXPECT_TRUE(ApplicationLoop::handOver({*URL::parse("mirevan://open")}, home.path()));
    frame();
    EXPECT_EQ(delegate->openedURLs, std::vector<std::string>{"mirevan://open"});
}

TEST_F(ApplicationLoopTest, TheBadgeShowsInTheTitle) {
    auto& app = launch();
    auto shown = [&] { return std::string(SDL_GetWindowTitle(SDL_GetWindowFromID(app.windowID()))); };
    EXPECT_EQ(shown(), "Mirevan");
    for (auto [badge, title] : {std::pair{1, "Mirevan (1)"}, {5, "Mirevan (5)"}, {0, "Mirevan"}}) {
        UIApplication::shared().setApplicationIconBadgeNumber(badge);
        EXPECT_EQ(shown(), title);
        EXPECT_EQ(app.title(), title);
    }
}

// A window that turns the shake into a count, as the app's root window turns it into a notification.
class ShakeWindow : public UIWindow {
public:
    using UIWindow::UIWindow;
    int shakes = 0;
    void motionEnded(UIEventSubtype motion, const UIEvent*) override {
        if (motion == UIEventSubtype::motionShake) ++shakes;
    }
};

TEST_F(ApplicationLoopTest, TheKeyChordShakesTheKeyWindow) {
    auto& app = launch();
    auto window = std::make_shared<ShakeWindow>(app.scene().surface());
    window->makeKeyAndVisible();
    // A first responder passes the motion up its chain to the window.
    auto field = std::make_shared<UITextField>(gfx::Rect{20, 100, 200, 40});
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());

    key(SDLK_s, KMOD_LCTRL | KMOD_LSHIFT);
    key(SDLK_s, KMOD_LCTRL);
    key(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT);
    frame();
    EXPECT_EQ(window->shakes, 1);
}

TEST_F(ApplicationLoopTest, TypedKeysReachTheFocusedInputOfEitherLayer) {
    auto& app = launch();
    auto window = std::make_shared<UIWindow>(app.scene().surface());
    window->makeKeyAndVisible();
    auto field = std::make_shared<UITextField>(gfx::Rect{20, 100, 300, 40});
    window->addSubview(field);
    std::string typed;
    auto hosted = std::make_shared<UIHostingView>(
        AnyView(TextField("Name",
                          Binding<std::string>([&] { return typed; }, [&](std::string v) { typed = v; })) |
                accessibilityIdentifier("name")),
        gfx::Rect{20, 300, 300, 60});
    window->addSubview(hosted);
    auto text = [](const char* s) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, s, sizeof e.text.text);
        SDL_PushEvent(&e);
    };

    ASSERT_TRUE(field->becomeFirstResponder());
    text("hi!");
    key(SDLK_BACKSPACE, 0);
    frame();
    EXPECT_EQ(field->text(), "hi");

    // A tap on the declarative field focuses it; the keys follow.
    field->resignFirstResponder();
    mouse(SDL_MOUSEBUTTONDOWN, {170, 330});
    mouse(SDL_MOUSEBUTTONUP, {170, 330});
    frame();
    text("Ann");
    frame();
    EXPECT_EQ(typed, "Ann");
    EXPECT_EQ(field->text(), "hi");
}

}  // namespace

#include <UI/Kit/UIApplicationMain.h>

#include <UI/Kit/Hosting.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIWindow.h>
#include <UI/Kit/URLHandOver.h>
#include <UI/MainTimer.h>
#include <UI/ScreenWindow.h>
#include <UI/TextInput.h>

#include <Core/FileManager.h>
#include <Runtime/Clock.h>
#include <Runtime/Diagnostics.h>
#include <Runtime/LaunchMarks.h>
#include <Runtime/RunLoop.h>

#include <SDL.h>

#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace platform::ui {

namespace {

constexpr double kFrameInterval = 1.0 / 60;
// A screen that has not changed for this long is settled: the offscreen driver writes it out.
constexpr double kSettleTime = 0.5;

volatile std::sig_atomic_t endRequested = 0;
extern "C" void requestEnd(int) {
    endRequested = 1;
}

// Installs the end-of-program signal handlers for its lifetime.
class SignalHandlers {
public:
    SignalHandlers() {
        endRequested = 0;
        struct sigaction action {};
        action.sa_handler = requestEnd;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~SignalHandlers() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    SignalHandlers(const SignalHandlers&) = delete;
    SignalHandlers& operator=(const SignalHandlers&) = delete;

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

std::filesystem::path defaultScreensFolder() {
    if (const char* named = std::getenv("MIREVAN_SCREENS"); named && *named) return named;
    std::error_code ignored;
    auto base = std::filesystem::temp_directory_path(ignored);
    if (base.empty()) base = "/tmp";
    return base / ("mirevan-screens-" + std::to_string(::getpid()));
}

// Where typed keys go: the key window's editing text view, else a focused text input of a
// declarative view hosted in it.
struct KeyTarget {
    UITextInputView* view = nullptr;
    TextInputSystem* declarative = nullptr;
};

TextInputSystem* focusedHostedInput(UIView& view) {
    if (auto* hosting = dynamic_cast<UIHostingView*>(&view);
        hosting && hosting->host().textInput().firstResponder())
        return &hosting->host().textInput();
    for (const auto& subview : view.subviews())
        if (auto* found = focusedHostedInput(*subview)) return found;
    return nullptr;
}

KeyTarget keyTarget() {
    UIWindow* window = UIWindow::keyWindow();
    if (!window) return {};
    if (auto* view = dynamic_cast<UITextInputView*>(window->firstResponder())) return {view, nullptr};
    return {nullptr, focusedHostedInput(*window)};
}

}  // namespace

struct ApplicationLoop::Impl {
    std::shared_ptr<UIApplicationDelegate> delegate;
    Configuration configuration;
    std::unique_ptr<SignalHandlers> signals;
    std::shared_ptr<UIWindowScene> scene;
    SceneConnection connection;
    std::unique_ptr<ScreenWindow> screen;
    std::unique_ptr<URLHandOver> urls;
    MainTimer timer;
    bool insideRun = false;
    bool launched = false;

    // Offscreen screens: the image's version when it last changed, and when.
    std::optional<std::filesystem::path> screensFolder;
    std::uint64_t shownVersion = 0;
    double shownSince = 0;
    std::uint64_t writtenVersion = 0;
    std::vector<std::uint32_t> writtenPixels;
    std::size_t screensWritten = 0;
};

ApplicationLoop::ApplicationLoop(std::shared_ptr<UIApplicationDelegate> delegate, Configuration configuration)
    : impl_(std::make_unique<Impl>()) {
    impl_->delegate = std::move(delegate);
    impl_->configuration = std::move(configuration);
}

ApplicationLoop::~ApplicationLoop() {
    impl_->timer.stop();
    auto& app = UIApplication::shared();
    if (impl_->launched) app.onBadgeChange = {};
}

std::vector<URL> ApplicationLoop::urlsInArguments(const std::vector<std::string>& arguments) {
    std::vector<URL> urls;
    for (std::size_t i = 1; i < arguments.size(); ++i)
        if (auto url = URL::parse(arguments[i]); url && !url->scheme().empty()) urls.push_back(*url);
    return urls;
}

bool ApplicationLoop::handOver(const std::vector<URL>& urls, const std::filesystem::path& home) {
    return URLHandOver::send(urls, home);
}

bool ApplicationLoop::handOverCommandLine(int argc, char** argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    return handOver(urlsInArguments(arguments), FileManager::defaultManager().homeDirectory());
}

UIWindowScene& ApplicationLoop::scene() {
    return *impl_->scene;
}

std::string ApplicationLoop::title() const {
    int badge = UIApplication::shared().applicationIconBadgeNumber();
    const auto& title = impl_->configuration.title;
    return badge > 0 ? title + " (" + std::to_string(badge) + ")" : title;
}

std::uint32_t ApplicationLoop::windowID() const {
    return impl_->screen ? impl_->screen->windowID() : 0;
}

std::optional<std::filesystem::path> ApplicationLoop::screensFolder() const {
    return impl_->screensFolder;
}

std::size_t ApplicationLoop::screensWritten() const {
    return impl_->screensWritten;
}

bool ApplicationLoop::launch() {
    auto& config = impl_->configuration;
    auto home = config.home.value_or(FileManager::defaultManager().homeDirectory());
    auto urls = urlsInArguments(config.arguments);
    // One program per home folder: a second start hands its URLs over and has nothing more to do.
    if (handOver(urls, home)) return false;

    if (config.handlesSignals) impl_->signals = std::make_unique<SignalHandlers>();
    // The loop watches SIGINT and SIGTERM itself, also when SDL has no window to report them through.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

    impl_->screen = std::make_unique<ScreenWindow>(config.size, config.title);
    Window::Configuration surface;
    surface.size = config.size;
    // Drawn at the display's density unless told otherwise.
    surface.scale = config.scale.value_or(impl_->screen->displayScale());
    impl_->scene = std::make_shared<UIWindowScene>(surface);
    SDL_StartTextInput();

    if (impl_->screen->isOffscreen()) {
        impl_->screensFolder = config.screensFolder.value_or(defaultScreensFolder());
        std::error_code failed;
        std::filesystem::create_directories(*impl_->screensFolder, failed);
        std::fprintf(stderr, "mirevan: screens are written to %s\n", impl_->screensFolder->c_str());
        std::fflush(stderr);
    }

    impl_->urls = std::make_unique<URLHandOver>(home);

    auto& app = UIApplication::shared();
    app.setDelegate(impl_->delegate);
    impl_->connection = app.connect(impl_->scene);
    app.onBadgeChange = [this](int) { impl_->screen->setTitle(title()); };
    impl_->screen->setTitle(title());
    impl_->launched = true;
    running_ = true;

    UIApplicationLaunchOptions options;
    if (!urls.empty()) options.url = urls.front();
    app.finishLaunching(options);
    for (std::size_t i = 1; i < urls.size(); ++i) app.openURL(urls[i]);
    app.becomeActive();
    if (running_) frame();
    return true;
}

int ApplicationLoop::run() {
    if (!launch()) return 0;
    impl_->insideRun = true;
    if (running_) RunLoop::main()->run();
    impl_->insideRun = false;
    return 0;
}

void ApplicationLoop::terminate() {
    if (!running_) return;
    running_ = false;
    impl_->timer.stop();
    UIApplication::shared().terminate();
    if (impl_->insideRun) RunLoop::main()->stop();
}

void ApplicationLoop::frame() {
    if (!running_) return;
    if (endRequested) {
        terminate();
        return;
    }
    SDL_Event e;
    while (running_ && SDL_PollEvent(&e)) handle(&e);
    if (!running_) return;

    auto& app = UIApplication::shared();
    for (auto& delivery : impl_->urls->receive()) {
        impl_->screen->raise();
        for (const auto& url : delivery.urls) app.openURL(url);
    }
    if (!running_) return;

    Window& surface = impl_->scene->surface();
    for (UIWindow* window : UIWindow::allWindows())
        if (window->isOn(surface)) window->layoutAndDisplay();
    impl_->screen->present(surface);
    markLaunch("first-frame");
    if (impl_->screensFolder) {
        gfx::Image image = surface.render();
        double now = Clock::shared()->uptime();
        if (image.version() != impl_->shownVersion) {
            impl_->shownVersion = image.version();
            impl_->shownSince = now;
        } else if (now - impl_->shownSince >= kSettleTime && impl_->writtenVersion != image.version()) {
            impl_->writtenVersion = image.version();
            std::vector<std::uint32_t> pixels(
                image.data(), image.data() + std::size_t(image.pixelWidth()) * image.pixelHeight());
            // A screen that settles back to the one written last is not new.
            if (pixels != impl_->writtenPixels) {
                impl_->writtenPixels = std::move(pixels);
                char name[32];
                std::snprintf(name, sizeof name, "screen-%04zu.png", ++impl_->screensWritten);
                if (!image.writePNG(*impl_->screensFolder / name))
                    reportDiagnostic(DiagnosticLevel::warning,
                                     std::string("Cannot write the screen ") + name);
            }
        }
    }
    impl_->timer.start(kFrameInterval, [this] { frame(); });
}

void ApplicationLoop::handle(const void* event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    auto& app = UIApplication::shared();
    Window& surface = impl_->scene->surface();
    double now = Clock::shared()->uptime();
    if (auto step = ScreenWindow::pointerEvent(e, surface.size(), now)) {
        UIWindow::sendPointer(surface, *step);
        return;
    }
    switch (e.type) {
        case SDL_QUIT:
            terminate();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != impl_->screen->windowID()) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    terminate();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    app.resignActive();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    app.becomeActive();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    app.enterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    app.enterForeground();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            constexpr double kPointsPerNotch = 10;
            Node* hit = surface.hitTest({double(x), double(y)});
            while (hit && !hit->onScrollWheel) hit = hit->parent();
            if (hit)
                hit->onScrollWheel({e.wheel.preciseX * kPointsPerNotch, -e.wheel.preciseY * kPointsPerNotch});
            break;
        }
        case SDL_TEXTINPUT: {
            auto target = keyTarget();
            if (target.view) target.view->insertText(e.text.text);
            if (target.declarative) target.declarative->typeText(e.text.text);
            break;
        }
        case SDL_KEYDOWN: {
            auto mods = e.key.keysym.mod;
            auto sym = e.key.keysym.sym;
            if (sym == SDLK_s && (mods & KMOD_CTRL) && (mods & KMOD_SHIFT)) {
                UIWindow::sendMotion(UIEventSubtype::motionShake);
                break;
            }
            auto target = keyTarget();
            if (sym == SDLK_BACKSPACE) {
                if (target.view) target.view->deleteBackward();
                if (target.declarative) target.declarative->deleteBackward();
            }
            if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
                if (target.view) target.view->returnKey();
                if (target.declarative) target.declarative->pressReturn();
            }
            break;
        }
        default:
            break;
    }
}

int UIApplicationMain(int argc, char** argv,
                      std::function<std::shared_ptr<UIApplicationDelegate>()> makeDelegate) {
    ApplicationLoop::Configuration configuration;
    configuration.arguments.assign(argv, argv + argc);
    int status = 0;
    {
        ApplicationLoop loop(makeDelegate(), std::move(configuration));
        status = loop.run();
    }
    // Like the platform's own entry, this never returns. The program's threads (the global pool,
    // the network, the database, the log writer) still run, and static destructors would tear down
    // what they use under them. What must last was written when the delegate heard the end;
    // at_quick_exit handlers still run.
    std::fflush(nullptr);
    std::quick_exit(status);
}

}  // namespace platform::ui

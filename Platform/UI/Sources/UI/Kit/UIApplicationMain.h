#pragma once

#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindowScene.h>

#include <Core/URL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

// The program's application loop: one window scene shown in an SDL window (or, with no display,
// SDL's offscreen driver, writing a PNG of each new settled screen into a folder it names on
// stderr), the application's lifecycle from the window's events, URLs from the command line, the
// badge in the window's title, and a clean end (exit status 0) on close, SIGINT or SIGTERM.
//
// Window events map to the application's state: focus lost -> inactive, minimised or hidden ->
// background, restored or shown -> inactive (will enter foreground), focus gained -> active; the
// close button, SIGINT and SIGTERM -> terminate. Ctrl+Shift+S is the shake.
//
// A URL on the command line of a second start on the same MIREVAN_HOME is handed to the running
// program (a socket in the home folder, for the user alone) and the second start ends with 0.
class ApplicationLoop {
public:
    struct Configuration {
        // The command line: URLs among the arguments (after the program's name) are opened.
        std::vector<std::string> arguments;
        std::string title = "Mirevan";
        // The scene's size in points and its pixels per point (default: the display's density).
        gfx::Size size{390, 844};
        std::optional<double> scale;
        // Where the offscreen driver's PNGs go (default: MIREVAN_SCREENS, else a new folder under the
        // system's temporary folder); named on stderr.
        std::optional<std::filesystem::path> screensFolder;
        // The home folder whose running program takes URLs (default: the sandbox's, MIREVAN_HOME).
        std::optional<std::filesystem::path> home;
        // SIGINT and SIGTERM end the loop (off in tests that raise no signal).
        bool handlesSignals = true;
    };

    ApplicationLoop(std::shared_ptr<UIApplicationDelegate> delegate, Configuration configuration);
    ~ApplicationLoop();
    ApplicationLoop(const ApplicationLoop&) = delete;
    ApplicationLoop& operator=(const ApplicationLoop&) = delete;

    // The URLs named among `arguments` (anything with a scheme that parses as a URL).
    static std::vector<URL> urlsInArguments(const std::vector<std::string>& arguments);
    // Hands `urls` to the program running on `home`; false when none runs there.
    static bool handOver(const std::vector<URL>& urls, const std::filesystem::path& home);
    // The same for a command line and the sandbox's home: a program's entry may ask first, before it
    // builds anything, and end with 0 when the running program took the URLs.
    static bool handOverCommandLine(int argc, char** argv);

    // Opens the window and the scene, launches the delegate (the first URL of the command line in
    // the launch options), makes the application active and starts the frames (60 Hz on the platform
    // clock, on the main run loop). False when another program on the same home took the URLs: this
    // one has nothing more to do.
    bool launch();
    // Launches and runs the main run loop until the application terminates; the exit status (0).
    int run();
    // Ends the application as the close button does: terminate, then the loop stops.
    void terminate();
    bool isRunning() const { return running_; }

    // The scene the program's windows are made on.
    UIWindowScene& scene();
    // The window's title: the configured title, with the badge when there is one ("Mirevan (1)").
    std::string title() const;
    // The SDL window's id, which its events carry.
    std::uint32_t windowID() const;
    // The folder the screens are written to (offscreen only).
    std::optional<std::filesystem::path> screensFolder() const;
    std::size_t screensWritten() const;

private:
    struct Impl;
    void frame();
    void handle(const void* sdlEvent);
    std::unique_ptr<Impl> impl_;
    bool running_ = false;
};

// The program's entry into the application loop: makes the delegate, runs the loop with the command
// line and ends the process with the loop's exit status (0 after a clean end, also when a running
// program took the URLs). It never returns: the process ends without running static destructors,
// which the program's threads may still be using (at_quick_exit handlers run).
int UIApplicationMain(int argc, char** argv,
                      std::function<std::shared_ptr<UIApplicationDelegate>()> makeDelegate);

template <class Delegate>
int UIApplicationMain(int argc, char** argv) {
    return UIApplicationMain(argc, argv, [] { return std::make_shared<Delegate>(); });
}

}  // namespace platform::ui

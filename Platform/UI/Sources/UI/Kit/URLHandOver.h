#pragma once

#include <Core/URL.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

// The running program's door for URLs from a second start on the same home folder: a local socket
// in the home folder that only the user may use (mode 0600). A second start sends its URLs, one a
// line, and closes; the running program takes them on its next frame.
class URLHandOver {
public:
    static std::filesystem::path socketPath(const std::filesystem::path& home);

    // Sends `urls` (none: just brings the running program to the front) to the program listening
    // on `home`; false when none listens there.
    static bool send(const std::vector<URL>& urls, const std::filesystem::path& home);

    // Listens on `home`'s socket, replacing one left behind by a program that is gone.
    explicit URLHandOver(const std::filesystem::path& home);
    ~URLHandOver();
    URLHandOver(const URLHandOver&) = delete;
    URLHandOver& operator=(const URLHandOver&) = delete;

    bool isListening() const { return listener_ >= 0; }

    struct Delivery {
        std::vector<URL> urls;
    };
    // What arrived since the last call, one delivery per second start that has finished sending;
    // does not wait. Lines that are not URLs are dropped.
    std::vector<Delivery> receive();

private:
    struct Connection {
        int fd;
        std::string buffer;
    };
    std::filesystem::path path_;
    int listener_ = -1;
    std::vector<Connection> connections_;
};

}  // namespace platform::ui

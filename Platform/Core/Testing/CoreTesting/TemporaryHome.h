#pragma once

#include <Core/UserDefaults.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Test support: points MIREVAN_HOME at a fresh folder for the life of the object, with no user-defaults
// suite left open from before, and removes the folder afterwards, together with whatever was put
// beside it (the keychain keeps its key file next to the home folder).
class TemporaryHome {
public:
    TemporaryHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mirevan-home-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        path_ = folder_ / "home";
        std::filesystem::create_directory(path_);
        if (const char* old = std::getenv("MIREVAN_HOME")) previous_ = old;
        ::setenv("MIREVAN_HOME", path_.c_str(), 1);
        UserDefaults::resetRegistry();
    }
    ~TemporaryHome() {
        UserDefaults::resetRegistry();
        if (previous_)
            ::setenv("MIREVAN_HOME", previous_->c_str(), 1);
        else
            ::unsetenv("MIREVAN_HOME");
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
    std::optional<std::string> previous_;
};

}  // namespace platform

#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// Points MIREVAN_HOME at a fresh folder for the life of the object and removes it afterwards.
class TemporaryHome {
public:
    TemporaryHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mirevan-core-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        if (const char* old = std::getenv("MIREVAN_HOME")) previous_ = old;
        ::setenv("MIREVAN_HOME", path_.c_str(), 1);
    }
    ~TemporaryHome() {
        if (previous_.empty())
            ::unsetenv("MIREVAN_HOME");
        else
            ::setenv("MIREVAN_HOME", previous_.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::string previous_;
};

#pragma once

#include "LocalBackend.h"

#include <Net/URLSession.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

// A URL session without a cache against a local backend, on the manual clock.
class URLSessionTests : public ::testing::Test {
protected:
    platform::net::URLSessionTaskResult run(const std::shared_ptr<platform::net::URLSessionTask>& task) {
        task->resume();
        EXPECT_TRUE(waitFor([&] { return result_.has_value(); }));
        return result_.value_or(platform::net::URLSessionTaskResult{});
    }
    platform::net::URLSession::CompletionHandler keep() {
        result_.reset();
        return [this](platform::net::URLSessionTaskResult result) { result_ = std::move(result); };
    }
    platform::net::URLRequest request(const std::string& path) const {
        return platform::net::URLRequest(*platform::URL::parse(backend_.server.apiURL() + path));
    }
    std::shared_ptr<platform::net::URLSession> makeSession(
        platform::net::URLSessionConfiguration configuration = {}) const {
        if (!configuration.urlCache) configuration.urlCache = std::shared_ptr<platform::net::URLCache>();
        return platform::net::URLSession::make(configuration, platform::DispatchQueue::main());
    }

    platform::ManualClockScope clock_;
    LocalBackend backend_;
    mirevan::backend::Server& server_ = backend_.server;
    std::shared_ptr<platform::net::URLSession> session_ = makeSession();
    std::optional<platform::net::URLSessionTaskResult> result_;
};

inline std::filesystem::path temporaryFile(const std::string& contents) {
    static std::mt19937 random(std::random_device{}());
    auto path = std::filesystem::temp_directory_path() / ("net-test-" + std::to_string(random()) + ".bin");
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

inline std::string randomBytes(std::size_t count) {
    std::mt19937 random(7);
    std::string bytes(count, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

#include "LocalBackend.h"

#include <Net/URLCache.h>
#include <Net/URLSession.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::net;
using mirevan::backend::Request;
using mirevan::backend::Response;

namespace {

class URLCacheTests : public ::testing::Test {
protected:
    URLSessionTaskResult get(const std::string& path) {
        return send(URLRequest(*URL::parse(backend_.server.apiURL() + path)));
    }
    URLSessionTaskResult send(const URLRequest& request) {
        std::optional<URLSessionTaskResult> result;
        session_->dataTask(request, [&](URLSessionTaskResult done) { result = std::move(done); })->resume();
        EXPECT_TRUE(waitFor([&] { return result.has_value(); }));
        return result.value_or(URLSessionTaskResult{});
    }
    std::size_t hits() const { return backend_.server.receivedRequests().size(); }

    ManualClockScope clock_;
    LocalBackend backend_;
    std::shared_ptr<URLCache> cache_ = std::make_shared<URLCache>(1024 * 1024, 0, std::filesystem::path());
    std::shared_ptr<URLSession> session_ = [this] {
        URLSessionConfiguration configuration;
        configuration.urlCache = cache_;
        return URLSession::make(configuration, DispatchQueue::main());
    }();
};

std::filesystem::path temporaryFolder() {
    static std::mt19937 random(std::random_device{}());
    return std::filesystem::temp_directory_path() / ("net-cache-" + std::to_string(random()));
}

}  // namespace

TEST_F(URLCacheTests, FreshAnswerComesFromTheCacheUntilItsMaxAgeRunsOut) {
    std::atomic<int> served{0};
    backend_.server.handlers().on("GET", "stories", [&](const Request&) {
        return Response::json(200, std::to_string(++served)).header("Cache-Control", "max-age=60");
    });

    EXPECT_EQ(get("stories").data.toString(), "1");
    const auto cached = get("stories");
    EXPECT_EQ(cached.data.toString(), "1");
    EXPECT_EQ(cached.response->statusCode, 200);
    EXPECT_EQ(hits(), 1u);

    clock_->advance(60);
    EXPECT_EQ(get("stories").data.toString(), "2");
    EXPECT_EQ(hits(), 2u);
}

TEST_F(URLCacheTests, TaggedAnswerIsRevalidatedAndNotModifiedServesTheStoredBody) {
    backend_.server.handlers().on("GET", "music", [](const Request& request) {
        if (request.header("If-None-Match") == "\"v1\"") return Response::empty(304).header("ETag", "\"v1\"");
        return Response::json(200, "[1,2,3]").header("ETag", "\"v1\"").header("Cache-Control", "no-cache");
    });

    get("music");
    const auto second = get("music");

    EXPECT_EQ(hits(), 2u);
    EXPECT_EQ(backend_.server.receivedRequests().at(1).header("If-None-Match"), "\"v1\"");
    EXPECT_EQ(second.response->statusCode, 200);
    EXPECT_EQ(second.data.toString(), "[1,2,3]");
}

TEST_F(URLCacheTests, UncacheableAnswersAreNotKept) {
    backend_.server.handlers().on("GET", "private", [](const Request&) {
        return Response::json(200, "{}").header("Cache-Control", "no-store, max-age=60");
    });
    backend_.server.handlers().on("GET", "plain", [](const Request&) { return Response::json(200, "{}"); });
    get("private");
    get("private");
    get("plain");
    get("plain");
    EXPECT_EQ(hits(), 4u);
    EXPECT_EQ(cache_->currentMemoryUsage(), 0u);
}

TEST(URLCacheDiskTests, EntriesOutliveTheCacheObjectAndStayWithinCapacity) {
    const auto folder = temporaryFolder();
    const auto request = [](int i) {
        return URLRequest(*URL::parse("https://127.0.0.1/item/" + std::to_string(i)));
    };
    const auto entry = [&](int i) {
        HTTPURLResponse response{request(i).url, 200, {{"Cache-Control", "max-age=600"}}, "HTTP/1.1"};
        return CachedURLResponse{response, Data(std::string(1000, static_cast<char>('a' + i))), 100.0};
    };
    {
        URLCache cache(0, 40 * 1024, folder);
        for (int i = 0; i < 60; ++i) cache.storeCachedResponse(entry(i), request(i));
        EXPECT_LE(cache.currentDiskUsage(), 40u * 1024);
        EXPECT_FALSE(cache.cachedResponse(request(0)));
    }
    URLCache reopened(0, 40 * 1024, folder);
    const auto last = reopened.cachedResponse(request(59));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->data, entry(59).data);
    EXPECT_EQ(last->response.value("cache-control"), "max-age=600");
    EXPECT_DOUBLE_EQ(last->storedAt, 100.0);
    EXPECT_GT(reopened.currentDiskUsage(), 0u);
    std::filesystem::remove_all(folder);
}

TEST_F(URLCacheTests, StoredAnswerServesOnlyRequestsThatMatchItsVaryFields) {
    backend_.server.handlers().on("GET", "greeting", [](const Request& request) {
        return Response::text(200, request.header("Accept-Language").value_or("none"))
            .header("Cache-Control", "max-age=60")
            .header("Vary", "Accept-Language");
    });
    const auto greeting = [&](std::optional<std::string> language) {
        URLRequest request(*URL::parse(backend_.server.apiURL() + "greeting"));
        request.setValue(std::move(language), "Accept-Language");
        return request;
    };

    EXPECT_EQ(send(greeting("en")).data.toString(), "en");
    EXPECT_EQ(send(greeting("en")).data.toString(), "en");
    EXPECT_EQ(hits(), 1u);
    EXPECT_EQ(send(greeting("de")).data.toString(), "de");
    EXPECT_EQ(send(greeting(std::nullopt)).data.toString(), "none");
    EXPECT_EQ(hits(), 3u);
}

// One cache serves whoever is signed in: user B must never be answered with user A's data.
TEST_F(URLCacheTests, AnswersForOneUserAreKeptOnlyWhenTheServerCallsThemPublic) {
    struct Case {
        std::string cacheControl;
        std::optional<std::string> credentialField;
        bool kept;
    };
    const std::vector<Case> cases{
        {"max-age=60", "X-Auth-Token", false},        {"max-age=60", "Authorization", false},
        {"public, max-age=60", "X-Auth-Token", true}, {"private, max-age=60", std::nullopt, false},
        {"max-age=60", std::nullopt, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& testCase = cases[i];
        const std::string path = "profile/" + std::to_string(i);
        backend_.server.handlers().on("GET", path, [&](const Request& request) {
            return Response::json(200, request.header("X-Auth-Token").value_or("anonymous"))
                .header("Cache-Control", testCase.cacheControl);
        });
        const auto asUser = [&](const std::string& user) {
            URLRequest request(*URL::parse(backend_.server.apiURL() + path));
            if (testCase.credentialField) request.setValue(user, *testCase.credentialField);
            return request;
        };
        const std::size_t before = hits();

        send(asUser("token-a"));
        send(asUser("token-b"));

        EXPECT_EQ(hits() - before, testCase.kept ? 1u : 2u) << testCase.cacheControl;
    }
}

TEST(URLCacheDiskTests, RemovingEverythingEmptiesMemoryAndDisk) {
    const auto folder = temporaryFolder();
    const URLRequest request(*URL::parse("https://127.0.0.1/profile"));
    const HTTPURLResponse response{request.url, 200, {{"Cache-Control", "max-age=600"}}, "HTTP/1.1"};
    {
        URLCache cache(64 * 1024, 64 * 1024, folder);
        cache.storeCachedResponse(CachedURLResponse{response, Data(std::string("secret")), 1.0}, request);
        ASSERT_TRUE(cache.cachedResponse(request));

        cache.removeAllCachedResponses();

        EXPECT_FALSE(cache.cachedResponse(request));
        EXPECT_EQ(cache.currentMemoryUsage(), 0u);
        EXPECT_EQ(cache.currentDiskUsage(), 0u);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_FALSE(URLCache(64 * 1024, 64 * 1024, folder).cachedResponse(request));
    std::filesystem::remove_all(folder);
}

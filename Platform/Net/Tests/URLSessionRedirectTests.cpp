#include "URLSessionFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::net;
using mirevan::backend::Request;
using mirevan::backend::Response;

namespace {

// The same backend under another host name is another origin (its certificate names both).
std::string otherOrigin(const mirevan::backend::Server& server) {
    return "https://localhost:" + std::to_string(server.port());
}

const std::vector<std::string> kIdentityFields{"X-Auth-Token", "X-User-Id", "X-Device-Id", "X-Timestamp-Hash",
                                               "Authorization"};

}  // namespace

TEST_F(URLSessionTests, RedirectsGoOnlyToHttpsAndLeaveIdentityFieldsWithinTheOrigin) {
    struct Case {
        std::string name;
        std::string location;
        bool followed;
        bool identityArrives;
    };
    const std::string port = std::to_string(server_.port());
    const std::vector<Case> cases{
        {"same origin", server_.apiURL() + "to", true, true},
        {"other https origin", otherOrigin(server_) + "/api/mobile/1.5/to", true, false},
        {"down to http", "http://127.0.0.1:" + port + "/api/mobile/1.5/to", false, false},
        {"other http origin", "http://localhost:" + port + "/api/mobile/1.5/to", false, false},
    };
    URLSessionConfiguration configuration;
    configuration.httpAdditionalHeaders = {{"X-Device-Id", "device-1"}};
    auto session = makeSession(configuration);

    for (const auto& testCase : cases) {
        server_.handlers().on("GET", "from", [&](const Request&) {
            return Response::empty(302).header("Location", testCase.location);
        });
        server_.handlers().on("GET", "to", [](const Request&) { return Response::text(200, "arrived"); });
        const std::size_t before = server_.receivedRequests().size();
        URLRequest get = request("from");
        get.setValue("token-1", "X-Auth-Token");
        get.setValue("user-1", "X-User-Id");
        get.setValue("hash-1", "X-Timestamp-Hash");
        get.setValue("Bearer token-1", "Authorization");
        get.setValue("application/json", "Accept");

        const auto result = run(session->dataTask(get, keep()));

        const auto seen = server_.receivedRequests();
        if (!testCase.followed) {
            ASSERT_TRUE(result.error) << testCase.name;
            EXPECT_EQ(result.error->code(), URLError::unsupportedURL) << testCase.name;
            EXPECT_EQ(seen.size(), before + 1) << testCase.name;
            continue;
        }
        ASSERT_FALSE(result.error) << testCase.name << ": " << result.error->localizedDescription();
        EXPECT_EQ(result.data.toString(), "arrived") << testCase.name;
        EXPECT_EQ(result.response->url.absoluteString(), testCase.location) << testCase.name;
        ASSERT_EQ(seen.size(), before + 2) << testCase.name;
        const Request& arrived = seen.back();
        EXPECT_EQ(arrived.header("Accept"), "application/json") << testCase.name;
        for (const auto& field : kIdentityFields) {
            EXPECT_EQ(arrived.header(field).has_value(), testCase.identityArrives)
                << testCase.name << ", " << field;
        }
    }
}

TEST_F(URLSessionTests, RedirectedPostFollowsThePlatformsMethodRule) {
    struct Case {
        int status;
        bool otherOrigin;
        // Absent: the redirect is not followed and its own answer ends the task.
        std::optional<std::string> method;
        bool keepsBody;
    };
    const std::vector<Case> cases{
        {301, false, "GET", false},       {302, false, "GET", false}, {303, false, "GET", false},
        {307, false, "POST", true},       {308, false, "POST", true}, {303, true, "GET", false},
        {307, true, std::nullopt, false},
    };
    for (const auto& testCase : cases) {
        const std::string label =
            std::to_string(testCase.status) + (testCase.otherOrigin ? " elsewhere" : "");
        const std::string target =
            (testCase.otherOrigin ? otherOrigin(server_) + "/api/mobile/1.5/" : server_.apiURL()) + "to";
        server_.handlers().on("POST", "from", [&](const Request&) {
            return Response::empty(testCase.status).header("Location", target);
        });
        for (const char* method : {"GET", "POST"}) {
            server_.handlers().on(method, "to",
                                  [](const Request& request) { return Response::text(200, request.method); });
        }
        const std::size_t before = server_.receivedRequests().size();
        URLRequest post = request("from");
        post.httpMethod = "POST";
        post.setValue("application/json", "Content-Type");
        post.httpBody = Data(R"({"password":"secret"})");

        const auto result = run(session_->dataTask(post, keep()));

        ASSERT_FALSE(result.error) << label << ": " << result.error->localizedDescription();
        const auto seen = server_.receivedRequests();
        if (!testCase.method) {
            EXPECT_EQ(result.response->statusCode, testCase.status) << label;
            EXPECT_EQ(seen.size(), before + 1) << label;
            continue;
        }
        ASSERT_EQ(seen.size(), before + 2) << label;
        const Request& arrived = seen.back();
        EXPECT_EQ(arrived.method, *testCase.method) << label;
        EXPECT_EQ(arrived.body.empty(), !testCase.keepsBody) << label;
        EXPECT_EQ(arrived.header("Content-Type").has_value(), testCase.keepsBody) << label;
    }
}

TEST_F(URLSessionTests, UploadRedirectedWith307SendsTheWholeFileAgain) {
    const std::string contents = randomBytes(200 * 1024);
    const auto file = temporaryFile(contents);
    server_.handlers().on("PUT", "photos/old", [&](const Request&) {
        return Response::empty(307).header("Location", server_.apiURL() + "photos/new");
    });
    server_.handlers().on("PUT", "photos/new", [](const Request& request) {
        return Response::text(200, std::to_string(request.body.size()));
    });
    URLRequest put = request("photos/old");
    put.httpMethod = "PUT";

    const auto result = run(session_->uploadTask(put, URL::fileURL(file), keep()));
    std::filesystem::remove(file);

    ASSERT_FALSE(result.error) << result.error->localizedDescription();
    EXPECT_EQ(result.data.toString(), std::to_string(contents.size()));
    EXPECT_TRUE(server_.receivedRequests().back().body == contents);
}

TEST_F(URLSessionTests, EndlessRedirectsEndWithTooManyRedirects) {
    server_.handlers().on("GET", "loop", [&](const Request&) {
        return Response::empty(302).header("Location", server_.apiURL() + "loop");
    });

    const auto result = run(session_->dataTask(request("loop"), keep()));

    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code(), URLError::httpTooManyRedirects);
    EXPECT_LE(server_.receivedRequests().size(), 17u);
}

#include "Http2FileServer.h"
#include "LocalBackend.h"

#include <Net/URLSession.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using namespace platform;
using namespace platform::net;

namespace {

class URLSessionHTTP2Tests : public ::testing::Test {
protected:
    void SetUp() override {
        if (Http2FileServer::binary().empty())
            GTEST_SKIP()
                << "nghttpd is not installed (Debian package nghttp2-server, listed in tools/apt/net.txt)";
        server_ = std::make_unique<Http2FileServer>();
        ASSERT_TRUE(server_->waitUntilReady(waitFor));
    }

    ManualClockScope clock_;
    std::unique_ptr<Http2FileServer> server_;
    std::shared_ptr<URLSession> session_ = [] {
        URLSessionConfiguration configuration;
        configuration.urlCache = std::shared_ptr<URLCache>();
        return URLSession::make(configuration, DispatchQueue::main());
    }();
};

}  // namespace

// Each new connection used to load the trust store on the one network thread, and a burst opened
// a connection per request; over HTTP/2 the burst shares one connection.
TEST_F(URLSessionHTTP2Tests, ABurstOfRequestsIsMultiplexedOverFewConnections) {
    server_->put("story.json", R"({"id":1})");
    const std::size_t before = server_->connections();
    constexpr int kRequests = 300;
    int finished = 0;
    std::set<std::string> versions;
    std::set<std::string> bodies;
    for (int i = 0; i < kRequests; ++i) {
        session_
            ->dataTask(URLRequest(*URL::parse(server_->url("story.json"))),
                       [&](URLSessionTaskResult result) {
                           ++finished;
                           if (result.error) {
                               bodies.insert(result.error->localizedDescription());
                               return;
                           }
                           versions.insert(result.response->httpVersion);
                           bodies.insert(result.data.toString());
                       })
            ->resume();
    }
    ASSERT_TRUE(waitFor([&] { return finished == kRequests; }));

    EXPECT_EQ(bodies, std::set<std::string>{R"({"id":1})"});
    EXPECT_EQ(versions, std::set<std::string>{"HTTP/2"});
    EXPECT_LE(server_->connections() - before, 6u);
}

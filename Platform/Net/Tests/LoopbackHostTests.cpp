#include "LocalBackend.h"

#include <Net/LoopbackHost.h>
#include <Net/NetworkConnection.h>

#include <Runtime/DispatchQueue.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace platform;
using namespace platform::net;

namespace {

TEST(LoopbackHostTests, OnlyLocalhostAndNamesBelowItAreLoopback) {
    const struct {
        const char* host;
        bool loopback;
    } cases[] = {
        {"localhost", true},
        {"LocalHost", true},
        {"localhost.", true},
        {"ws-mirevan.localhost", true},
        {"mirevan.localhost", true},
        {"a.b.localhost", true},
        {"A.B.LOCALHOST.", true},
        {"evil.localhost.example.com", false},
        {"notlocalhost", false},
        {"xlocalhost", false},
        {".localhost", false},
        {"a..localhost", false},
        {"localhost.example", false},
        {"127.0.0.1", false},
        {"", false},
    };
    for (const auto& row : cases) EXPECT_EQ(isLoopbackHostName(row.host), row.loopback) << row.host;
}

// The app's custom host names the backend by a name below "localhost"; the certificate carries it.
class LoopbackConnectionTests : public ::testing::Test {
protected:
    LoopbackConnectionTests() : server_({}, options()) {
        server_.start();
        setenv("MIREVAN_EXTRA_CA", server_.caFile().c_str(), 1);
    }
    ~LoopbackConnectionTests() override { unsetenv("MIREVAN_EXTRA_CA"); }

    static mirevan::backend::ServerOptions options() {
        mirevan::backend::ServerOptions options;
        options.tlsNames = {"ws-mirevan.localhost"};
        return options;
    }

    // The state a connection to `host` on the server's port settles in: ready or failed.
    ConnectionState settle(const std::string& host) {
        const auto url = "wss://" + host + ":" + std::to_string(server_.port()) + "/ws";
        auto connection = NetworkConnection::make(*URL::parse(url), ConnectionParameters::tls());
        std::optional<ConnectionState> settled;
        connection->setStateUpdateHandler([&](const ConnectionState& state) {
            if (state.kind == ConnectionState::Kind::ready || state.kind == ConnectionState::Kind::failed)
                settled = state;
        });
        connection->start(DispatchQueue::main());
        EXPECT_TRUE(waitFor([&] { return settled.has_value(); })) << host;
        connection->cancel();
        return settled.value_or(ConnectionState{});
    }

    mirevan::backend::Server server_;
};

TEST_F(LoopbackConnectionTests, ANameBelowLocalhostReachesTheLoopbackServer) {
    EXPECT_EQ(settle("ws-mirevan.localhost").kind, ConnectionState::Kind::ready);
}

TEST_F(LoopbackConnectionTests, TheCertificateIsStillCheckedAgainstTheName) {
    const ConnectionState state = settle("other.localhost");
    ASSERT_EQ(state.kind, ConnectionState::Kind::failed);
    ASSERT_TRUE(state.error);
    EXPECT_EQ(state.error->domain(), kNetworkTLSErrorDomain);
}

}  // namespace

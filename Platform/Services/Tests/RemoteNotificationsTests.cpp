#include <Services/RemoteNotifications.h>
#include <Services/UserNotificationCenter.h>

#include <Backend/PushGateway.h>
#include <BackendTesting/BackendFixture.h>
#include <Core/FileManager.h>
#include <CoreTesting/TemporaryHome.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace platform::services {
namespace {

class RemoteNotificationsTests : public BackendFixture {
protected:
    RemoteNotificationsTests() {
        UserNotificationCenter::current().reset();
        remote.setRegistrationHandlers([this](const Data& token) { tokens.push_back(token); },
                                       [this](const ErrorObject& error) { errors.push_back(error); });
    }
    ~RemoteNotificationsTests() override {
        remote.unregisterForRemoteNotifications();
        remote.setRegistrationHandlers({}, {});
        unsetenv("MIREVAN_PUSH_GATEWAY");
        UserNotificationCenter::current().reset();
    }

    // Registers and waits for the token the handler is given.
    std::optional<Data> registerDevice() {
        const std::size_t before = tokens.size();
        remote.registerForRemoteNotifications();
        if (!waitFor([&] { return tokens.size() > before || !errors.empty(); }) || tokens.size() == before)
            return std::nullopt;
        return tokens.back();
    }

    TemporaryHome home;
    RemoteNotifications& remote = RemoteNotifications::shared();
    std::vector<Data> tokens;
    std::vector<ErrorObject> errors;
};

TEST_F(RemoteNotificationsTests, TheDeviceTokenIsMadeOnceAndKeptInTheSandbox) {
    const auto first = registerDevice();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 32u);
    EXPECT_EQ(remote.deviceToken(), first);
    EXPECT_EQ(registerDevice(), first);

    // A token file that cannot be read is replaced by a new token, not used half.
    const auto file = FileManager::defaultManager().path(SearchPathDirectory::library) /
                      "RemoteNotifications" / "device_token";
    FileManager::defaultManager().write(Data(std::string_view("0a1b")), file);
    const auto replaced = registerDevice();
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->size(), 32u);
    EXPECT_NE(replaced, first);

    TemporaryHome otherInstallation;
    const auto other = registerDevice();
    ASSERT_TRUE(other);
    EXPECT_NE(other, replaced);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RemoteNotificationsTests, ATokenThatCannotBeKeptFailsTheRegistration) {
    // The sandbox's Library is a file: nothing can be kept below it.
    const auto library = home.path() / "Library";
    std::filesystem::create_directories(home.path());
    FileManager::defaultManager().write(Data(std::string_view("x")), library);
    remote.registerForRemoteNotifications();
    ASSERT_TRUE(waitFor([&] { return !errors.empty() || !tokens.empty(); }));
    EXPECT_TRUE(tokens.empty());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(RemoteNotificationsTests, NotificationsForTheTokenArriveOverTheGatewayAsBanners) {
    mirevan::backend::PushGateway gateway(server);
    setenv("MIREVAN_PUSH_GATEWAY", server.webSocketURL(gateway.path()).c_str(), 1);
    auto& center = UserNotificationCenter::current();
    center.setAuthorization(AuthorizationStatus::authorized, AuthorizationOptions::alert);

    const auto token = registerDevice();
    ASSERT_TRUE(token);
    ASSERT_TRUE(waitFor([&] { return remote.isConnectedToGateway(); }));
    EXPECT_TRUE(gateway.isConnected(hexDeviceToken(*token)));

    EXPECT_EQ(
        gateway.send(
            hexDeviceToken(*token),
            R"({"aps":{"alert":{"title":"Mira","body":"Are you there?"}},"push_type":"robot_message"})"),
        1u);
    EXPECT_EQ(gateway.send(std::string(64, 'f'), R"({"aps":{"alert":"someone else's"}})"), 0u);
    ASSERT_TRUE(waitFor([&] { return center.deliveredNotifications().size() == 1; }));
    EXPECT_EQ(center.deliveredNotifications()[0].request.content.body, "Are you there?");

    // Unregistered, the device hears nothing more.
    remote.unregisterForRemoteNotifications();
    ASSERT_TRUE(waitFor([&] { return !gateway.isConnected(hexDeviceToken(*token)); }));
}

TEST_F(RemoteNotificationsTests, ALostGatewayIsReachedAgainAfterAWaitOnThePlatformClock) {
    // A gateway that goes away and comes back on the same port with the same identity.
    mirevan::backend::ServerOptions options;
    options.tlsFolder = home.path() / "gateway-tls";
    auto first = std::make_unique<mirevan::backend::Server>(mirevan::backend::HandlerTable{}, options);
    auto gateway = std::make_unique<mirevan::backend::PushGateway>(*first);
    first->start();
    setenv("MIREVAN_EXTRA_CA", first->caFile().c_str(), 1);
    setenv("MIREVAN_PUSH_GATEWAY", first->webSocketURL(gateway->path()).c_str(), 1);
    const auto token = registerDevice();
    ASSERT_TRUE(token);
    ASSERT_TRUE(waitFor([&] { return remote.isConnectedToGateway(); }));

    options.port = first->port();
    first->stop();
    ASSERT_TRUE(waitFor([&] { return !remote.isConnectedToGateway(); }));
    mirevan::backend::Server second(mirevan::backend::HandlerTable{}, options);
    gateway = std::make_unique<mirevan::backend::PushGateway>(second);
    second.start();
    setenv("MIREVAN_EXTRA_CA", second.caFile().c_str(), 1);
    clock->advance(0.5);
    EXPECT_FALSE(remote.isConnectedToGateway());
    clock->advance(30);
    ASSERT_TRUE(waitFor([&] { return remote.isConnectedToGateway(); }));
    EXPECT_TRUE(gateway->isConnected(hexDeviceToken(*token)));
    remote.unregisterForRemoteNotifications();
    ASSERT_TRUE(waitFor([&] { return !gateway->isConnected(hexDeviceToken(*token)); }));
}

}  // namespace
}  // namespace platform::services

#include "ChatSocketFixture.h"

#include <Mirevan/Networking/Socket/QZSyncService.h>
#include <Mirevan/Services/Background/QZBackgroundService.h>

#include <string>
#include <string_view>
#include <vector>

using namespace mirevan;

namespace {

class BackgroundServiceTests : public ChatSocketFixture {
protected:
    BackgroundServiceTests() : ChatSocketFixture(StoreAtStart::empty) {}

    static void post(std::string_view name) {
        platform::NotificationCenter::defaultCenter().post(std::string(name));
    }

    // The app-state events the backend received, in order.
    std::vector<std::string> appStateEvents() const {
        std::vector<std::string> names;
        for (const auto& message : server.receivedWebSocketMessages()) {
            const std::string name = json::parse(message.payload)["event_name"];
            if (name == "app_background" || name == "app_foreground") names.push_back(name);
        }
        return names;
    }
};

}  // namespace

TEST_F(BackgroundServiceTests, theServerHearsEachMoveToAndFromTheBackgroundOnce) {
    connectAndStartSession();
    auto service = std::make_shared<QZBackgroundService>(client);
    service->wakeUp();
    service->wakeUp();  // a second wake-up observes nothing twice

    for (auto name :
         {kQZApplicationDidEnterBackgroundNotification, kQZApplicationDidEnterBackgroundNotification,
          kQZApplicationDidBecomeActiveNotification, kQZApplicationDidBecomeActiveNotification,
          kQZApplicationDidEnterBackgroundNotification})
        post(name);
    // Frames arrive in order: once this one is in, every earlier one is.
    sayInit();

    EXPECT_EQ(appStateEvents(),
              (std::vector<std::string>{"app_background", "app_foreground", "app_background"}));
}

TEST_F(BackgroundServiceTests, aReleasedServiceSendsNothing) {
    connectAndStartSession();
    auto service = std::make_shared<QZBackgroundService>(client);
    service->wakeUp();
    service.reset();

    post(kQZApplicationDidEnterBackgroundNotification);
    sayInit();

    EXPECT_TRUE(appStateEvents().empty());
}

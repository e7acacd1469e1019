#include <Core/NotificationCenter.h>

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

TEST(NotificationCenterTests, DeliversByNameAndSenderUntilTheObservationEnds) {
    NotificationCenter center;
    int sender = 0, other = 0;
    std::vector<std::string> seen;
    auto byName =
        center.addObserver("ping", nullptr, [&](const Notification& n) { seen.push_back("name:" + n.name); });
    auto bySender =
        center.addObserver("ping", &sender, [&](const Notification&) { seen.push_back("sender"); });
    {
        auto everything =
            center.addObserver("", nullptr, [&](const Notification& n) { seen.push_back("all:" + n.name); });
        center.post("ping", &sender);
        center.post("pong", &other);
    }
    center.post("ping", &other);
    EXPECT_EQ(seen, (std::vector<std::string>{"name:ping", "sender", "all:ping", "all:pong", "name:ping"}));
}

TEST(NotificationCenterTests, ObserverRemovedDuringDeliveryIsNotCalled) {
    NotificationCenter center;
    int secondCalls = 0;
    NotificationObservation second;
    auto first = center.addObserver("x", nullptr, [&](const Notification&) { second.cancel(); });
    second = center.addObserver("x", nullptr, [&](const Notification&) { ++secondCalls; });
    center.post("x");
    EXPECT_EQ(secondCalls, 0);
}

#include <Mirevan/GeneralEntities/URLHandling/AppURLHandler.h>

#include <Reactive/Sink.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using mirevan::AppURLHandler;

namespace {

std::vector<std::optional<AppURLHandler::Event>> eventsOf(const AppURLHandler& handler) {
    std::vector<std::optional<AppURLHandler::Event>> received;
    auto subscription = handler.events() | platform::sink([&](std::optional<AppURLHandler::Event> event) {
                            received.push_back(event);
                        });
    return received;
}

std::optional<std::string> tokenAfter(const std::string& link) {
    AppURLHandler handler;
    handler.handle(*platform::URL::parse(link));
    const auto events = eventsOf(handler);
    EXPECT_EQ(events.size(), 1u);
    if (events.empty() || !events.back()) return std::nullopt;
    return std::get<AppURLHandler::OnetimeToken>(*events.back()).token;
}

}  // namespace

TEST(AppURLHandlerTests, OnlyTheLoginHostWithAValuedFirstTokenItemMakesAnEvent) {
    struct Case {
        std::string link;
        std::optional<std::string> token;
    };
    const std::vector<Case> cases = {
        {"mirevan://login?single_use_token=abc123", "abc123"},
        {"mirevan://login:8080/any/path?x=1&single_use_token=t%20k&y=2", "t k"},
        {"https://login?single_use_token=abc", "abc"},
        {"mirevan://login?single_use_token=", ""},
        {"mirevan://login?single_use_token", std::nullopt},
        {"mirevan://login?single_use_token&single_use_token=second", std::nullopt},
        {"mirevan://login?single_use_token=first&single_use_token=second", "first"},
        {"mirevan://LOGIN?single_use_token=abc", std::nullopt},
        {"https://mirevan.example/login?single_use_token=abc", std::nullopt},
        {"mirevan://login", std::nullopt},
        {"mirevan:login?single_use_token=abc", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tokenAfter(c.link), c.token) << c.link;
    }
}

TEST(AppURLHandlerTests, AnEventHandledBeforeSubscribingReachesEveryLaterSubscriber) {
    AppURLHandler handler;
    handler.handle(*platform::URL::parse("mirevan://login?single_use_token=early"));
    handler.handle(*platform::URL::parse("https://mirevan.example/other"));

    for (int subscriber = 0; subscriber < 2; ++subscriber) {
        const auto events = eventsOf(handler);
        ASSERT_EQ(events.size(), 1u);
        ASSERT_TRUE(events[0].has_value());
        EXPECT_EQ(std::get<AppURLHandler::OnetimeToken>(*events[0]).token, "early");
    }
}

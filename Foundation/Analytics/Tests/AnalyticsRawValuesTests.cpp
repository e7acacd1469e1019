// The strings the analytics receive for the app's enumerations: every case has its own string, the
// string reads back as the case, and the look-alike strings of different enumerations stay as sent.

#include <Analytics/AnalyticsRawValues.h>
#include <Analytics/NavigationSource.h>
#include <Analytics/WalletEvent.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace mirevan {
namespace {

// Every listed case maps to a distinct string that maps back to it.
template <class E>
void expectRoundTrips(std::size_t count) {
    const auto table = codingRawValues(E{});
    ASSERT_EQ(table.cases.size(), count);
    std::set<std::string_view> strings;
    for (const auto& [value, raw] : table.cases) {
        EXPECT_TRUE(strings.insert(raw).second) << raw << " twice";
        EXPECT_EQ(platform::caseMatching<E>(raw), value) << raw;
    }
    EXPECT_FALSE(platform::caseMatching<E>(std::string_view("no such string")));
}

TEST(AnalyticsRawValuesTest, EveryEnumerationRoundTrips) {
    expectRoundTrips<Analytics::Weekday>(7);
    expectRoundTrips<Analytics::Memory::Property>(6);
    expectRoundTrips<AnalyticsEvent::AR::OpenSource>(3);
    expectRoundTrips<NavigationSource>(9);
    expectRoundTrips<WalletEvent::Name>(2);
    expectRoundTrips<WalletEvent::Source>(7);
}

TEST(AnalyticsRawValuesTest, StringsAreSentExactlyAsTheAnalyticsExpectThem) {
    struct Row {
        std::string_view actual;
        std::string_view expected;
    };
    const Row rows[] = {
        {platform::rawValue(AnalyticsEvent::AR::OpenSource::whatsNew), "what's new"},
        {platform::rawValue(NavigationSource::whatsnew), "whats new"},
        {platform::rawValue(NavigationSource::walletEarnBanner), "wallet_earn_banner"},
        {platform::rawValue(NavigationSource::dailyReward), "daily reward"},
        {platform::rawValue(NavigationSource::botProfile), "profile"},
        {platform::rawValue(Analytics::Memory::Property::factCategory), "type"},
        {platform::rawValue(Analytics::Memory::Property::factParentCategory), "category"},
        {platform::rawValue(Analytics::Memory::Property::personLifeArea), "life area"},
        {platform::rawValue(WalletEvent::Name::opened), "Wallet screen opened"},
        {platform::rawValue(WalletEvent::Name::scrolledToBottom), "Wallet scrolled to bottom"},
        {platform::rawValue(WalletEvent::Source::wheelOfFortune), "wof"},
        {platform::rawValue(WalletEvent::Source::quests), "quests screen"},
        {platform::rawValue(WalletEvent::Source::advancedAI), "advanced ai"},
    };
    for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected);
    EXPECT_EQ(Analytics::allWeekdays.front(), Analytics::Weekday::sunday);
    EXPECT_EQ(Analytics::allWeekdays.back(), Analytics::Weekday::saturday);
}

}  // namespace
}  // namespace mirevan

#include <Utilities/ArrayBuilder.h>
#include <Utilities/Predicate.h>
#include <Utilities/SequenceHelpers.h>
#include <Utilities/StringUtilities.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace mirevan {
namespace {

TEST(ZipLongestTest, RunsToTheLongerSideAndPadsTheShorter) {
    std::vector<int> numbers{1, 2, 3};
    std::vector<std::string> letters{"a"};
    std::vector<std::pair<std::optional<int>, std::optional<std::string>>> pairs;
    for (auto pair : zipLongest(numbers, letters)) pairs.push_back(pair);
    using P = decltype(pairs)::value_type;
    EXPECT_EQ(pairs, (decltype(pairs){P{1, "a"}, P{2, std::nullopt}, P{3, std::nullopt}}));

    std::vector<int> none;
    std::vector<int> alsoNone;
    auto empty = zipLongest(none, alsoNone);
    EXPECT_TRUE(empty.begin() == empty.end());
}

TEST(SequenceHelpersTest, SafeIndexing) {
    const std::vector<int> values{10, 20};
    EXPECT_EQ(safeAt(values, 1), 20);
    EXPECT_EQ(safeAt(values, 2), std::nullopt);
    EXPECT_EQ(safeAt(values, -1), std::nullopt);
}

struct Item {
    std::string name;
    int score;
    bool hidden;
};

TEST(SequenceHelpersTest, KeyedPicksTakeTheFirstOfEqualKeys) {
    const std::vector<Item> items{{"a", 3, false}, {"b", 5, false}, {"c", 5, true}};
    EXPECT_EQ(maxByKey(items, &Item::score)->name, "b");
    EXPECT_EQ(minByKey(items, &Item::score)->name, "a");
    EXPECT_EQ(minByKey(std::vector<Item>{}, &Item::score), std::nullopt);

    const auto byScore = sortedBy(items, &Item::score, SortOrder::reverse);
    EXPECT_EQ(byScore.back().name, "a");
    EXPECT_EQ(sortedBy(items, &Item::name).front().name, "a");

    const auto scores = dictionary(items, &Item::name, &Item::score);
    EXPECT_EQ(scores.at("c"), 5);
}

TEST(PredicateTest, FieldComparisons) {
    const Item low{"low", 1, true};
    const Item high{"high", 9, false};
    const auto score = field(&Item::score);

    EXPECT_FALSE((score == std::nullopt)(low));
    EXPECT_TRUE((score != std::nullopt)(low));
    EXPECT_TRUE((score == 1)(low));
    EXPECT_TRUE((score != 1)(high));
    EXPECT_TRUE((score > 5)(high));
    EXPECT_TRUE((score <= 1)(low));
    EXPECT_TRUE((!field(&Item::hidden))(high));
    EXPECT_FALSE((!(score >= 9))(high));
}

enum class Mood { calm, happy, glad };

TEST(SequenceHelpersTest, CaseMatchingReturnsTheEarliestCase) {
    constexpr std::array moods{Mood::calm, Mood::happy, Mood::glad};
    const auto raw = [](Mood mood) { return mood == Mood::calm ? 0 : 1; };
    EXPECT_EQ(caseMatching(moods, raw, 1), Mood::happy);
    EXPECT_EQ(caseMatching(moods, raw, 7), std::nullopt);
}

TEST(ArrayBuilderTest, ConcatenatesStatementsInSourceOrder) {
    using B = ArrayBuilder<int>;
    const std::vector<std::vector<int>> loop{{2}, {3}, {4}};
    const auto list = B::buildBlock(B::buildExpression(1), B::buildOptional(std::nullopt),
                                    B::buildArray(loop), B::buildExpression(5));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(StringUtilitiesTest, ReplacesEveryBotNamePlaceholderExactly) {
    EXPECT_EQ(replacingBotName("{botname} and {botname}, {BotName}", "Ava"), "Ava and Ava, {BotName}");
    EXPECT_EQ(replacingBotName("hi {botname}!", ""), "hi !");
    EXPECT_EQ(replacingBotName("plain", "Ava"), "plain");
}

}  // namespace
}  // namespace mirevan

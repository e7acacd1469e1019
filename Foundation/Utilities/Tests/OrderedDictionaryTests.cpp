#include <Utilities/OrderedDictionary.h>

#include <gtest/gtest.h>

#include <string>

namespace mirevan {
namespace {

using Dict = OrderedDictionary<std::string, int>;
using Keys = std::vector<std::string>;

TEST(OrderedDictionaryTest, KeysKeepTheirFirstInsertionPosition) {
    Dict dict;
    dict.set("a", 1);
    dict.set("b", 2);
    dict.set("c", 3);
    dict.set("a", 10);
    EXPECT_EQ(dict.keys(), (Keys{"a", "b", "c"}));
    EXPECT_EQ(dict.values(), (std::vector<int>{10, 2, 3}));

    dict.updateValue(std::nullopt, "b");
    EXPECT_EQ(dict.keys(), (Keys{"a", "c"}));
    EXPECT_EQ(dict["b"], std::nullopt);
    dict.updateValue(20, "b");
    EXPECT_EQ(dict.keys(), (Keys{"a", "c", "b"}));
    dict.updateValue(std::nullopt, "missing");
    EXPECT_EQ(dict.size(), 3u);

    std::vector<int> iterated(dict.begin(), dict.end());
    EXPECT_EQ(iterated, (std::vector<int>{10, 3, 20}));
}

TEST(OrderedDictionaryTest, RepeatedKeysInPairsKeepTheFirstPositionAndTheLastValue) {
    const Dict dict{{"x", 1}, {"y", 2}, {"x", 3}};
    EXPECT_EQ(dict.keys(), (Keys{"x", "y"}));
    EXPECT_EQ(dict["x"], 3);
}

TEST(OrderedDictionaryTest, GroupsByKeyInInputOrder) {
    const std::vector<std::string> words{"apple", "avocado", "banana", "apricot"};
    const OrderedDictionary<char, std::vector<std::string>> groups(
        words, [](const std::string& word) { return word.front(); });
    EXPECT_EQ(groups.keys(), (std::vector<char>{'a', 'b'}));
    EXPECT_EQ(groups['a'], (std::vector<std::string>{"apple", "avocado", "apricot"}));
}

TEST(OrderedDictionaryTest, PositionsReadAndWriteTheKeyAtThatPlace) {
    Dict dict{{"a", 1}, {"b", 2}, {"c", 3}};
    EXPECT_EQ(dict.valueAt(1), 2);
    dict.setValueAt(1, 5);
    EXPECT_EQ(dict["b"], 5);
    dict.setValueAt(1, std::nullopt);
    EXPECT_EQ(dict.keys(), (Keys{"a", "c"}));
    EXPECT_FALSE(dict.contains("b"));
}

TEST(OrderedDictionaryTest, EqualityDependsOnOrder) {
    EXPECT_NE((Dict{{"a", 1}, {"b", 2}}), (Dict{{"b", 2}, {"a", 1}}));
    EXPECT_EQ((Dict{{"a", 1}, {"b", 2}}), (Dict{{"a", 1}, {"b", 2}}));
}

TEST(OrderedDictionaryTest, MergingKeepsExistingPositionsAndAppendsNewKeys) {
    const Dict base{{"a", 1}, {"b", 2}};
    const Dict merged = base.merging(Dict{{"c", 3}, {"a", 9}});
    EXPECT_EQ(merged.elements(), (std::vector<Dict::Element>{{"a", 9}, {"b", 2}, {"c", 3}}));
    EXPECT_EQ(base["a"], 1);
}

TEST(OrderedDictionaryTest, DefaultIsBuiltOnlyForAMissingKey) {
    const Dict dict{{"a", 1}};
    int built = 0;
    const auto fallback = [&] { return ++built, 7; };
    EXPECT_EQ(dict.value("a", fallback), 1);
    EXPECT_EQ(built, 0);
    EXPECT_EQ(dict.value("z", fallback), 7);
    EXPECT_EQ(built, 1);
}

TEST(OrderedDictionaryTest, Description) {
    EXPECT_EQ((Dict{{"k", 1}}).description(), "{\n[0]: k -> 1\n}");
    EXPECT_EQ(Dict().description(), "{\n}");
}

TEST(OrderedDictionaryTest, IndicesWhere) {
    const std::vector<std::string> texts{"", "x", ""};
    EXPECT_EQ(indicesWhere(texts, &std::string::empty), (std::vector<std::size_t>{0, 2}));
    EXPECT_TRUE(indicesWhere(std::vector<std::string>{}, &std::string::empty).empty());
}

}  // namespace
}  // namespace mirevan

#include <Utilities/ValueWrappers.h>

#include <Core/JSONDecoder.h>
#include <Core/JSONEncoder.h>

#include <gtest/gtest.h>

#include <fstream>

namespace mirevan {
namespace {

struct Card {
    std::string id;
    IgnoreEquality<int> renderCount;
    friend bool operator==(const Card&, const Card&) = default;

    template <class Coder>
    void coding(Coder& c) {
        c("id", id);
    }
};

TEST(ValueWrappersTest, IgnoredFieldsTakeNoPartInEquality) {
    EXPECT_EQ((Card{"a", {1}}), (Card{"a", {2}}));
    EXPECT_NE((Card{"a", {1}}), (Card{"b", {1}}));
}

TEST(ValueWrappersTest, FailableElementsKeepTheRestOfAList) {
    const platform::JSONDecoder decoder;
    const auto cards =
        decoder.decode<std::vector<FailableDecodable<Card>>>(R"([{"id":"a"},{"name":"x"},{"id":"c"}])");
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0].value()->id, "a");
    EXPECT_EQ(cards[1].value(), std::nullopt);
    EXPECT_TRUE(cards[1].error());
    EXPECT_EQ(cards[2].value()->id, "c");

    EXPECT_EQ(platform::JSONEncoder().encodeToString(std::vector<FailableDecodable<Card>>{cards[1]}),
              "[null]");
}

struct SignUpInfo {
    std::string email;
    int age = 0;
};

TEST(ValueWrappersTest, PartialModelCollectsFieldsAndNamesTheMissingOne) {
    const FieldPath<SignUpInfo, std::string> email{&SignUpInfo::email, "\\SignUpInfo.email"};
    const FieldPath<SignUpInfo, int> age{&SignUpInfo::age, "\\SignUpInfo.age"};
    PartialModel<SignUpInfo> partial;
    partial.set(email, std::optional<std::string>("a@b.c"));
    EXPECT_EQ(partial.value(email), "a@b.c");
    try {
        partial.value(age);
        ADD_FAILURE();
    } catch (const PartialModel<SignUpInfo>::PartialError& error) {
        EXPECT_EQ(error.keyPath(), "\\SignUpInfo.age");
    }
    partial.set(email, std::optional<std::string>());
    EXPECT_EQ(partial[email], std::nullopt);
}

TEST(ValueWrappersTest, WeakBoxesOfReleasedObjectsReadNothingAndAreEqual) {
    auto object = std::make_shared<int>(1);
    const Weak<int> released(object);
    const auto other = std::make_shared<int>(1);
    const Weak<int> alive(other);
    object.reset();
    EXPECT_EQ(released.get(), nullptr);
    EXPECT_EQ(released, Weak<int>());
    EXPECT_NE(released, alive);
}

TEST(ValueWrappersTest, DirectoryExists) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("mirevan-dir-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "file").close();
    std::filesystem::create_directory_symlink(folder, folder.string() + "-link");
    EXPECT_TRUE(directoryExists(folder));
    EXPECT_TRUE(directoryExists(folder.string() + "-link"));
    EXPECT_FALSE(directoryExists(folder / "file"));
    EXPECT_FALSE(directoryExists(folder / "missing"));
    std::filesystem::remove(folder.string() + "-link");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace mirevan

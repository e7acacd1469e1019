#include <Mirevan/Utilities/DefaultsStorage.h>

#include <gtest/gtest.h>

namespace mirevan::Mirevan {
namespace {

TEST(DefaultsStorageTest, SuitesAndFailureTexts) {
    EXPECT_EQ(DefaultsStorage::shared()->suiteName(), "qzDefaultsStorage");
    EXPECT_EQ(DefaultsStorage::make("DevConfig")->suiteName(), "DevConfig");
    EXPECT_EQ(DefaultsStorage::encodeFailureMessage("k", "bad"), "Failed encode defaults object with key k. Error: bad");
    EXPECT_EQ(DefaultsStorage::decodeFailureMessage("k", "bad"), "Failed decode defaults object for key k. Error: bad");
}

}  // namespace
}  // namespace mirevan::Mirevan

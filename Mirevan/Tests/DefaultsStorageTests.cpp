#include <Mirevan/Utilities/DefaultsStorage.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

namespace mirevan::Mirevan {
namespace {

TEST(DefaultsStorageTest, SuitesAndFailureTexts) {
    const auto home =
        std::filesystem::temp_directory_path() / ("mirevan-defaults-" + std::to_string(::getpid()));
    ::setenv("MIREVAN_HOME", home.c_str(), 1);
    platform::UserDefaults::resetRegistry();
    EXPECT_EQ(DefaultsStorage::shared()->suiteName(), "qzDefaultsStorage");
    EXPECT_EQ(DefaultsStorage::make("DevConfig")->suiteName(), "DevConfig");
    EXPECT_EQ(DefaultsStorage::encodeFailureMessage("k", "bad"),
              "Failed encode defaults object with key k. Error: bad");
    EXPECT_EQ(DefaultsStorage::decodeFailureMessage("k", "bad"),
              "Failed decode defaults object for key k. Error: bad");
    platform::UserDefaults::resetRegistry();
    ::unsetenv("MIREVAN_HOME");
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace mirevan::Mirevan

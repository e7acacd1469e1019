#include <Mirevan/GeneralEntities/Chat/AdvancedAIStorage.h>

#include <Core/UserDefaults.h>
#include <CoreTesting/TemporaryHome.h>
#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <KeyValueStorage/TypedDefaults.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

class ChatAdvancedAIStorageTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::UserDefaults::removePersistentDomain(PersonalDefaultsStorage::suiteName);
    }
    platform::ManualClockScope clock_;
    platform::TemporaryHome home_;
};

TEST_F(ChatAdvancedAIStorageTest, TheChoiceSurvivesANewStorageAndBadDataReadsAsOrdinary) {
    Chat::AdvancedAIStorage fresh(std::make_shared<PersonalDefaultsStorage>());
    EXPECT_FALSE(platform::blockingWait(fresh.isAdvancedModeEnabled()));
    platform::blockingWait(fresh.setAdvancedModeEnabled(true));

    // Another launch: a new storage over the same suite.
    Chat::AdvancedAIStorage relaunched(std::make_shared<PersonalDefaultsStorage>());
    EXPECT_TRUE(platform::blockingWait(relaunched.isAdvancedModeEnabled()));

    platform::UserDefaults::suite(PersonalDefaultsStorage::suiteName)
        ->set(TypedDefaults::storedKey(PersonalDefaultsStorage::Keys::isAdvancedAIEnabled),
              platform::Data("not json"));
    EXPECT_FALSE(platform::blockingWait(relaunched.isAdvancedModeEnabled()));
}

}  // namespace
}  // namespace mirevan

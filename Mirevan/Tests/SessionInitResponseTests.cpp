#include <Mirevan/Services/Session/QZSessionService.h>

#include <Core/CodingError.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace mirevan;
using nlohmann::json;

TEST(SessionInitResponseTests, aPresentFieldOfTheWrongFormIsADecodingErrorNamingItsKey) {
    struct Case {
        const char* payload;
        const char* path;
    };
    const Case cases[] = {
        {R"({"auth_token": 5})", "auth_token"},
        {R"({"capabilities": "wallet"})", "capabilities"},
        {R"({"capabilities": ["wallet", 7]})", "capabilities[1]"},
        {R"({"personal_bot_id": "b1"})", "personal_bot_id"},
        {R"({"personal_bot_id": {"id": "b1"}})", "personal_bot_id"},  // no last-updated date
        {R"({"user_id": {"id": 7, "last_updated": "2024-03-05T14:07:09Z"}})", "user_id.id"},
        {R"({"user_id": {"id": "u1", "last_updated": "soon"}})", "user_id.last_updated"},
        {R"({"journey_last_updated": "yesterday"})", "journey_last_updated"},
        {R"({"journey_last_updated": 1e300})", "journey_last_updated"},
        {R"({"is_dev_user": 1})", "is_dev_user"},
        {R"({"conversation_mode": 2})", "conversation_mode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        try {
            QZSessionInitResponse::fromJSON(json::parse(c.payload));
            ADD_FAILURE() << "mapped";
        } catch (const platform::DecodingError& error) {
            EXPECT_EQ(platform::describeCodingPath(error.codingPath()), c.path) << error.description();
        }
    }
    EXPECT_THROW(QZSessionInitResponse::fromJSON(json()), platform::DecodingError);
    EXPECT_THROW(QZSessionInitResponse::fromJSON(json::array()), platform::DecodingError);
}

TEST(SessionInitResponseTests, missingFieldsAndUnknownModesTakeTheirDefaults) {
    const auto empty = QZSessionInitResponse::fromJSON(json::object());
    EXPECT_FALSE(empty.botIdWithTimestamp);
    EXPECT_TRUE(empty.capabilities.empty());
    EXPECT_FALSE(empty.isDevUser);
    EXPECT_EQ(empty.conversationMode, QZConversationMode::none);

    const auto answer = QZSessionInitResponse::fromJSON(json::parse(R"({
        "personal_bot_id": null, "conversation_mode": "Whisper", "is_dev_user": true,
        "user_id": {"id": "u1", "last_updated": "2024-03-05T14:07:09.512Z"},
        "journey_last_updated": "2024-03-04T09:30:00Z"})"));
    EXPECT_FALSE(answer.botIdWithTimestamp);
    EXPECT_EQ(answer.conversationMode, QZConversationMode::none);
    EXPECT_TRUE(answer.isDevUser);
    ASSERT_TRUE(answer.profileIdWithTimestamp);
    EXPECT_NEAR(answer.profileIdWithTimestamp->lastUpdated.timeIntervalSince1970(), 1709647629.512, 1e-6);
    EXPECT_EQ(answer.libraryLastUpdated, platform::Date(1709544600));
    EXPECT_EQ(QZSessionInitResponse::fromJSON(json{{"conversation_mode", "Voice"}}).conversationMode,
              QZConversationMode::voice);
}

#include <Mirevan/GeneralEntities/Auth/AuthClientFacts.h>
#include <Mirevan/Model/DTO/AuthApi.h>
#include <Mirevan/Utilities/QZPronoun.h>

#include <LoggerTesting/RecordingLogHandler.h>
#include <Utilities/LogMasking.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace mirevan;
using nlohmann::json;

platform::Data bytes(const std::string& text) {
    return platform::Data(text);
}

std::string bodyText(const HttpBody& body) {
    const auto data = body.content().asData()->produce();
    return std::string(data.bytes().begin(), data.bytes().end());
}

std::vector<std::string> partNames(const std::vector<MultipartForm::Part>& parts) {
    std::vector<std::string> names;
    for (const auto& part : parts) names.push_back(part.name);
    return names;
}

TEST(AuthApiRequestsTests, AnExternalSignInIsUserNotFoundOnlyWithoutBothCredentialKeys) {
    const auto decoder = AuthApi::FirebaseSignIn(AuthApi::FirebaseSignIn::RequestData{}).responseDecoder();
    EXPECT_TRUE(decoder->decode(bytes("{}")).isUserNotFound());
    EXPECT_TRUE(decoder->decode(bytes(R"({"features": []})")).isUserNotFound());
    const auto found = decoder->decode(bytes(R"({"user_id": "u1", "auth_token": "t"})"));
    ASSERT_FALSE(found.isUserNotFound());
    EXPECT_EQ(found.success->credentials.userId, "u1");
    EXPECT_FALSE(found.success->experiments.isSuccess());

    // An answer that names an account but does not decode is an error, never "sign up".
    for (const char* broken :
         {R"({"user_id": "u1"})", R"({"auth_token": "t"})", R"({"user_id": 5, "auth_token": "t"})", R"([])"})
        EXPECT_THROW(decoder->decode(bytes(broken)), std::exception) << broken;
}

TEST(AuthApiRequestsTests, TheAuthAnswerReadsCredentialsAndExperimentsFromOneFlatObject) {
    const auto decoder = AuthApi::PasswordSignIn(AuthApi::PasswordSignIn::RequestData{}).responseDecoder();
    const auto full = decoder->decode(bytes(
        R"({"user_id": "u1", "auth_token": "t", "features": [{"feature_name": "a", "feature_value": true}], "backend_cohort_ids": ["c"]})"));
    ASSERT_TRUE(full.experiments.isSuccess());
    EXPECT_EQ(full.experiments.value()->backendCohortIDs, std::vector<std::string>{"c"});
    EXPECT_FALSE(decoder->decode(bytes(R"({"user_id": "u1", "auth_token": "t", "features": 1})"))
                     .experiments.isSuccess());
    EXPECT_THROW(decoder->decode(bytes(R"({"credentials": {"user_id": "u1", "auth_token": "t"}})")),
                 std::exception);
}

TEST(AuthApiRequestsTests, SignUpFormsCarryTheirOwnPartsFirstThenTheRecordInTheBackendsOrder) {
    AuthApi::SignUpRequestData data;
    data.userFirstName = "";
    data.pronoun = "he";
    data.mirevanName = "Mirevan";
    data.mirevanGender = "non-binary";
    data.avatar = AuthApi::SignUpRequestData::AvatarInfo{"5f4a5e85fa15980007ed7000", "3d", std::nullopt};
    data.capabilities = std::vector<std::string>{"a", "b"};
    data.unityBundleVersion = 12;
    data.advertisingIDs = {{"idfv", "X"}};
    EXPECT_EQ(
        partNames(data.multipartParts()),
        (std::vector<std::string>{"user_first_name", "mirevan_name", "mirevan_gender", "pronoun", "avatar_v2",
                                  "capabilities", "unity_bundle_version", "advertising_ids"}));

    AuthApi::SignUpRequestData bare;
    bare.capabilities = std::vector<std::string>{};
    EXPECT_EQ(partNames(bare.multipartParts()),
              (std::vector<std::string>{"user_first_name", "mirevan_name", "mirevan_gender"}));

    const AuthApi::PasswordSignUp password("sam@example.org", "pw", data);
    const AuthApi::FirebaseSignUp external("id-token", data);
    const std::string passwordForm = bodyText(*password.body());
    const std::string externalForm = bodyText(*external.body());
    EXPECT_LT(passwordForm.find("name=\"email\""), passwordForm.find("name=\"password\""));
    EXPECT_LT(passwordForm.find("name=\"password\""), passwordForm.find("name=\"user_first_name\""));
    EXPECT_LT(externalForm.find("name=\"firebase_project_id\"\r\n\r\nmirevan-auth"),
              externalForm.find("name=\"user_first_name\""));
    EXPECT_NE(passwordForm.find("\r\n\r\na,b\r\n"), std::string::npos);
    EXPECT_NE(passwordForm.find(R"({"id":"5f4a5e85fa15980007ed7000","type":"3d"})"), std::string::npos);
    // Every build has a boundary of its own.
    EXPECT_NE(bodyText(*password.body()).substr(0, 40), passwordForm.substr(0, 40));

    // A form body is logged as its size only: neither its password nor its token.
    EXPECT_EQ(loggableBody(passwordForm).find("pw\r\n"), std::string::npos);
    EXPECT_EQ(loggableBody(externalForm).find("id-token"), std::string::npos);
}

TEST(AuthApiRequestsTests, ContentVersionsAndPronounsReadAsTheBackendExpects) {
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> versions = {
        {"7", 7},
        {"+12", 12},
        {"-3", -3},
        {"1.2", std::nullopt},
        {"12a", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999", std::nullopt}};
    for (const auto& [text, number] : versions) EXPECT_EQ(unityBundleVersionNumber(text), number) << text;

    mirevan::testing::ScopedLogRecording log;
    EXPECT_EQ(technicalString(QZPronoun::he), "he");
    EXPECT_EQ(technicalString(QZPronoun::they), "they");
    EXPECT_EQ(technicalString(static_cast<QZPronoun>(9)), "unknown");
    EXPECT_EQ(log->lines().size(), 1u);
}

}  // namespace

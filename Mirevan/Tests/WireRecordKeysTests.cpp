// The reading and writing rules of the app's wire records beyond their samples: a required key that
// is missing or holds a value outside its enumeration fails the whole record at its path, optional
// keys are left out when empty, and the few records with rules of their own keep them.

#include <Mirevan/Model/DTO/AuthApi.h>
#include <Mirevan/Model/DTO/Avatar3D.h>
#include <Mirevan/Model/DTO/FeaturePopupData.h>
#include <Mirevan/Model/DTO/LoginRewardsDTO.h>
#include <Mirevan/Model/DTO/MemoryAPI.h>
#include <Mirevan/Model/DTO/MemoryDTO.h>
#include <Mirevan/Model/DTO/RelationshipStatusDTO.h>
#include <Mirevan/Model/DTO/RemoteSpeechProcessor.h>
#include <Mirevan/Model/DTO/StoreFrontDataDTO.h>
#include <Mirevan/Model/DTO/UnityBridge.h>
#include <Mirevan/Model/DTO/UserInterestsDTO.h>

#include <Backend/WireSamples.h>
#include <Core/CodingError.h>
#include <Core/JSONDecoder.h>
#include <Core/JSONEncoder.h>
#include <MirevanApi/ApiDateFormat.h>
#include <Utilities/LogMasking.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

using namespace mirevan;
using mirevan::backend::wireSample;
using nlohmann::json;

namespace {

template <class T>
json encoded(const T& value) {
    json out;
    platform::JSONEncoder().encodeValue(value, out);
    return out;
}

// The API client's decoder: the memory records carry its dates.
template <class T>
T decoded(const json& value) {
    return makeApiJsonDecoder().decodeValue<T>(value);
}

// The sample of `record` changed by `edit`.
json edited(const char* record, const std::function<void(json&)>& edit) {
    json sample = wireSample(record);
    edit(sample);
    return sample;
}

struct FailureRow {
    const char* name;
    std::function<void()> decode;
    // Where the decoding failed: the container's path, then the missing key.
    std::string path;
};

template <class T>
std::function<void()> decoding(json value) {
    return [value = std::move(value)] { decoded<T>(value); };
}

TEST(WireRecordKeysTest, aMissingOrUnknownRequiredValueFailsTheRecordAtItsPath) {
    using Unity::Bridge;
    const FailureRow rows[] = {
        {"interest without chosen",
         decoding<UserInterestsDTO>(
             edited("UserInterestsDTO", [](json& s) { s["interests"][1].erase("chosen"); })),
         "interests[1].chosen"},
        {"bundle version without url",
         decoding<Avatar3D::ResourcesVersionSource::UnityVersionDTO>(edited(
             "Avatar3D.ResourcesVersionSource.UnityVersionDTO", [](json& s) { s["bundle"].erase("url"); })),
         "bundle.url"},
        {"versions without ar_audio",
         decoding<Avatar3D::ResourcesVersionSource::UnityVersionDTO>(
             edited("Avatar3D.ResourcesVersionSource.UnityVersionDTO", [](json& s) { s.erase("ar_audio"); })),
         "ar_audio"},
        {"item status added", decoding<Bridge::ItemStatusInfo>(json{{"id", "outfit"}, {"action", "added"}}),
         "action"},
        {"command status ok", decoding<Bridge::CommandStatusPayload>(json{{"id", "cmd"}, {"status", "ok"}}),
         "status"},
        {"audio meta with an unknown animation",
         decoding<Avatar3D::ARAudioBundleMeta>(edited(
             "Avatar3D.ARAudioBundleMeta", [](json& s) { s["audio"][0]["target_animation"] = "wave"; })),
         "audio[0].target_animation"},
        {"claim status in lower case",
         decoding<LoginRewardsDTO>(
             edited("LoginRewardsDTO", [](json& s) { s["claim_status"] = "available"; })),
         "claim_status"},
        {"store tile without title_hex",
         decoding<StoreFrontDataDTO>(
             edited("StoreFrontDataDTO", [](json& s) { s["store_front_items"][1].erase("title_hex"); })),
         "store_front_items[1].title_hex"},
        {"popup to an unknown screen",
         decoding<FeaturePopupEventPayload>(
             edited("FeaturePopupEventPayload",
                    [](json& s) { s["navigation_popup"]["button_destination"] = "wallet"; })),
         "navigation_popup.button_destination"},
        {"status named for an unknown gender",
         decoding<RelationshipStatusListDTO>(edited(
             "RelationshipStatusListDTO", [](json& s) { s["statuses"][2]["name"]["other"] = "Mentor"; })),
         "statuses[2].name.other"},
        {"structured fact without title",
         decoding<MemoryDTO>(
             edited("MemoryDTO", [](json& s) { s["customer_structured_facts"][1].erase("title"); })),
         "customer_structured_facts[1].title"},
        {"person with a null read",
         decoding<MemoryDTO>(edited("MemoryDTO", [](json& s) { s["persons"][1]["read"] = nullptr; })),
         "persons[1].read"},
        {"auth type without id_type",
         decoding<AuthApi::GetAuthType::Response>(json{{"auth_type", "password"}}), "id_type"},
    };
    for (const auto& row : rows) {
        try {
            row.decode();
            ADD_FAILURE() << row.name << ": decoded";
        } catch (const platform::DecodingError& error) {
            std::string path = platform::describeCodingPath(error.codingPath());
            if (error.kind() == platform::DecodingError::Kind::keyNotFound)
                path += (path.empty() ? "" : ".") + error.key().stringValue;
            EXPECT_EQ(path, row.path) << row.name;
        }
    }
}

TEST(WireRecordKeysTest, emptyOptionalsAreLeftOutWhenWritten) {
    AuthApi::PasswordSignIn::RequestData signIn{"email", "alex@example.org", "secret", std::nullopt,
                                                std::nullopt};
    EXPECT_EQ(encoded(signIn),
              (json{{"id_type", "email"}, {"id_string", "alex@example.org"}, {"password", "secret"}}));

    MemoryAPI::Person::Create::RequestDTO person{"Mia", "sister", std::nullopt};
    EXPECT_EQ(encoded(person), (json{{"name", "Mia"}, {"relation_id", "sister"}}));

    MemoryAPI::Common::MarkRead::RequestDTO markRead;
    markRead.personIds = {"person_02"};
    EXPECT_EQ(encoded(markRead), (json{{"robot_unstructured_fact_ids", json::array()},
                                       {"robot_structured_fact_category_ids", json::array()},
                                       {"customer_unstructured_fact_ids", json::array()},
                                       {"customer_structured_fact_category_ids", json::array()},
                                       {"person_ids", {"person_02"}}}));

    RemoteSpeechProcessor::Payload endOfPhrase{{"chat", "bot", "phrase"}, std::nullopt};
    EXPECT_EQ(encoded(endOfPhrase),
              (json{{"meta", {{"chat_id", "chat"}, {"bot_id", "bot"}, {"client_token", "phrase"}}}}));

    const json versions =
        edited("Avatar3D.ResourcesVersionSource.UnityVersionDTO", [](json& s) { s.erase("ar_bundle"); });
    const auto dto = decoded<Avatar3D::ResourcesVersionSource::UnityVersionDTO>(versions);
    EXPECT_FALSE(dto.arBundle);
    EXPECT_EQ(encoded(dto), versions);

    Unity::Bridge::CommandWithID<Unity::Bridge::SendFpsCommand> fps{"cmd-1", {true, 0.5f}};
    EXPECT_EQ(encoded(fps), (json{{"id", "cmd-1"},
                                  {"command", "send_fps"},
                                  {"parameters", {{"enable", true}, {"update_every", 0.5}}}}));
}

TEST(WireRecordKeysTest, recordsWithRulesOfTheirOwn) {
    using AuthType = AuthApi::GetAuthType::Response::AuthType;
    EXPECT_EQ(
        decoded<AuthApi::GetAuthType::Response>(json{{"auth_type", "email"}, {"id_type", "email"}}).authType,
        AuthType::unknown);

    const auto advanced = decoded<FeaturePopupEventPayload>(edited(
        "FeaturePopupEventPayload", [](json& s) { s["navigation_popup"].erase("prompt_category_id"); }));
    EXPECT_EQ(advanced.navigationPopup.buttonDestination,
              FeaturePopupData::Destination(FeaturePopupData::AdvancedPrompt{std::nullopt}));
    const auto relationship =
        decoded<FeaturePopupEventPayload>(edited("FeaturePopupEventPayload", [](json& s) {
            s["navigation_popup"]["button_destination"] = "relationship_status";
        }));
    EXPECT_EQ(relationship.navigationPopup.buttonDestination,
              FeaturePopupData::Destination(FeaturePopupData::RelationshipStatus{}));

    const auto statuses = decoded<RelationshipStatusListDTO>(wireSample("RelationshipStatusListDTO"));
    EXPECT_EQ(statuses.statuses[2].nameByGenderRaw,
              (std::map<GenderDTO, std::string>{{GenderDTO::female, "Mentor"}, {GenderDTO::male, "Mentor"}}));
    EXPECT_EQ(statuses.statuses[1].nameByGenderRaw.at(GenderDTO::nonBinary), "Partner");

    const auto failed =
        decoded<Unity::Bridge::CommandStatusPayload>(json{{"id", "cmd"}, {"status", "ERROR"}}).status.value;
    ASSERT_TRUE(std::holds_alternative<Unity::Bridge::CommandStatus::Failure>(failed));
    EXPECT_FALSE(std::get<Unity::Bridge::CommandStatus::Failure>(failed).message);
}

TEST(WireRecordKeysTest, signInBodiesShowNoPasswordOrTokenInLogs) {
    const char* bodies[] = {"AuthApi.PasswordSignIn.RequestData", "AuthApi.FirebaseSignIn.RequestData",
                            "AuthApi.OnetimeTokenSignIn.RequestData", "AuthApi.AuthResponse.Credentials"};
    for (const char* record : bodies) {
        const json& sample = wireSample(record);
        const std::string logged = loggableBody(sample.dump());
        for (const char* secret : {"password", "firebase_token", "single_use_token", "auth_token"}) {
            if (!sample.contains(secret)) continue;
            EXPECT_EQ(logged.find(sample[secret].get<std::string>()), std::string::npos)
                << record << " " << secret;
        }
    }
}

}  // namespace

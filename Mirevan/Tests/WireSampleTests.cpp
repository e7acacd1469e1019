// Every wire record decoded from its server sample and encoded again must give the sample back: a key
// path that misses the server's key, or a transformer that loses a value, shows as a difference. The
// local backend answers with the same samples (<Backend/WireSamples.h>).

#include <Mirevan/Model/DTO/AuthApi.h>
#include <Mirevan/Model/DTO/Avatar3D.h>
#include <Mirevan/Model/DTO/ChatSocketEvents.h>
#include <Mirevan/Model/DTO/FeaturePopupData.h>
#include <Mirevan/Model/DTO/GetHelpItemsDataSource.h>
#include <Mirevan/Model/DTO/LoginRewardsDTO.h>
#include <Mirevan/Model/DTO/MemoryAPI.h>
#include <Mirevan/Model/DTO/MemoryDTO.h>
#include <Mirevan/Model/DTO/PersonalBotAPI.h>
#include <Mirevan/Model/DTO/RelationshipStatusDTO.h>
#include <Mirevan/Model/DTO/RemoteSpeechProcessor.h>
#include <Mirevan/Model/DTO/StoreFrontDataDTO.h>
#include <Mirevan/Model/DTO/UnityBridge.h>
#include <Mirevan/Model/DTO/UserInterestsDTO.h>
#include <Mirevan/Model/DTO/WalletNetworkNegotiator.h>
#include <Mirevan/Model/Entities/AvatarEntity.h>
#include <Mirevan/Model/Entities/BriefMissionEntity.h>
#include <Mirevan/Model/Entities/BundleInfoEntity.h>
#include <Mirevan/Model/Entities/EntityDateCoding.h>
#include <Mirevan/Model/Entities/QZBadgeEntity.h>
#include <Mirevan/Model/Entities/QZLibraryEntity.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Model/Entities/QZMessageReactionEntity.h>
#include <Mirevan/Model/Entities/QZMissionEntity.h>
#include <Mirevan/Model/Entities/QZReminderEntity.h>
#include <Mirevan/Model/Entities/QZSpotlightEntity.h>
#include <Mirevan/Model/Entities/QZUserProfileEntity.h>
#include <Mirevan/Model/Entities/RoomItemVariationEntity.h>
#include <Mirevan/Model/Entities/SavedDiaryContentEntity.h>
#include <Mirevan/Model/Entities/SavedMessagesContentEntryEntity.h>
#include <Mirevan/Model/Entities/TrackEntity.h>
#include <Mirevan/Model/Entities/UnityItemEntity.h>
#include <Mirevan/Networking/NetworkLoader/ServerDateFormatter.h>
#include <Mirevan/Services/BackgroundMusic/MediaApi.h>
#include <Mirevan/Services/ChatElements/ChatElement.h>
#include <Mirevan/Services/ChatSuggestion/SuggestionModel.h>
#include <Mirevan/Services/DialogVersion/DialogVersionApi.h>
#include <Mirevan/Services/Entities/QZAppUpdateInfo.h>
#include <Mirevan/Services/Entities/QZEntityMapperService.h>
#include <Mirevan/Services/Entities/QZIdWithTimestamp.h>
#include <Mirevan/Services/FeatureState/FeatureState.h>
#include <Mirevan/Services/Session/QZSessionService.h>
#include <Mirevan/Services/TavelPromo/TavelPromoApi.h>

#include <Backend/WireSamples.h>
#include <Core/JSONEncoder.h>
#include <Core/TimeZone.h>
#include <Experiments/FeatureFlagsApi.h>
#include <MirevanApi/ApiDateFormat.h>
#include <MirevanApi/ApiError.h>
#include <MirevanApi/Socket/SocketApiTypes.h>
#include <MirevanApi/UrlDTO.h>
#include <ObjectStore/ObjectSchema.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace mirevan;
using mirevan::backend::wireSample;
using nlohmann::json;

namespace {

// --- entities, mapped by their key-path tables

struct EntityRow {
    const char* record;
    const platform::db::ObjectSchema& (*schema)();
};

void PrintTo(const EntityRow& row, std::ostream* out) {
    *out << row.record;
}

class EntityWireSampleTests : public ::testing::TestWithParam<EntityRow> {};

TEST_P(EntityWireSampleTests, decodesAndEncodesBackToTheSample) {
    const json& sample = wireSample(GetParam().record);
    const auto entities = QZEntityMapperService::mapEntities(GetParam().schema(), sample);
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(entities.front()->toJSON(), sample) << "encoded: " << entities.front()->toJSON().dump(2);
    // The detached copy the services store and hand around keeps every mapped value too.
    EXPECT_EQ(entities.front()->safeCopy()->toJSON(), sample);
}

// Entities without a key-path table have no wire form: the upload descriptors, string wrappers, body
// customizations (inside an avatar's "body_type"), prompt environments and memory facts are made on
// the device.
INSTANTIATE_TEST_SUITE_P(
    Entities, EntityWireSampleTests,
    ::testing::Values(EntityRow{"QZUserProfileEntity", &QZUserProfileEntity::schema},
                      EntityRow{"QZBotEntity", &QZBotEntity::schema},
                      EntityRow{"QZBotMoodEntity", &QZBotMoodEntity::schema},
                      EntityRow{"QZBotStatsEntity", &QZBotStatsEntity::schema},
                      EntityRow{"QZBadgeEntity", &QZBadgeEntity::schema},
                      EntityRow{"QZChatEntity", &QZChatEntity::schema},
                      EntityRow{"QZMessageEntity", &QZMessageEntity::schema},
                      EntityRow{"QZMessageContentEntity", &QZMessageContentEntity::schema},
                      EntityRow{"QZMessageReactionEntity", &QZMessageReactionEntity::schema},
                      EntityRow{"QZMediaPreviewEntity", &QZMediaPreviewEntity::schema},
                      EntityRow{"QZWidgetEntity", &QZWidgetEntity::schema},
                      EntityRow{"QZSelectItemEntity", &QZSelectItemEntity::schema},
                      EntityRow{"QZWidgetResponseEntity", &QZWidgetResponseEntity::schema},
                      EntityRow{"BriefMissionEntity", &BriefMissionEntity::schema},
                      EntityRow{"QZMissionEntity", &QZMissionEntity::schema},
                      EntityRow{"QZSpotlightEntity", &QZSpotlightEntity::schema},
                      EntityRow{"TrackEntity", &TrackEntity::schema},
                      EntityRow{"TrackCategoryEntity", &TrackCategoryEntity::schema},
                      EntityRow{"QZLibraryEntity", &QZLibraryEntity::schema},
                      EntityRow{"QZReminderEntity", &QZReminderEntity::schema},
                      EntityRow{"AvatarEntity", &AvatarEntity::schema},
                      EntityRow{"SelectedAvatarEntity", &SelectedAvatarEntity::schema},
                      EntityRow{"AvatarCustomizationItemEntity", &AvatarCustomizationItemEntity::schema},
                      EntityRow{"RoomItemVariationEntity", &RoomItemVariationEntity::schema},
                      EntityRow{"UnityItemEntity", &UnityItemEntity::schema},
                      EntityRow{"BundleInfoEntity", &BundleInfoEntity::schema},
                      EntityRow{"SavedDiaryContentEntity", &SavedDiaryContentEntity::schema},
                      EntityRow{"SavedMessagesContentEntryEntity", &SavedMessagesContentEntryEntity::schema}),
    [](const auto& info) { return std::string(info.param.record); });

// --- records with a coding declaration, read and written by the platform's JSON coders

struct CodingRow {
    const char* record;
    std::function<json(const json&)> roundTrip;
};

void PrintTo(const CodingRow& row, std::ostream* out) {
    *out << row.record;
}

// Decodes and encodes with the coders the app uses for the record.
template <class T>
std::function<json(const json&)> coded(platform::JSONDecoder decoder = {},
                                       platform::JSONEncoder encoder = {}) {
    return [decoder, encoder](const json& sample) {
        json out;
        encoder.encodeValue(decoder.decodeValue<T>(sample), out);
        return out;
    };
}

platform::JSONDecoder iso8601Decoder() {
    platform::JSONDecoder decoder;
    decoder.dateDecodingStrategy = platform::DateDecodingStrategy::iso8601();
    return decoder;
}

platform::JSONEncoder iso8601Encoder() {
    platform::JSONEncoder encoder;
    encoder.dateEncodingStrategy = platform::DateEncodingStrategy::iso8601();
    return encoder;
}

// Error bodies are only ever read: the row writes back what was read under the keys it was read from.
json writtenBack(const ApiError<ApiErrorPayload::ErrorCode<std::int64_t>>& error) {
    return {{"error_code", error.payload.code},
            {"error_title", error.title.value_or("")},
            {"error_message", error.message.value_or("")},
            {"technical_message", error.technicalMessage.value_or("")}};
}

platform::JSONDecoder networkLoaderDecoder() {
    platform::JSONDecoder decoder;
    decoder.dateDecodingStrategy = platform::DateDecodingStrategy::formatted(serverDateFormatter());
    return decoder;
}

platform::JSONEncoder networkLoaderEncoder() {
    platform::JSONEncoder encoder;
    encoder.dateEncodingStrategy = platform::DateEncodingStrategy::formatted(serverDateFormatter());
    return encoder;
}

const std::vector<CodingRow>& codingRows() {
    static const std::vector<CodingRow> rows = {
        {"QZIdWithTimestamp", coded<QZIdWithTimestamp>(iso8601Decoder(), iso8601Encoder())},
        {"QZAppUpdateInfo", coded<QZAppUpdateInfo>()},
        {"SuggestionModel", coded<ChatSuggestion::SuggestionModel>()},
        {"DialogVersionApi.VersionDTO", coded<DialogVersionApi::VersionDTO>(makeApiJsonDecoder())},
        {"DialogVersionApi.SetVersionBody", coded<DialogVersionApi::SetVersionBody>(makeApiJsonDecoder())},
        {"MediaApi.MusicTrackDTO", coded<MediaApi::MusicTrackDTO>(makeApiJsonDecoder())},
        {"TavelPromoApi.PromoDTO",
         coded<TavelPromoApi::PromoDTO>(makeApiJsonDecoder(), makeApiJsonEncoder())},
        {"FeatureFlagsApi.FeatureFlagsResponse",
         coded<FeatureFlagsApi::FeatureFlagsResponse>(makeApiJsonDecoder())},
        {"FeatureState", coded<FeatureState>(makeApiJsonDecoder(), makeApiJsonEncoder())},
        {"UrlDTO", coded<UrlDTO>()},
        {"QZSessionInitResponse",
         [](const json& sample) {
             platform::JSONEncoder encoder;
             encoder.dateEncodingStrategy = entityDateEncodingStrategy();
             json out;
             encoder.encodeValue(QZSessionInitResponse::fromJSON(sample), out);
             return out;
         }},
        {"ChatElement",
         [](const json& sample) {
             json out;
             makeApiJsonEncoder().encodeValue(ChatElementsService::ChatElement::decode(sample), out);
             return out;
         }},
        // Loaded through the network loader, with server dates.
        {"UserInterestsDTO", coded<UserInterestsDTO>(networkLoaderDecoder(), networkLoaderEncoder())},
        {"RelationshipStatusListDTO", coded<RelationshipStatusListDTO>(networkLoaderDecoder())},
        {"StoreFrontDataDTO", coded<StoreFrontDataDTO>(networkLoaderDecoder())},
        {"Avatar3D.ResourcesVersionSource.UnityVersionDTO",
         coded<Avatar3D::ResourcesVersionSource::UnityVersionDTO>(networkLoaderDecoder())},
        {"WalletNetworkNegotiator.GemConversionModel",
         coded<WalletNetworkNegotiator::GemConversionModel>(networkLoaderDecoder())},
        {"GetHelpItemsDataSource.HelpDataModel",
         coded<GetHelpItemsDataSource::HelpDataModel>(networkLoaderDecoder())},
        {"FeaturePopupEventPayload", coded<FeaturePopupEventPayload>(networkLoaderDecoder())},
        {"Chat.AdvancedAISocketClient.AvailableMessagesDTO",
         coded<Chat::AdvancedAISocketClient::AvailableMessagesDTO>(networkLoaderDecoder())},
        {"DiaryUnreadStateRepository.UnreadState",
         coded<DiaryUnreadStateRepository::UnreadState>(networkLoaderDecoder())},
        {"RemoteSpeechProcessor.RecognizedMessage", coded<RemoteSpeechProcessor::RecognizedMessage>()},
        {"RemoteSpeechProcessor.Payload", coded<RemoteSpeechProcessor::Payload>()},
        // The 3D scene's bridge.
        {"Unity.Bridge.CommandWithID",
         [](const json& sample) {
             // Written only: the command is made from the sample's parameters.
             Unity::Bridge::CommandWithID<Unity::Bridge::SendFpsCommand> command{
                 sample.at("id").get<std::string>(),
                 platform::JSONDecoder().decodeValue<Unity::Bridge::SendFpsCommand>(sample.at("parameters"))};
             json out;
             platform::JSONEncoder().encodeValue(command, out);
             return out;
         }},
        {"Unity.Bridge.ItemStatusInfo", coded<Unity::Bridge::ItemStatusInfo>()},
        {"Unity.Bridge.CommandStatusPayload", coded<Unity::Bridge::CommandStatusPayload>()},
        {"Unity.BodyCustomizationItem", coded<Unity::BodyCustomizationItem>()},
        {"Avatar3D.AnimationEvent", coded<Avatar3D::AnimationEvent>()},
        {"Avatar3D.ARAudioBundleMeta", coded<Avatar3D::ARAudioBundleMeta>()},
        // The API client's records, with its dates.
        {"PersonalBotAPI.Images.BotInfo", coded<PersonalBotAPI::Images::BotInfo>(makeApiJsonDecoder())},
        {"PersonalBotAPI.Images.Response", coded<PersonalBotAPI::Images::Response>(makeApiJsonDecoder())},
        {"BotImagesDTO", coded<BotImagesDTO>(makeApiJsonDecoder(), makeApiJsonEncoder())},
        {"LoginRewardsDTO", coded<LoginRewardsDTO>(makeApiJsonDecoder())},
        {"MemoryDTO", coded<MemoryDTO>(makeApiJsonDecoder(), makeApiJsonEncoder())},
        {"MemoryPersonRelationDTO", coded<MemoryPersonRelationDTO>(makeApiJsonDecoder())},
        {"MemoryFactCategoryDTO", coded<MemoryFactCategoryDTO>(makeApiJsonDecoder())},
        {"MemoryAPI.Person.RequestDTO", coded<MemoryAPI::Person::Create::RequestDTO>(makeApiJsonDecoder())},
        {"MemoryAPI.StructuredFact.Create.RequestDTO",
         coded<MemoryAPI::StructuredFact::Create::RequestDTO>(makeApiJsonDecoder())},
        {"MemoryAPI.StructuredFact.Update.RequestDTO",
         coded<MemoryAPI::StructuredFact::Update::RequestDTO>(makeApiJsonDecoder())},
        {"MemoryAPI.UnstructuredFact.RequestDTO",
         coded<MemoryAPI::UnstructuredFact::Create::RequestDTO>(makeApiJsonDecoder())},
        {"MemoryAPI.Common.MarkRead.RequestDTO",
         coded<MemoryAPI::Common::MarkRead::RequestDTO>(makeApiJsonDecoder())},
        {"AuthApi.PasswordSignIn.RequestData",
         coded<AuthApi::PasswordSignIn::RequestData>(makeApiJsonDecoder())},
        {"AuthApi.FirebaseSignIn.RequestData",
         coded<AuthApi::FirebaseSignIn::RequestData>(makeApiJsonDecoder())},
        {"AuthApi.OnetimeTokenSignIn.RequestData",
         coded<AuthApi::OnetimeTokenSignIn::RequestData>(makeApiJsonDecoder())},
        {"AuthApi.AuthResponse.Credentials", coded<AuthApi::AuthResponse::Credentials>(makeApiJsonDecoder())},
        {"AuthApi.GetAuthType.Response", coded<AuthApi::GetAuthType::Response>(makeApiJsonDecoder())},
        {"AuthApi.RecoverPassword.RequestData",
         coded<AuthApi::RecoverPassword::RequestData>(makeApiJsonDecoder())},
        {"AuthApi.RecoverPassword.Response", coded<AuthApi::RecoverPassword::Response>(makeApiJsonDecoder())},
        {"AuthApi.SignUpRequestData.AvatarInfo",
         coded<AuthApi::SignUpRequestData::AvatarInfo>(makeApiJsonDecoder())},
        {"AuthApi.SignUpRequestData.AdCampain",
         coded<AuthApi::SignUpRequestData::AdCampain>(makeApiJsonDecoder())},
        {"AuthApi.SignUpErrorPayload", coded<AuthApi::SignUpErrorPayload>(makeApiJsonDecoder())},
        {"ApiError",
         [](const json& sample) {
             return writtenBack(
                 makeApiJsonDecoder().decodeValue<ApiError<ApiErrorPayload::ErrorCode<std::int64_t>>>(
                     sample));
         }},
        {"SocketApiError",
         [](const json& sample) {
             const auto error = platform::JSONDecoder().decodeValue<SocketApiError>(sample);
             return json{{"error_code", error.errorCode == SocketApiError::ErrorCode::unauthorized ? 1 : -1},
                         {"error_message", error.errorMessage.value_or("")}};
         }},
    };
    return rows;
}

class CodingWireSampleTests : public ::testing::TestWithParam<CodingRow> {
protected:
    // The API's dates are written in the device's zone; the samples are in UTC.
    CodingWireSampleTests() { platform::TimeZone::setCurrent(platform::TimeZone::gmt()); }
    ~CodingWireSampleTests() override { platform::TimeZone::setCurrent(std::nullopt); }
};

TEST_P(CodingWireSampleTests, decodesAndEncodesBackToTheSample) {
    const json& sample = wireSample(GetParam().record);
    EXPECT_EQ(GetParam().roundTrip(sample), sample);
}

INSTANTIATE_TEST_SUITE_P(Records, CodingWireSampleTests, ::testing::ValuesIn(codingRows()),
                         [](const auto& info) {
                             std::string name = info.param.record;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

}  // namespace

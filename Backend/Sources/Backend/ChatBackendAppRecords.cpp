#include "Backend/ChatBackendAppRecords.h"
#include "Backend/Answers.h"

#include "Backend/ChatBackend.h"
#include "Backend/WireSamples.h"

#include <algorithm>

namespace mirevan::backend {

using nlohmann::json;

namespace {

// The chosen ids of a {"interests": [ids]} body; none when the body is not of that shape.
std::optional<std::vector<std::string>> chosenIds(const std::string& body) {
    const json parsed = json::parse(body, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("interests") || !parsed["interests"].is_array())
        return std::nullopt;
    std::vector<std::string> ids;
    for (const auto& id : parsed["interests"]) {
        if (!id.is_string()) return std::nullopt;
        ids.push_back(id.get<std::string>());
    }
    return ids;
}

}  // namespace

void ChatBackendAppRecords::installRoutes(HandlerTable& routes, const Authorize& authorized) {
    // A route answering a sample as it stands.
    auto sample = [this, &routes, &authorized](const std::string& path, const std::string& record,
                                               bool asArray) {
        routes.on("GET", path, authorized([this, path, record, asArray](const ChatAccount&, const Request&) {
                      if (auto failed = begin("GET", path)) return *failed;
                      const json& body = wireSample(record);
                      return Response::json(200, (asArray ? json::array({body}) : body).dump());
                  }));
    };
    sample("get_help", "GetHelpItemsDataSource.HelpDataModel", false);
    sample("relationship_statuses", "RelationshipStatusListDTO", false);
    sample("store/storefront_v2", "StoreFrontDataDTO", false);
    sample("store/gem_conversions", "WalletNetworkNegotiator.GemConversionModel", true);
    sample("3d_avatar_v2/binaries/ios", "Avatar3D.ResourcesVersionSource.UnityVersionDTO", false);

    routes.on("GET", "feature_flags", authorized([this](const ChatAccount& account, const Request&) {
                  if (auto failed = begin("GET", "feature_flags")) return *failed;
                  std::lock_guard lock(mutex_);
                  json body = wireSample("FeatureFlagsApi.FeatureFlagsResponse");
                  if (const auto flags = featureFlags_.find(account.userId); flags != featureFlags_.end()) {
                      body["features"] = json::array();
                      for (const auto& [name, value] : flags->second)
                          body["features"].push_back({{"feature_name", name}, {"feature_value", value}});
                  } else if (!defaultFeatureFlags_.empty()) {
                      json features = json::array();
                      for (const auto& feature : body.value("features", json::array()))
                          if (!defaultFeatureFlags_.contains(feature.value("feature_name", "")))
                              features.push_back(feature);
                      for (const auto& [name, value] : defaultFeatureFlags_)
                          features.push_back({{"feature_name", name}, {"feature_value", value}});
                      body["features"] = std::move(features);
                  }
                  return Response::json(200, body.dump());
              }));
    routes.on("GET", "user_interests", authorized([this](const ChatAccount& account, const Request&) {
                  if (auto failed = begin("GET", "user_interests")) return *failed;
                  return Response::json(200, interests(account.userId).dump());
              }));
    routes.on("POST", "user_interests",
              authorized([this](const ChatAccount& account, const Request& request) {
                  if (auto failed = begin("POST", "user_interests")) return *failed;
                  const auto ids = chosenIds(request.body);
                  if (!ids) return badRequest("Expected {\"interests\": [ids]}");
                  json listed = interests(account.userId);
                  for (auto& item : listed["interests"])
                      item["chosen"] =
                          std::find(ids->begin(), ids->end(), item["id"].get<std::string>()) != ids->end();
                  std::lock_guard lock(mutex_);
                  interests_[account.userId] = std::move(listed);
                  return Response::text(200, "OK");
              }));
    routes.on("PUT", "feature_state", authorized([this](const ChatAccount& account, const Request& request) {
                  if (auto failed = begin("PUT", "feature_state")) return *failed;
                  json state = json::parse(request.body, nullptr, false);
                  if (!state.is_object()) return badRequest("Expected a JSON object");
                  std::lock_guard lock(mutex_);
                  featureStates_[account.userId] = state;
                  return Response::json(200, state.dump());
              }));
}

std::optional<std::string> ChatBackendAppRecords::socketBody(const std::string& eventName) {
    static const std::map<std::string, std::string> records = {
        {"navigation_popup", "FeaturePopupEventPayload"},
        {"save_chat_item_success", "ChatElement"},
        {"advanced_ai_messages", "Chat.AdvancedAISocketClient.AvailableMessagesDTO"},
        {"diary_unread_update", "DiaryUnreadStateRepository.UnreadState"},
        {"voice_message_recognized", "RemoteSpeechProcessor.RecognizedMessage"},
    };
    const auto found = records.find(eventName);
    if (found == records.end()) return std::nullopt;
    return wireSample(found->second).dump();
}

json ChatBackendAppRecords::interests(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    const auto found = interests_.find(userId);
    return found != interests_.end() ? found->second : wireSample("UserInterestsDTO");
}

json ChatBackendAppRecords::featureState(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    const auto found = featureStates_.find(userId);
    return found != featureStates_.end() ? found->second : json();
}

void ChatBackendAppRecords::setFeatureFlags(const std::string& userId, std::map<std::string, bool> flags) {
    std::lock_guard lock(mutex_);
    featureFlags_[userId] = std::move(flags);
}

void ChatBackendAppRecords::setDefaultFeatureFlags(std::map<std::string, bool> flags) {
    std::lock_guard lock(mutex_);
    defaultFeatureFlags_ = std::move(flags);
}

void ChatBackendAppRecords::failNextRequests(const std::string& method, const std::string& path, int status,
                                             int count) {
    std::lock_guard lock(mutex_);
    failures_[{method, path}] = {status, count};
}

int ChatBackendAppRecords::requestCount(const std::string& method, const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = requestCounts_.find({method, path});
    return found != requestCounts_.end() ? found->second : 0;
}

std::optional<Response> ChatBackendAppRecords::begin(const std::string& method, const std::string& path) {
    std::lock_guard lock(mutex_);
    ++requestCounts_[{method, path}];
    auto found = failures_.find({method, path});
    if (found == failures_.end() || found->second.second == 0) return std::nullopt;
    --found->second.second;
    const int status = found->second.first;
    if (status == 0) return Response::drop();
    if (status < 0) return Response::stall();
    return apiError(status, kBadRequest, "Injected failure");
}

}  // namespace mirevan::backend

#include <Mirevan/Model/Entities/QZUserProfileEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

#include <ObjectStore/DatabaseInstance.h>

namespace mirevan {
namespace {

using json = nlohmann::json;

// A JSON list kept as its text.
JSONKeyMapping listAsText(std::string property, std::string keyPath,
                          std::optional<std::string> QZUserProfileEntity::*member) {
    return {std::move(property), std::move(keyPath),
            [member](QZBaseEntity& entity, const json& value) {
                if (!value.is_array()) mapping::mismatch("an array", value);
                static_cast<QZUserProfileEntity&>(entity).*member = value.dump();
            },
            [member](const QZBaseEntity& entity) {
                const auto& text = static_cast<const QZUserProfileEntity&>(entity).*member;
                return text ? json::parse(*text, nullptr, false) : json();
            }};
}

}  // namespace

const platform::db::ObjectSchema& QZUserProfileEntity::schema() {
    using P = QZUserProfileEntity;
    static const auto schema =
        platform::db::ObjectSchema::of<P>("QZUserProfileEntity",
                                          {{"id", &P::id},
                                           {"lastUpdated", &P::lastUpdated},
                                           {"email", &P::email},
                                           {"emailVerified", &P::emailVerified},
                                           {"phoneNumber", &P::phoneNumber},
                                           {"firstName", &P::firstName},
                                           {"lastName", &P::lastName},
                                           {"voiceId", &P::voiceId},
                                           {"birthday", &P::birthday},
                                           {"ageGateStatus", &P::ageGateStatus},
                                           {"birthdayUpdateTimeout", &P::birthdayUpdateTimeout},
                                           {"onboardingState", &P::onboardingState},
                                           {"relationshipStatus", &P::relationshipStatus},
                                           {"pushNotificationsEnabled", &P::pushNotificationsEnabled},
                                           {"pronoun", &P::pronoun},
                                           {"goals", &P::goals},
                                           {"dailyRoutines", &P::dailyRoutines}},
                                          "id");
    return schema;
}

const JSONKeyPathTable& QZUserProfileEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    using P = QZUserProfileEntity;
    static const JSONKeyPathTable table = {
        key("id", "id", &P::id),
        key("lastUpdated", "last_updated", &P::lastUpdated),
        key("email", "email_settings.email", &P::email),
        key("emailVerified", "email_verified", &P::emailVerified),
        key("phoneNumber", "phone_number", &P::phoneNumber),
        key("firstName", "first_name", &P::firstName),
        key("lastName", "last_name", &P::lastName),
        key("voiceId", "voice_id", &P::voiceId),
        key("birthday", "birthday_iso", &P::birthday),
        named("ageGateStatus", "birthday_status", &P::ageGateStatus, QZStringToAgeGateStatusTransformerName),
        key("birthdayUpdateTimeout", "birthday_locked_until", &P::birthdayUpdateTimeout),
        key("onboardingState", "onboarding_state", &P::onboardingState),
        key("relationshipStatus", "relationship_status", &P::relationshipStatus),
        key("pushNotificationsEnabled", "push_notifications_enabled", &P::pushNotificationsEnabled),
        key("pronoun", "pronoun", &P::pronoun),
        listAsText("goals", "goals", &P::goals),
        listAsText("dailyRoutines", "routines", &P::dailyRoutines),
    };
    return table;
}

bool QZUserProfileEntity::isLoggedIn() const {
    return (email && !email->empty()) || (phoneNumber && !phoneNumber->empty());
}

bool QZUserProfileEntity::canShowProfile() const {
    return isLoggedIn() || onboardingState == 3 || onboardingState == 4;
}

bool QZUserProfileEntity::wantsEmailAndPassword() const {
    return (!email || email->empty()) && phoneNumber && !phoneNumber->empty();
}

std::shared_ptr<QZUserProfileEntity> QZUserProfileEntity::myProfile() {
    return platform::db::DatabaseInstance::defaultInstance()->objects<QZUserProfileEntity>().first();
}

std::shared_ptr<QZUserProfileEntity> QZUserProfileEntity::objectForPrimaryKey(const std::string& id) {
    return platform::db::DatabaseInstance::defaultInstance()->object<QZUserProfileEntity>(id);
}

}  // namespace mirevan

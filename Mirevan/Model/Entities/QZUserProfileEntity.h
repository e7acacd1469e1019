#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

// The stored profile of the signed-in user.
class QZUserProfileEntity : public platform::db::Model<QZUserProfileEntity, QZBaseEntity> {
public:
    std::string id;
    platform::Date lastUpdated;
    std::optional<std::string> email;
    bool emailVerified = false;
    std::optional<std::string> phoneNumber;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> voiceId;
    std::optional<std::string> birthday;  // "yyyy-MM-dd"
    std::int64_t ageGateStatus = 0;       // 0 age requested, 1 locked, 2 passed
    std::optional<platform::Date> birthdayUpdateTimeout;
    std::int64_t onboardingState = 0;
    std::optional<std::string> relationshipStatus;
    bool pushNotificationsEnabled = false;
    std::int64_t pronoun = 0;
    std::optional<std::string> goals;          // the JSON list as text
    std::optional<std::string> dailyRoutines;  // the JSON list as text

    bool isLoggedIn() const;
    bool canShowProfile() const;
    bool wantsEmailAndPassword() const;

    static std::shared_ptr<QZUserProfileEntity> myProfile();
    static std::shared_ptr<QZUserProfileEntity> objectForPrimaryKey(const std::string& id);

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan

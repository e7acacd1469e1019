#pragma once

#include <Core/Date.h>
#include <Reactive/MutableProperty.h>
#include <Reactive/Signal.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

class QZIdentityService;

// Small device-wide settings and counters: the capability toggles granted at session start, the
// launch counter, the prompt flags, and a few run-time flags. Persistent values live in the standard
// user defaults (an absent value reads as false or 0); the others only for the run. resetLoginInfo
// forgets what belongs to the signed-in user.
class QZSettingsService {
public:
    struct Keys {
        static constexpr std::string_view isVoiceEnabled = "IsVoiceEnabled";
        static constexpr std::string_view launchCount = "AuthorizedLaunchCountName";
        static constexpr std::string_view firstAppLaunch = "FirstAppLaunchName";
        static constexpr std::string_view relationshipStatusChangedOnce = "RelationshipStatusAdvertisedKey";
        static constexpr std::string_view rateUsShown = "RateUsNoNeedName";
        static constexpr std::string_view feedbackHintShown = "FeedbackHintShown";
        static constexpr std::string_view hasUserGoneToAppstoreForReview = "HasUserGoneToAppstorName";
        static constexpr std::string_view avatarNotificationShown = "avatarNotificationShown";
        static constexpr std::string_view tracksLastSeenDates = "tracksLastSeenDates";
        static constexpr std::string_view lastHiddenWidgetId = "lastHiddenWidgetIdKey";
        static constexpr std::string_view lastSkippedWidgetId = "lastSkippedWidgetIdKey";
    };

    QZSettingsService();

    // The identity tells whether a user is signed in (for the launch counter).
    void setIdentity(std::weak_ptr<QZIdentityService> identity) { identity_ = std::move(identity); }

    // The name of each observable property ("isVoiceEnabled", "launchCount", "isFirstAppLaunch",
    // "avatarNotificationShown") after its stored value changed.
    platform::Signal<std::string, platform::Never> changes() const { return changes_.first; }

    void updateTogglesWithCapabilities(const std::vector<std::string>& capabilities);

    bool isVoiceEnabled() const;
    void setIsVoiceEnabled(bool enabled);

    std::int64_t launchCount() const;
    void increaseLaunchCount();
    void increaseLaunchCountIfAuthorized();
    bool isFirstAppLaunch() const;
    void appLaunchedFirstTime();

    bool isRelationshipStatusChangedOnce() const;
    void setIsRelationshipStatusChangedOnce(bool value);
    bool rateUsShown() const;
    void setRateUsShown();
    bool isFeedbackHintNeeded() const;
    void setFeedbackHintShown();
    bool hasUserGoneToAppstoreForReview() const;
    void setHasUserGoneToAppstoreForReview(bool value);

    bool avatarNotificationShown() const;
    void setAvatarNotificationShown(bool value);
    std::map<std::string, platform::Date> tracksLastSeenDates() const;
    void setTracksLastSeenDates(const std::map<std::string, platform::Date>& dates);
    std::optional<std::string> lastHiddenWidgetId() const;
    void setLastHiddenWidgetId(const std::optional<std::string>& id);
    std::optional<std::string> lastSkippedWidgetId() const;
    void setLastSkippedWidgetId(const std::optional<std::string>& id);

    // In-memory values, false or 0 at every launch.
    std::int64_t sessionFeedbackCount = 0;
    // Set by a forced update notice; the sync service keeps the chat socket closed while it holds.
    platform::MutableProperty<bool> connectionForbiddenDueToForceUpdate{false};
    bool haveBeenReboarding = false;
    bool isRemindersEnabled = false;
    bool isWheelOfFortuneEnabled = false;
    bool isAdvancedAIPromptsEnabled = false;
    bool isPersonalityCardsEnabled = false;

    // Forgets the signed-in user's counters and prompt flags; the voice toggle and the first-launch
    // flag stay.
    void resetLoginInfo();

private:
    void resetWidgetIds();
    void announce(std::string property) const;

    std::weak_ptr<QZIdentityService> identity_;
    std::pair<platform::Signal<std::string, platform::Never>,
              platform::Observer<std::string, platform::Never>>
        changes_;
};

}  // namespace mirevan

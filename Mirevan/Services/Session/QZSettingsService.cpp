#include <KeyValueStorage/QZSettingsStorageService.h>
#include <Mirevan/Services/Session/QZIdentityService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>

#include <Core/JSONDecoder.h>
#include <Core/JSONEncoder.h>
#include <Logger/Logger.h>

#include <algorithm>

namespace mirevan {

namespace {

using Storage = QZSettingsStorageService;

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<std::string> storedString(std::string_view key) {
    auto value = Storage::valueForKey(key);
    if (!value) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&*value)) return *text;
    return std::nullopt;
}

}  // namespace

QZSettingsService::QZSettingsService() : changes_(platform::Signal<std::string, platform::Never>::pipe()) {}

void QZSettingsService::announce(std::string property) const {
    changes_.second.send(std::move(property));
}

void QZSettingsService::updateTogglesWithCapabilities(const std::vector<std::string>& capabilities) {
    setIsVoiceEnabled(contains(capabilities, "voice_mode"));
    isRemindersEnabled = contains(capabilities, "reminders");
    isWheelOfFortuneEnabled = contains(capabilities, "wheel_of_fortune");
    isAdvancedAIPromptsEnabled = contains(capabilities, "advanced_ai_prompts_v2");
    isPersonalityCardsEnabled = contains(capabilities, "personality_cards");
}

bool QZSettingsService::isVoiceEnabled() const {
    return Storage::boolForKey(Keys::isVoiceEnabled);
}

void QZSettingsService::setIsVoiceEnabled(bool enabled) {
    if (Storage::valueForKey(Keys::isVoiceEnabled) && isVoiceEnabled() == enabled) return;
    Storage::setValue(enabled, Keys::isVoiceEnabled);
    announce("isVoiceEnabled");
}

std::int64_t QZSettingsService::launchCount() const {
    return Storage::integerForKey(Keys::launchCount);
}

void QZSettingsService::increaseLaunchCount() {
    Storage::setValue(launchCount() + 1, Keys::launchCount);
    announce("launchCount");
}

void QZSettingsService::increaseLaunchCountIfAuthorized() {
    auto identity = identity_.lock();
    if (identity && identity->loggedIn()) increaseLaunchCount();
}

bool QZSettingsService::isFirstAppLaunch() const {
    return !Storage::boolForKey(Keys::firstAppLaunch);
}

void QZSettingsService::appLaunchedFirstTime() {
    Storage::setValue(true, Keys::firstAppLaunch);
    announce("isFirstAppLaunch");
}

bool QZSettingsService::isRelationshipStatusChangedOnce() const {
    return Storage::boolForKey(Keys::relationshipStatusChangedOnce);
}

void QZSettingsService::setIsRelationshipStatusChangedOnce(bool value) {
    Storage::setValue(value, Keys::relationshipStatusChangedOnce);
}

bool QZSettingsService::rateUsShown() const {
    return Storage::boolForKey(Keys::rateUsShown);
}
void QZSettingsService::setRateUsShown() {
    Storage::setValue(true, Keys::rateUsShown);
}

bool QZSettingsService::isFeedbackHintNeeded() const {
    return !Storage::boolForKey(Keys::feedbackHintShown);
}
void QZSettingsService::setFeedbackHintShown() {
    Storage::setValue(true, Keys::feedbackHintShown);
}

bool QZSettingsService::hasUserGoneToAppstoreForReview() const {
    return Storage::boolForKey(Keys::hasUserGoneToAppstoreForReview);
}

void QZSettingsService::setHasUserGoneToAppstoreForReview(bool value) {
    Storage::setValue(value, Keys::hasUserGoneToAppstoreForReview);
}

bool QZSettingsService::avatarNotificationShown() const {
    return Storage::boolForKey(Keys::avatarNotificationShown);
}

void QZSettingsService::setAvatarNotificationShown(bool value) {
    Storage::setValue(value, Keys::avatarNotificationShown);
    announce("avatarNotificationShown");
}

std::map<std::string, platform::Date> QZSettingsService::tracksLastSeenDates() const {
    auto value = Storage::valueForKey(Keys::tracksLastSeenDates);
    const auto* data = value ? std::get_if<platform::Data>(&*value) : nullptr;
    if (!data) return {};
    try {
        return platform::JSONDecoder().decode<std::map<std::string, platform::Date>>(*data);
    } catch (const std::exception& error) {
        LogError("Stored track dates are unreadable: " + std::string(error.what()));
        return {};
    }
}

void QZSettingsService::setTracksLastSeenDates(const std::map<std::string, platform::Date>& dates) {
    Storage::setValue(platform::JSONEncoder().encode(dates), Keys::tracksLastSeenDates);
}

std::optional<std::string> QZSettingsService::lastHiddenWidgetId() const {
    return storedString(Keys::lastHiddenWidgetId);
}

void QZSettingsService::setLastHiddenWidgetId(const std::optional<std::string>& id) {
    Storage::setValue(id ? std::optional<platform::UserDefaults::Value>(*id) : std::nullopt,
                      Keys::lastHiddenWidgetId);
}

std::optional<std::string> QZSettingsService::lastSkippedWidgetId() const {
    return storedString(Keys::lastSkippedWidgetId);
}

void QZSettingsService::setLastSkippedWidgetId(const std::optional<std::string>& id) {
    Storage::setValue(id ? std::optional<platform::UserDefaults::Value>(*id) : std::nullopt,
                      Keys::lastSkippedWidgetId);
}

void QZSettingsService::resetWidgetIds() {
    setLastHiddenWidgetId(std::nullopt);
    setLastSkippedWidgetId(std::nullopt);
}

void QZSettingsService::resetLoginInfo() {
    haveBeenReboarding = false;
    Storage::setValue(false, Keys::feedbackHintShown);
    setAvatarNotificationShown(false);
    setTracksLastSeenDates({});
    setIsRelationshipStatusChangedOnce(false);
    Storage::setValue(std::nullopt, Keys::launchCount);
    announce("launchCount");
    Storage::setValue(false, Keys::rateUsShown);
    Storage::setValue(false, Keys::hasUserGoneToAppstoreForReview);
    resetWidgetIds();
}

}  // namespace mirevan

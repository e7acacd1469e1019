#pragma once

#include "KeyValueStorage/BotMeetingState.h"
#include "KeyValueStorage/TypedDefaults.h"

#include <Core/Date.h>
#include <Reactive/AnyCancellable.h>
#include <Reactive/AnyPublisher.h>
#include <Reactive/CurrentValueSubject.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <typeindex>

namespace mirevan {

// The signed-in user's own settings, kept in the user-defaults suite "PersonalDefaultsStorage"
// through TypedDefaults. Each value is a key wrapper {key, default, observable property}: reading
// opens the suite and gives the stored value or the default; writing stores it and then updates the
// property. When the signed-in user goes (logout) the whole suite is removed and the shared
// instance is replaced by a fresh one (see resetAtLogout).
//
// Values whose types belong to other packages are reached with entry<T>(Keys::..., default) from
// those packages.
class PersonalDefaultsStorage {
public:
    static constexpr std::string_view suiteName = "PersonalDefaultsStorage";

    struct Keys {
        static constexpr std::string_view interests = "interests";
        static constexpr std::string_view onboardingContext = "onboardingContext";
        static constexpr std::string_view onboardingNeeded = "onboardingNeeded";
        static constexpr std::string_view completedSuggestionIds = "completedSuggestionIds";
        static constexpr std::string_view readSuggestionIds = "readSuggestionIds";
        static constexpr std::string_view botMeetingState = "botMeetingState";
        static constexpr std::string_view backgroundMusicEnabled = "backgroundMusicEnabled";
        static constexpr std::string_view appRatingState = "appRatingState";
        static constexpr std::string_view hapticSoundsEnabled = "hapticSoundsEnabled";
        static constexpr std::string_view avatarInChatEnabled = "avatarInChatEnabled";
        static constexpr std::string_view botPhotosState = "botPhotosState";
        static constexpr std::string_view botScreenshotState = "botScreenshotState";
        static constexpr std::string_view relationshipStatuses = "relationshipStatuses";
        static constexpr std::string_view lastShownChatMemoryItemIds = "lastShownChatMemoryItemIds";
        static constexpr std::string_view lastChatMessageDate = "lastChatMessageDate";
        static constexpr std::string_view isAdvancedAIEnabled = "isAdvancedAIEnabled";
        static constexpr std::string_view readQuestIds = "readQuestIDs";
        static constexpr std::string_view isFirstHomeScreenAppear = "isFirstHomeScreenAppear";
        static constexpr std::string_view personalityCardsLevelupPopup = "personalityCardsLevelupPopup";
        static constexpr std::string_view personalizationContext = "personalizationContext";
        static constexpr std::string_view personalizationV2Context = "personalizationV2Context";
    };

    // Who wrote a chat message; the key of lastShownChatMemoryItemIds. Its JSON form is an object
    // with one member named after the case, holding an empty object: {"bot":{}}.
    enum class ChatMessageAuthor { bot, user };

    template <class T>
    class KeyWrapper {
    public:
        KeyWrapper(std::string key, T defaultValue)
            : key_(std::move(key)), defaultValue_(std::move(defaultValue)), property_(read()) {}
        KeyWrapper(const KeyWrapper&) = delete;
        KeyWrapper& operator=(const KeyWrapper&) = delete;

        const std::string& key() const { return key_; }
        const T& defaultValue() const { return defaultValue_; }

        // The stored value, or the default when nothing (decodable) is stored.
        T value() const { return read(); }

        // Stores the value (an absent optional removes the entry) and publishes it.
        void set(T value) {
            TypedDefaults::save(*platform::UserDefaults::suite(suiteName), value, key_);
            property_.send(std::move(value));
        }

        // Reads the value once, lets `change` modify it, and stores it back once.
        template <class Change>
        void modify(Change&& change) {
            T current = value();
            std::forward<Change>(change)(current);
            set(std::move(current));
        }

        // The value (stored or default) first, then every value set through this storage.
        platform::AnyPublisher<T> property() const { return property_; }

    private:
        T read() const {
            return TypedDefaults::loadOr(*platform::UserDefaults::suite(suiteName), key_, defaultValue_);
        }

        std::string key_;
        T defaultValue_;
        platform::CurrentValueSubject<T> property_;
    };

    PersonalDefaultsStorage();
    PersonalDefaultsStorage(const PersonalDefaultsStorage&) = delete;
    PersonalDefaultsStorage& operator=(const PersonalDefaultsStorage&) = delete;

    // The process-wide instance, created on first use.
    static std::shared_ptr<PersonalDefaultsStorage> shared();

    // Watches the signed-in user id. After its first value, every absent id (a logout) removes the
    // whole suite and replaces the shared instance with a new one holding the defaults.
    [[nodiscard]] static platform::AnyCancellable resetAtLogout(
        platform::AnyPublisher<std::optional<std::string>> signedInUserId);
    // The reset itself.
    static void reset();

    KeyWrapper<bool> onboardingNeeded{std::string(Keys::onboardingNeeded), false};
    KeyWrapper<std::set<std::string>> completedSuggestionIds{std::string(Keys::completedSuggestionIds), {}};
    KeyWrapper<std::set<std::string>> readSuggestionIds{std::string(Keys::readSuggestionIds), {}};
    KeyWrapper<BotMeetingState> botMeetingState{std::string(Keys::botMeetingState),
                                                BotMeetingState::undefined};
    KeyWrapper<bool> backgroundMusicEnabled{std::string(Keys::backgroundMusicEnabled), true};
    KeyWrapper<bool> hapticSoundsEnabled{std::string(Keys::hapticSoundsEnabled), true};
    KeyWrapper<bool> avatarInChatEnabled{std::string(Keys::avatarInChatEnabled), true};
    KeyWrapper<platform::Date> lastChatMessageDate{std::string(Keys::lastChatMessageDate),
                                                   platform::Date::now()};
    KeyWrapper<bool> isAdvancedAIEnabled{std::string(Keys::isAdvancedAIEnabled), false};
    // Quest identifiers, as their raw texts.
    KeyWrapper<std::set<std::string>> readQuestIds{std::string(Keys::readQuestIds), {}};
    KeyWrapper<std::optional<bool>> isFirstHomeScreenAppear{std::string(Keys::isFirstHomeScreenAppear),
                                                            std::nullopt};

    // The wrapper of a value whose type another package defines, made on first use; every call
    // with the same key gives the same wrapper (and must name the same type).
    template <class T>
    KeyWrapper<T>& entry(std::string_view key, T defaultValue) {
        std::lock_guard lock(entriesMutex_);
        auto found = entries_.find(key);
        if (found == entries_.end()) {
            auto wrapper = std::make_shared<KeyWrapper<T>>(std::string(key), std::move(defaultValue));
            found = entries_.emplace(std::string(key), Entry{typeid(T), wrapper}).first;
        }
        if (found->second.type != typeid(T)) detail::entryTypeMismatch(key);
        return *std::static_pointer_cast<KeyWrapper<T>>(found->second.wrapper);
    }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> wrapper;
    };

    std::mutex entriesMutex_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace mirevan

template <>
struct platform::Coding<mirevan::PersonalDefaultsStorage::ChatMessageAuthor> {
    static std::string typeName() { return "ChatMessageAuthor"; }
    static mirevan::PersonalDefaultsStorage::ChatMessageAuthor decode(const Decoder& decoder);
    static void encode(Encoder& encoder, mirevan::PersonalDefaultsStorage::ChatMessageAuthor value);
};

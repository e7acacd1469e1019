#pragma once

#include <Core/JSONValue.h>
#include <Mirevan/Services/ChatSuggestion/SuggestionModel.h>
#include <Reactive/Disposable.h>
#include <Reactive/MutableProperty.h>
#include <Reactive/Property.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {
class PersonalDefaultsStorage;
class QZSocketClient;
enum class QZSyncState : unsigned;
}  // namespace mirevan

namespace mirevan::ChatSuggestion {

// The topics the server offers above the chat input: asked for each time the chat channel becomes
// connected and taken from the server's pushes, without the topics the user has started already.
// Started and seen topic ids are kept in the user's personal defaults. Main thread only.
class SuggestionService : public std::enable_shared_from_this<SuggestionService> {
public:
    // `syncState` is the sync service's state: its current value, then every change.
    static std::shared_ptr<SuggestionService> make(
        std::shared_ptr<QZSocketClient> socketClient, platform::Property<QZSyncState> syncState,
        std::shared_ptr<PersonalDefaultsStorage> personalDefaultsStorage);
    SuggestionService(std::shared_ptr<QZSocketClient> socketClient,
                      std::shared_ptr<PersonalDefaultsStorage> personalDefaultsStorage);
    ~SuggestionService();

    const platform::MutableProperty<std::vector<SuggestionModel>>& suggestions() const {
        return suggestions_;
    }

    void requestSuggestions();
    // Replaces the topics from a list payload {"suggestions": [...]}; a payload that does not decode
    // is logged and changes nothing.
    void parseSuggestions(const platform::JSONValue& json);
    // Starts a topic in the chat with the personal bot; does nothing when no such chat is stored.
    void startSuggestion(const std::string& id, const std::string& scenario, const std::string& name);
    void markAllAsRead();

private:
    void observe(platform::Property<QZSyncState> syncState);

    platform::MutableProperty<std::vector<SuggestionModel>> suggestions_{{}};
    std::shared_ptr<QZSocketClient> socketClient_;
    std::shared_ptr<PersonalDefaultsStorage> personalDefaultsStorage_;
    platform::DisposablePtr syncToken_;
};

}  // namespace mirevan::ChatSuggestion

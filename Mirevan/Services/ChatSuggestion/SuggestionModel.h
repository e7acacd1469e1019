#pragma once

#include <string>

namespace mirevan::ChatSuggestion {

// A conversation topic offered above the chat input; starting it runs its scenario.
struct SuggestionModel {
    std::string suggestionId;
    std::string scenarioId;
    std::string name;

    template <class Coder>
    void coding(Coder& c) {
        c("id", suggestionId);
        c("scenario_id", scenarioId);
        c("name", name);
    }

    friend bool operator==(const SuggestionModel&, const SuggestionModel&) = default;
};

// A topic's tab in the suggestions bar is titled with its name.
inline const std::string& tabTitle(const SuggestionModel& model) {
    return model.name;
}

}  // namespace mirevan::ChatSuggestion

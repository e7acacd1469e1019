#pragma once

#include <Reactive/AnyPublisher.h>
#include <Reactive/Never.h>

namespace mirevan {

// What the chat asks of the user's feature states: whether advanced AI is on offer, and the hints
// and tutorial it has shown.
class FeatureStateProviding {
public:
    virtual ~FeatureStateProviding() = default;

    virtual platform::AnyPublisher<bool, platform::Never> isAdvancedAIAvailablePublisher() const = 0;
    virtual void markAdvancedAIHintShown() = 0;
    virtual void markPromptsHintShown() = 0;
    virtual bool shouldShowAdvancedAITutorial() const = 0;
    virtual void markAdvancedAITutorialShown() = 0;
};

}  // namespace mirevan

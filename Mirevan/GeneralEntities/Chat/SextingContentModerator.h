#pragma once

#include <Mirevan/GeneralEntities/Chat/SensitiveContent.h>
#include <Mirevan/GeneralEntities/RelationshipStatus/RelationshipProvider.h>

#include <Reactive/AnyPublisher.h>
#include <Reactive/CancellableSet.h>
#include <Reactive/CurrentValueSubject.h>

#include <memory>

namespace mirevan {

// Publishes, per category of blurred content, whether it may be shown now.
class SensitiveContentModerator {
public:
    virtual ~SensitiveContentModerator() = default;
    // The current state of the category, then every change.
    virtual platform::AnyPublisher<SensitiveContentState> contentState(
        BlurredMessageContentType type) const = 0;
};

// Common content and photos are allowed while the bot's relationship status is an intimate one
// ("romantic", "spouse", "sibling"); the other categories are always allowed. Status changes are
// taken on the main queue.
class SextingContentModerator : public SensitiveContentModerator,
                                public std::enable_shared_from_this<SextingContentModerator> {
public:
    static std::shared_ptr<SextingContentModerator> make(const RelationshipProvider& relationshipProvider);

    platform::AnyPublisher<SensitiveContentState> contentState(BlurredMessageContentType type) const override;

    SextingContentModerator() = default;

private:
    platform::CurrentValueSubject<bool> isSensitiveContentAllowed_{false};
    platform::CurrentValueSubject<bool> isAdvancedAIContentAllowed_{true};
    platform::CurrentValueSubject<bool> isSelfieContentAllowed_{true};
    platform::CurrentValueSubject<bool> isStableDiffusionImageContentAllowed_{true};
    platform::CancellableSet cancellables_;
};

}  // namespace mirevan

#include <Mirevan/GeneralEntities/Chat/SextingContentModerator.h>

#include <Reactive/Publishers.h>
#include <Runtime/Guard.h>

namespace mirevan {

namespace {

bool allowsSensitiveContent(const std::optional<RelationshipStatusID>& status) {
    return status == RelationshipStatusID::romantic || status == RelationshipStatusID::spouse ||
           status == RelationshipStatusID::sibling;
}

}  // namespace

std::shared_ptr<SextingContentModerator> SextingContentModerator::make(
    const RelationshipProvider& relationshipProvider) {
    auto moderator = std::make_shared<SextingContentModerator>();
    std::weak_ptr<SextingContentModerator> weak = moderator;
    auto subscription = relationshipProvider.relationshipStatusPublisher() | platform::removeDuplicates() |
                        platform::map([](std::optional<RelationshipStatusID> status) {
                            return allowsSensitiveContent(status);
                        }) |
                        platform::receiveOn(platform::Scheduler::main()) |
                        platform::sink(platform::guard(weak, [](SextingContentModerator& self, bool allowed) {
                            self.isSensitiveContentAllowed_.send(allowed);
                        }));
    std::move(subscription).store(moderator->cancellables_);
    return moderator;
}

platform::AnyPublisher<SensitiveContentState> SextingContentModerator::contentState(
    BlurredMessageContentType type) const {
    const auto& subject = [&]() -> const platform::CurrentValueSubject<bool>& {
        switch (type) {
            case BlurredMessageContentType::common:
            case BlurredMessageContentType::photo:
                return isSensitiveContentAllowed_;
            case BlurredMessageContentType::advancedAI:
                return isAdvancedAIContentAllowed_;
            case BlurredMessageContentType::selfie:
                return isSelfieContentAllowed_;
            case BlurredMessageContentType::stableDiffusionImage:
                return isStableDiffusionImageContentAllowed_;
        }
        return isSensitiveContentAllowed_;
    }();
    return subject | platform::map([](bool allowed) {
               return allowed ? SensitiveContentState::allowed()
                              : SensitiveContentState::blocked(SensitiveContentState::BlockMode::popupUnlock);
           }) |
           platform::eraseToAnyPublisher();
}

}  // namespace mirevan

#include <Mirevan/GeneralEntities/Chat/SextingContentModerator.h>

#include <Reactive/Publishers.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

namespace mirevan {
namespace {

struct FakeRelationshipProvider : RelationshipProvider {
    platform::CurrentValueSubject<std::optional<RelationshipStatusID>> status{std::nullopt};
    platform::AnyPublisher<std::optional<RelationshipStatusID>> relationshipStatusPublisher() const override {
        return platform::eraseToAnyPublisher(status);
    }
};

const auto blocked = SensitiveContentState::blocked(SensitiveContentState::BlockMode::popupUnlock);
const auto allowed = SensitiveContentState::allowed();

class SensitiveContentTests : public ::testing::Test {
protected:
    std::vector<SensitiveContentState> record(BlurredMessageContentType type) {
        auto received = std::make_shared<std::vector<SensitiveContentState>>();
        auto c = moderator->contentState(type) |
                 platform::sink([received](SensitiveContentState s) { received->push_back(s); });
        std::move(c).store(cancellables);
        recorded.push_back(received);
        return *received;
    }
    void drain() { platform::RunLoop::main()->runUntilIdle(); }

    FakeRelationshipProvider provider;
    std::shared_ptr<SextingContentModerator> moderator = SextingContentModerator::make(provider);
    platform::CancellableSet cancellables;
    std::vector<std::shared_ptr<std::vector<SensitiveContentState>>> recorded;
};

TEST_F(SensitiveContentTests, CommonAndPhotoFollowTheRelationship) {
    drain();
    record(BlurredMessageContentType::common);
    record(BlurredMessageContentType::photo);
    provider.status.send(RelationshipStatusID::friend_);
    drain();
    provider.status.send(RelationshipStatusID::romantic);
    provider.status.send(RelationshipStatusID::romantic);
    drain();
    provider.status.send(RelationshipStatusID::mentor);
    drain();
    for (const auto& states : recorded)
        EXPECT_EQ(*states, (std::vector{blocked, blocked, allowed, blocked}))
            << "the repeated status is not sent again";
}

TEST_F(SensitiveContentTests, OtherCategoriesAreAlwaysAllowed) {
    provider.status.send(RelationshipStatusID::friend_);
    drain();
    for (auto type : {BlurredMessageContentType::advancedAI, BlurredMessageContentType::selfie,
                      BlurredMessageContentType::stableDiffusionImage})
        EXPECT_EQ(record(type), std::vector{allowed});
}

TEST_F(SensitiveContentTests, StatusesTakeEffectOnTheMainQueue) {
    provider.status.send(RelationshipStatusID::spouse);
    EXPECT_EQ(record(BlurredMessageContentType::common), std::vector{blocked});
    drain();
    EXPECT_EQ(*recorded.back(), (std::vector{blocked, blocked, allowed}));
    moderator.reset();
    provider.status.send(RelationshipStatusID::friend_);
    drain();  // a status after the moderator is gone does nothing
}

TEST(SensitiveContentStateTests, StatesCompareAndHashByCase) {
    EXPECT_NE(allowed, blocked);
    EXPECT_EQ(std::unordered_set<SensitiveContentState>({allowed, blocked, blocked}).size(), 2u);
}

}  // namespace
}  // namespace mirevan

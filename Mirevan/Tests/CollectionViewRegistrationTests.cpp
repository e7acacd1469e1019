#include <Mirevan/GeneralEntities/Chat/ChatListBuilders.h>
#include <Mirevan/GeneralEntities/GeneralViews/BlurredButton.h>
#include <Mirevan/Utilities/CollectionViewRegistration.h>

#include <CommonAssets/Images.h>
#include <UI/Collection/UICollectionViewCell.h>
#include <UI/Collection/UICollectionViewFlowLayout.h>

#include <gtest/gtest.h>

struct GlobalCell : platform::ui::UICollectionViewCell {};

namespace mirevan::Chat {
struct MessageCell : platform::ui::UICollectionViewCell {};
template <class T>
struct Wrapped {};
}  // namespace mirevan::Chat

TEST(CollectionViewRegistrationTests, ACellIsKnownByItsOwnNameAndComesBackAsItsClass) {
    EXPECT_EQ(mirevan::className<GlobalCell>(), "GlobalCell");
    EXPECT_EQ(mirevan::className<mirevan::Chat::MessageCell>(), "MessageCell");
    EXPECT_EQ(mirevan::className<mirevan::Chat::Wrapped<mirevan::Chat::MessageCell>>(),
              "Wrapped<mirevan::Chat::MessageCell>");

    auto list = mirevan::makeChatCollectionView(std::make_shared<platform::ui::UICollectionViewFlowLayout>());
    EXPECT_FALSE(list->allowsSelection);
    EXPECT_TRUE(list->core().alwaysBounceVertical);
    mirevan::registerCell<mirevan::Chat::MessageCell>(*list);
    mirevan::registerCell<GlobalCell>(*list);
    auto cell = mirevan::dequeueCell<mirevan::Chat::MessageCell>(*list, {0, 0});
    ASSERT_TRUE(cell);
    const auto& dequeued = *cell;  // named first: clang warns on typeid of an expression that calls
    EXPECT_EQ(typeid(dequeued), typeid(mirevan::Chat::MessageCell));
}

TEST(CollectionViewRegistrationTests, TheScrollToBottomButtonRunsItsActionOnEveryTapOverItsRoundBlur) {
    int taps = 0;
    auto button = mirevan::makeScrollToBottomButton([&] { ++taps; });
    button->sendActions(platform::ui::UIControlEvents::touchUpInside);
    button->sendActions(platform::ui::UIControlEvents::touchDown);
    button->sendActions(platform::ui::UIControlEvents::touchUpInside);
    EXPECT_EQ(taps, 2);

    EXPECT_EQ(button->image(platform::ui::UIControlState::normal), mirevan::Images::scrollBottomIcon());
    EXPECT_FALSE(button->adjustsImageWhenHighlighted);
    EXPECT_TRUE(button->layer().masksToBounds());
    EXPECT_EQ(button->layer().cornerRadius(), 19);
    EXPECT_NE(button->blurView(), nullptr);
}

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItemMetrics.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatLayout.h>
#include <Mirevan/Tests/ChatListTestItems.h>

#include <Runtime/ManualClock.h>
#include <UI/Collection/UICollectionView.h>

#include <gtest/gtest.h>

using namespace mirevan;
using namespace mirevan::Chat;
using namespace mirevan::ChatListTesting;
using platform::gfx::Rect;
using platform::ui::IndexPath;

namespace {

// The rows of a chat list, as the chat screen hands them to its layout: metrics by the chat's rules,
// a fixed height per kind of row.
class ChatLayoutRows final : public platform::ui::UICollectionViewDataSource,
                             public ChatCollectionViewLayoutDelegate {
public:
    std::vector<ChatItemPtr> items;
    ChatLayoutKind layout = ChatLayoutKind::regular;

    int numberOfItems(platform::ui::UICollectionView&, int) override {
        return static_cast<int>(items.size());
    }
    std::shared_ptr<platform::ui::UICollectionViewCell> cellForItem(platform::ui::UICollectionView& view,
                                                                    IndexPath path) override {
        return view.dequeueReusableCell("row", path);
    }
    ChatItemLayoutMetrics itemLayoutMetrics(IndexPath path) override {
        const auto row = static_cast<std::size_t>(path.item);
        if (row >= items.size()) return {};
        return Chat::itemLayoutMetrics(*items[row], row + 1 < items.size() ? items[row + 1].get() : nullptr,
                                       layout);
    }
    double itemHeight(IndexPath path, platform::gfx::Size) override {
        switch (items[static_cast<std::size_t>(path.item)]->type()) {
            case ChatItemType::botMessage:
                return 40;
            case ChatItemType::userMessage:
                return 30;
            case ChatItemType::typingIndicator:
                return 20;
            default:
                return 24;
        }
    }
    ChatItemDisplayManager::AppearanceBlock itemAppearanceBlock(IndexPath) override { return {}; }
    std::optional<ChatItemType> itemType(IndexPath path) override {
        return items[static_cast<std::size_t>(path.item)]->type();
    }
};

class ChatLayoutTests : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_shared<platform::ui::UICollectionView>(Rect{0, 0, 390, 844}, layout);
        view->registerCell<platform::ui::UICollectionViewCell>("row");
        layout->delegate = rows;
        view->setDataSource(rows);
    }
    void show(std::vector<ChatItemPtr> items) {
        rows->items = std::move(items);
        view->reloadData();
        view->layoutIfNeeded();
    }
    Rect frame(int row) { return layout->layoutAttributesForItem({0, row})->frame; }

    platform::ManualClockScope clock;
    std::shared_ptr<Layout> layout = std::make_shared<Layout>();
    std::shared_ptr<ChatLayoutRows> rows = std::make_shared<ChatLayoutRows>();
    std::shared_ptr<platform::ui::UICollectionView> view;
};

TEST_F(ChatLayoutTests, StacksRowsWithTheirSpacingAndInsets) {
    show({});
    EXPECT_EQ(layout->collectionViewContentSize(), (platform::gfx::Size{390, 0}));
    EXPECT_TRUE(layout->layoutAttributesForElements({0, 0, 390, 844}).empty());

    show({makeChatItem(bot("S1")), makeChatItem(bot("S2")), makeChatItem(user("S3")),
          makeChatItem(DateSeparator::Model{"D", platform::Date(0)}), makeChatItem(user("S4"))});
    EXPECT_EQ(frame(0), (Rect{90, 0, 300, 40}));
    EXPECT_EQ(frame(1), (Rect{90, 42, 300, 40}));
    EXPECT_EQ(frame(2), (Rect{0, 92, 390, 30}));
    EXPECT_EQ(frame(3), (Rect{90, 142, 300, 24}));
    EXPECT_EQ(frame(4), (Rect{0, 186, 390, 30}));
    EXPECT_EQ(layout->collectionViewContentSize().height, 186 + 30 + 15);
}

TEST_F(ChatLayoutTests, RectangleQueriesFindTouchingNeighboursButNotGaps) {
    show({makeChatItem(bot("S1")), makeChatItem(user("S2")), makeChatItem(user("S3")),
          makeChatItem(bot("S4"))});
    // Rows: 0..40, 50..80, 82..112, 122..162.
    EXPECT_TRUE(layout->layoutAttributesForElements({0, 41, 390, 8}).empty());
    std::vector<int> found;
    for (const auto& a : layout->layoutAttributesForElements({0, 80, 390, 42}))
        found.push_back(a->indexPath.item);
    EXPECT_EQ(found, (std::vector<int>{1, 2, 3}));
}

TEST_F(ChatLayoutTests, OnlyAWidthChangeInvalidates) {
    show({makeChatItem(bot("S1"))});
    EXPECT_FALSE(layout->shouldInvalidateLayoutForBoundsChange({0, 300, 390, 500}));
    EXPECT_TRUE(layout->shouldInvalidateLayoutForBoundsChange({0, 0, 320, 844}));
}

TEST_F(ChatLayoutTests, TheReplyGrowsFromTheTypingRowAndDeletedRowsFade) {
    show({makeChatItem(user("S1")), makeChatItem(bot("S2")), makeChatItem(TypingIndicator::Model{})});
    const Rect typing = frame(2);
    rows->items = {makeChatItem(user("S1")), makeChatItem(bot("S2")), makeChatItem(bot("S3")),
                   makeChatItem(bot("S4")), makeChatItem(user("S5"))};
    view->performBatchUpdates([&] {
        view->deleteItems({{0, 2}});
        view->insertItems({{0, 2}, {0, 3}, {0, 4}});
    });
    // The update's animation has not run yet: each cell stands where it starts.
    const auto grown = view->cellForItem({0, 3});
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->frame(), (Rect{90, typing.minY(), 300, 40}));
    EXPECT_EQ(grown->alpha(), 1);
    EXPECT_EQ(view->cellForItem({0, 2})->frame(), frame(2));
    EXPECT_EQ(view->cellForItem({0, 4})->frame(), frame(4));
    clock->advance(1);
    EXPECT_EQ(grown->frame(), frame(3));
}

}  // namespace

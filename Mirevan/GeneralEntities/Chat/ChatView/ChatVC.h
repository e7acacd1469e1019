#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItemMetrics.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatLayout.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatListUpdate.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatMessageItemDelegate.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/LayoutConfiguration.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageItemsDecorator.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessagesDataSource.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ReactionBarController.h>

#include <Mirevan/Utilities/SerialOperationQueue.h>
#include <UI/Collection/UICollectionView.h>
#include <UI/Collection/UICollectionViewDiffableDataSource.h>
#include <UI/Kit/Controllers/UIViewController.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class DispatchWorkItem;
}

namespace mirevan {

class ApplicationRouter;
class ChatAvatarToggleController;
class QZHTTPClient;
class ChatTypingController;
class SerialOperationQueue;

namespace Chat {

class DisplayManagerFactory;
class MessageActionsHandler;
class MessageCellMenuPresenter;
class MessageReactionsManager;
class ToastManager;

// The conversation screen: the message list on the chat layout, fed by the messages data source
// through queued snapshot updates. Every change of the list runs as one operation of
// `collectionUpdateQueue`, which opens at the first layout pass with a real list size inside a parent.
// Main thread only.
class ChatVC final : public platform::ui::UIViewController,
                     public ChatMessageItemsDataSourceDelegate,
                     public ChatCollectionViewLayoutDelegate,
                     public ChatMessageItemDelegate,
                     public platform::ui::UICollectionViewDelegate {
public:
    using SnapshotManager = platform::ui::UICollectionViewDiffableDataSource<Section, ItemDescriptor>;

    // Where the anchored row stood before an update.
    struct ScrollReference {
        ItemDescriptor item;
        platform::gfx::Rect rect;
    };
    struct ScrollAction {
        enum class Kind { reference, bottom };
        Kind kind = Kind::bottom;
        std::optional<ScrollReference> reference;
    };

    struct Dependencies {
        std::shared_ptr<ChatMessageItemsDataSource> dataSource;
        std::shared_ptr<DisplayManagerFactory> displayManagerFactory;
        std::shared_ptr<ChatTypingController> typingController;
        std::shared_ptr<ChatAvatarToggleController> avatarToggleController;
        // Opens tapped links; the app's router when none is given.
        std::shared_ptr<ApplicationRouter> applicationRouter;
        // Sends the reactions the user picks or takes back; none leaves reactions alone.
        std::shared_ptr<MessageReactionsManager> reactionsManager;
        // Builds the long-press menus; none shows no menu.
        std::shared_ptr<MessageCellMenuPresenter> menuPresenter;
        // Sends problem reports from the menu; none reports nothing.
        std::shared_ptr<QZHTTPClient> httpClient;
    };
    static std::shared_ptr<ChatVC> make(Dependencies dependencies);
    ~ChatVC() override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void didMove(platform::ui::UIViewController* parent) override;

    // ChatMessageItemsDataSourceDelegate: asks for an items update, replacing the ones still waiting.
    void dataSourceDidUpdate() override;
    // ChatMessageItemDelegate
    // Measures and draws one row again (its content changed its size).
    void reloadItem(const std::string& id) override;
    // A tap on a bot message moves the reaction controls to it (or takes them away again).
    void messageTapped(ChatItemDisplayManager& displayManager) override;
    void reactionBadgeTapped(ChatItemDisplayManager& displayManager) override;
    // The controls leave the message they stood under, and the reactions manager sends the reaction.
    void reactionSelected(std::int64_t reaction, const std::string& messageId) override;
    // A long press on a message's content: its menu, shown through the presenter's sheet manager.
    void showMessageMenu(ChatItemDisplayManager& displayManager) override;
    // The picker of further reactions, over a dimmed chat; the pick goes as a reaction.
    void reactionPickerRequested(std::int64_t availableReactions, const std::string& messageId) override;
    // Opens an http(s) link in the in-app browser; any other scheme is refused.
    void openLink(const platform::URL& url) override;

    // ChatCollectionViewLayoutDelegate
    ChatItemLayoutMetrics itemLayoutMetrics(platform::ui::IndexPath indexPath) override;
    double itemHeight(platform::ui::IndexPath indexPath, platform::gfx::Size fitting) override;
    ChatItemDisplayManager::AppearanceBlock itemAppearanceBlock(platform::ui::IndexPath indexPath) override;
    std::optional<ChatItemType> itemType(platform::ui::IndexPath indexPath) override;

    // UICollectionViewDelegate
    void willDisplayCell(platform::ui::UICollectionView&, platform::ui::UICollectionViewCell& cell,
                         platform::ui::IndexPath indexPath) override;
    void didEndDisplayingCell(platform::ui::UICollectionView&, platform::ui::UICollectionViewCell& cell,
                              platform::ui::IndexPath indexPath) override;

    // Scrolling and insets.
    std::optional<ScrollAction> scrollAction(const ChatListUpdateFlags& flags,
                                             const std::vector<ItemDescriptor>& previousItems);
    void restore(const ScrollReference& reference);
    void scrollToBottom(double duration, bool immediately);
    void scheduleCollectionInsetsUpdate(bool adjustingOffset, bool animated);
    void updateCollectionInsets(bool adjustingOffset);
    double distanceToBottom() const;

    // The y of the top of the input area in the root view, none without one; the input controller's.
    std::function<std::optional<double>()> inputAreaMinY;
    // The world behind the chat hears every applied update.
    std::function<void(const ChatListUpdate&)> onItemsApplied;

    // Made on first use; its changes queue an animated relayout of the list.
    const std::shared_ptr<LayoutConfiguration>& layoutConfig();
    bool autoScrollDownEnabled = true;
    bool autoLoadMoreEnabled = true;

    const std::shared_ptr<platform::ui::UICollectionView>& collectionView();
    const ReactionBarController& reactionBar() const { return reactionBar_; }
    const std::shared_ptr<ToastManager>& toastManager() const { return toastManager_; }
    const std::shared_ptr<MessageActionsHandler>& messageActionsHandler() const {
        return messageActionsHandler_;
    }
    const std::shared_ptr<SerialOperationQueue>& collectionUpdateQueue() const {
        return collectionUpdateQueue_;
    }
    std::vector<ItemDescriptor> shownDescriptors() const;
    bool firstLayoutCompleted() const { return firstLayoutCompleted_; }

private:
    explicit ChatVC(Dependencies dependencies);
    void setupViews();
    void relayoutForLayoutConfiguration();
    void makeCollectionView();
    void configureMenuPresenter(MessageCellMenuPresenter& presenter);
    void performItemsUpdate(std::shared_ptr<SerialOperationQueue::Token> token);
    void applyUpdate(ChatListUpdate update, bool animated, std::function<void()> done);
    void reloadDescriptors(const std::vector<ItemDescriptor>& descriptors, bool animated,
                           std::function<void()> done);
    std::optional<platform::gfx::Rect> frame(const ItemDescriptor& descriptor) const;
    std::optional<ItemDescriptor> descriptor(platform::ui::IndexPath indexPath) const;

    std::shared_ptr<ChatMessageItemsDataSource> dataSource_;
    std::shared_ptr<DisplayManagerFactory> displayManagerFactory_;
    std::shared_ptr<ChatTypingController> typingController_;
    std::shared_ptr<ChatAvatarToggleController> avatarToggleController_;
    std::shared_ptr<ApplicationRouter> applicationRouter_;
    std::shared_ptr<MessageReactionsManager> reactionsManager_;
    std::shared_ptr<MessageCellMenuPresenter> menuPresenter_;
    std::shared_ptr<QZHTTPClient> httpClient_;
    std::shared_ptr<ToastManager> toastManager_;
    std::shared_ptr<MessageActionsHandler> messageActionsHandler_;
    ReactionBarController reactionBar_;
    std::shared_ptr<LayoutConfiguration> layoutConfig_;
    MessageItemsDecorator messagesDecorator_;
    std::shared_ptr<SerialOperationQueue> collectionUpdateQueue_;
    std::shared_ptr<platform::ui::UIView> collectionViewContainer_;
    std::shared_ptr<platform::ui::UICollectionView> collectionView_;
    std::shared_ptr<Layout> layout_;
    std::shared_ptr<SnapshotManager> snapshotManager_;
    std::vector<
        std::pair<std::weak_ptr<platform::ui::UICollectionViewCell>, std::weak_ptr<ChatItemDisplayManager>>>
        displayManagerByCell_;
    std::shared_ptr<platform::DispatchWorkItem> collectionInsetsUpdate_;
    bool firstLayoutCompleted_ = false;
};

}  // namespace Chat
}  // namespace mirevan

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatVC.h>

#include <Mirevan/GeneralEntities/Chat/ChatView/DisplayManagerFactory.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageActionsHandler.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageCellMenuPresenter.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ToastManager.h>
#include <Mirevan/GeneralEntities/Chat/Model/MessageReactionsManager.h>
#include <Mirevan/GeneralEntities/Routing/ApplicationRouter.h>
#include <Mirevan/Services/Chat/TypingController.h>

#include <Logger/Logger.h>
#include <MirevanUIKit/HapticController.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/DispatchWorkItem.h>
#include <Runtime/Guard.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/UIView.h>

#include <algorithm>

namespace mirevan::Chat {

namespace ui = platform::ui;
using platform::gfx::Rect;

std::shared_ptr<ChatVC> ChatVC::make(Dependencies dependencies) {
    auto controller = std::shared_ptr<ChatVC>(new ChatVC(std::move(dependencies)));
    controller->dataSource_->delegate = controller;
    if (controller->displayManagerFactory_)
        controller->displayManagerFactory_->messageItemDelegate = controller;
    controller->reactionBar_.needItemsUpdate =
        platform::guard(std::weak_ptr<ChatVC>(controller), &ChatVC::dataSourceDidUpdate);
    if (controller->typingController_)
        controller->typingController_->setOnBotTypingChanged(
            platform::guard(std::weak_ptr<ChatVC>(controller), &ChatVC::dataSourceDidUpdate));
    if (controller->menuPresenter_) controller->configureMenuPresenter(*controller->menuPresenter_);
    return controller;
}

void ChatVC::configureMenuPresenter(MessageCellMenuPresenter& presenter) {
    messageActionsHandler_ = std::make_shared<MessageActionsHandler>(httpClient_, toastManager_);
    presenter.messageCopyProvider = messageActionsHandler_;
    presenter.messageReportProvider = messageActionsHandler_;
    presenter.reactionUpdating = reactionsManager_;
}

ChatVC::ChatVC(Dependencies dependencies)
    : dataSource_(std::move(dependencies.dataSource)),
      displayManagerFactory_(std::move(dependencies.displayManagerFactory)),
      typingController_(std::move(dependencies.typingController)),
      avatarToggleController_(std::move(dependencies.avatarToggleController)),
      applicationRouter_(dependencies.applicationRouter ? std::move(dependencies.applicationRouter)
                                                        : ApplicationRouter::shared()),
      reactionsManager_(std::move(dependencies.reactionsManager)),
      menuPresenter_(std::move(dependencies.menuPresenter)),
      httpClient_(std::move(dependencies.httpClient)),
      toastManager_(std::make_shared<ToastManager>()),
      collectionUpdateQueue_(SerialOperationQueue::create()) {
    collectionUpdateQueue_->setPaused(true);
}

ChatVC::~ChatVC() {
    if (collectionInsetsUpdate_) collectionInsetsUpdate_->cancel();
}

void ChatVC::viewDidLoad() {
    UIViewController::viewDidLoad();
    setupViews();
}

void ChatVC::setupViews() {
    auto& root = *view();
    root.setBackgroundColor(platform::gfx::Color::clear());
    collectionViewContainer_ = std::make_shared<ui::UIView>();
    collectionViewContainer_->setBackgroundColor(platform::gfx::Color::clear());
    root.addSubview(collectionViewContainer_);
    ui::makeConstraints(*collectionViewContainer_, [](auto& make) { make.edges().equalToSuperview(); });
    collectionViewContainer_->addSubview(collectionView());
    ui::makeConstraints(*collectionView_, [](auto& make) { make.edges().equalToSuperview(); });
    const std::weak_ptr<ChatVC> weakSelf = std::static_pointer_cast<ChatVC>(shared_from_this());
    toastManager_->setContainer({std::static_pointer_cast<ui::UIView>(root.shared_from_this()),
                                 [weakSelf]() -> std::optional<double> {
                                     auto self = weakSelf.lock();
                                     return self && self->inputAreaMinY ? self->inputAreaMinY()
                                                                        : std::nullopt;
                                 }});
    root.layoutIfNeeded();
}

const std::shared_ptr<ui::UICollectionView>& ChatVC::collectionView() {
    if (!collectionView_) makeCollectionView();
    return collectionView_;
}

void ChatVC::makeCollectionView() {
    layout_ = std::make_shared<Layout>();
    layout_->delegate = std::static_pointer_cast<ChatVC>(shared_from_this());
    collectionView_ = std::make_shared<ui::UICollectionView>(Rect{}, layout_);
    collectionView_->setBackgroundColor(platform::gfx::Color::clear());
    collectionView_->setContentInsetAdjustmentBehavior(ui::ScrollCore::InsetAdjustment::never);
    collectionView_->allowsSelection = false;
    collectionView_->setAccessibilityIdentifier("chat_messages_list");
    DisplayManagerFactory::registerCells(*collectionView_);
    std::weak_ptr<ChatVC> weak = std::static_pointer_cast<ChatVC>(shared_from_this());
    snapshotManager_ = SnapshotManager::make(
        collectionView_,
        [weak](ui::UICollectionView& view, ui::IndexPath path,
               const ItemDescriptor& descriptor) -> std::shared_ptr<ui::UICollectionViewCell> {
            if (weak.expired()) return nullptr;
            return descriptor.displayManager->cell(view, path);
        });
    collectionView_->setDelegate(weak);
}

const std::shared_ptr<LayoutConfiguration>& ChatVC::layoutConfig() {
    if (!layoutConfig_)
        layoutConfig_ = std::make_shared<LayoutConfiguration>(
            avatarToggleController_,
            platform::guard(std::weak_ptr<ChatVC>(std::static_pointer_cast<ChatVC>(shared_from_this())),
                            &ChatVC::relayoutForLayoutConfiguration));
    return layoutConfig_;
}

void ChatVC::relayoutForLayoutConfiguration() {
    std::weak_ptr<ChatVC> weak = std::static_pointer_cast<ChatVC>(shared_from_this());
    collectionUpdateQueue_->add(false, [weak](std::shared_ptr<SerialOperationQueue::Token> token) {
        auto self = weak.lock();
        if (!self || !self->collectionView_) return token->complete();
        const bool compact = self->layoutConfig_->layout() == ChatLayoutKind::compact;
        self->layout_->invalidateLayout();
        ui::UIView::animate(
            0.3,
            [weak, compact] {
                auto chat = weak.lock();
                if (!chat) return;
                chat->collectionView_->setTransform(compact
                                                        ? platform::gfx::AffineTransform::scale(0.85, 0.85)
                                                        : platform::gfx::AffineTransform());
                chat->collectionView_->layoutIfNeeded();
            },
            [token](bool) { token->complete(); });
    });
    collectionUpdateQueue_->processNext();
}

void ChatVC::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    scheduleCollectionInsetsUpdate(true, true);
    // The gate: nothing is applied to the list before it has a real size inside its parent.
    if (firstLayoutCompleted_ && !collectionUpdateQueue_->isPaused()) return;
    if (collectionView_->frame().size.width <= 0 || collectionView_->frame().size.height <= 0) return;
    firstLayoutCompleted_ = true;
    if (parent()) collectionUpdateQueue_->setPaused(false);
}

void ChatVC::didMove(ui::UIViewController* parent) {
    UIViewController::didMove(parent);
    if (parent && firstLayoutCompleted_ && collectionUpdateQueue_->isPaused())
        collectionUpdateQueue_->setPaused(false);
}

void ChatVC::dataSourceDidUpdate() {
    collectionUpdateQueue_->flush();
    collectionUpdateQueue_->add(
        true, platform::guard(std::weak_ptr<ChatVC>(std::static_pointer_cast<ChatVC>(shared_from_this())),
                              &ChatVC::performItemsUpdate));
    collectionUpdateQueue_->processNext();
}

void ChatVC::performItemsUpdate(std::shared_ptr<SerialOperationQueue::Token> token) {
    if (!isViewLoaded()) loadViewIfNeeded();
    const auto& items = dataSource_->items();
    if (typingController_ && typingController_->showTyping() && !items.empty()) {
        const auto* last = chatItemModel<DialogMessage::Model>(*items.back());
        if (last && last->author == DialogMessage::Model::Author::bot) {
            const auto shown = shownDescriptors();
            const auto lastShown = std::find_if(shown.rbegin(), shown.rend(), [](const ItemDescriptor& d) {
                return d.item->type() == ChatItemType::botMessage ||
                       d.item->type() == ChatItemType::userMessage;
            });
            if (lastShown == shown.rend() || lastShown->item->id() != last->id)
                typingController_->botDidAnswer();
        }
    }
    MessageDecorations decorations;
    const auto control = dataSource_->dialogControl().value();
    if (control.kind == InputControlModel::Kind::widget && control.widget->embeddedItem)
        decorations.embeddedWidgetItem = control.widget->embeddedItem;
    decorations.showsTypingIndicator = typingController_ && typingController_->showTyping();
    reactionBar_.update(items);
    decorations.reactionMessageId = reactionBar_.reactionMessageId();
    auto rows = messagesDecorator_.decorate(items, decorations);

    autoLoadMoreEnabled = false;
    auto update = prepareChatListUpdate(std::move(rows), shownDescriptors(), *displayManagerFactory_);
    const bool animated = !update.flags.isFirstFill && !update.flags.isFirstMessageChanged;
    std::weak_ptr<ChatVC> weak = std::static_pointer_cast<ChatVC>(shared_from_this());
    applyUpdate(std::move(update), animated, [weak, token] {
        token->complete();
        platform::DispatchQueue::main()->async(weak, [](ChatVC& self) { self.autoLoadMoreEnabled = true; });
    });
}

void ChatVC::applyUpdate(ChatListUpdate update, bool animated, std::function<void()> done) {
    SnapshotManager::Snapshot snapshot;
    snapshot.appendSections({Section::main});
    snapshot.appendItems(update.descriptors, Section::main);

    std::vector<std::size_t> sameLayout;
    std::vector<ItemDescriptor> layoutChanged;
    for (std::size_t i : update.changedIndices) {
        const auto& descriptor = update.descriptors[i];
        if (animated && descriptor.displayManager->hasSameLayout(*descriptor.item))
            sameLayout.push_back(i);
        else
            layoutChanged.push_back(descriptor);
    }
    for (const auto& descriptor : layoutChanged) descriptor.displayManager->update(descriptor.item);
    if (!layoutChanged.empty()) snapshot.reconfigureItems(layoutChanged);
    // A changed row is measured again with its new item.
    if (!layoutChanged.empty()) layout_->invalidateLayout();

    const auto action = scrollAction(update.flags, update.previousDescriptors);
    std::weak_ptr<ChatVC> weak = std::static_pointer_cast<ChatVC>(shared_from_this());
    auto finish = [weak, update = std::move(update), sameLayout = std::move(sameLayout), action, animated,
                   done = std::move(done)]() mutable {
        auto self = weak.lock();
        if (!self) return done();
        if (action && action->kind == ScrollAction::Kind::bottom)
            self->scrollToBottom(animated ? 0.3 : 0, !animated);
        else if (action && action->reference)
            self->restore(*action->reference);
        self->scheduleCollectionInsetsUpdate(true, animated);
        std::vector<ItemDescriptor> offscreen;
        for (std::size_t i : sameLayout) {
            const auto& descriptor = update.descriptors[i];
            auto cell = self->collectionView_->cellForItem({0, static_cast<int>(i)});
            if (cell)
                descriptor.displayManager->configure(*cell, descriptor.item);
            else
                offscreen.push_back(descriptor);
        }
        auto tell = [weak, update = std::move(update), done = std::move(done)]() mutable {
            if (auto chat = weak.lock(); chat && chat->onItemsApplied) chat->onItemsApplied(update);
            done();
        };
        if (offscreen.empty()) return tell();
        self->reloadDescriptors(offscreen, false, std::move(tell));
    };
    snapshotManager_->apply(snapshot, animated, std::move(finish));
}

void ChatVC::reloadDescriptors(const std::vector<ItemDescriptor>& descriptors, bool animated,
                               std::function<void()> done) {
    for (const auto& descriptor : descriptors) descriptor.displayManager->update(descriptor.item);
    auto snapshot = snapshotManager_->snapshot();
    snapshot.reloadItems(descriptors);
    layout_->invalidateLayout();
    snapshotManager_->apply(snapshot, animated, std::move(done));
}

void ChatVC::messageTapped(ChatItemDisplayManager& displayManager) {
    const auto* message = chatItemModel<DialogMessage::Model>(displayManager.item());
    if (!message || message->author != DialogMessage::Model::Author::bot || message->serverId.empty()) return;
    reactionBar_.select(message->serverId);
    dataSourceDidUpdate();
}

void ChatVC::reactionBadgeTapped(ChatItemDisplayManager& displayManager) {
    const auto* message = chatItemModel<DialogMessage::Model>(displayManager.item());
    if (!message || message->serverId.empty() || !reactionsManager_) return;
    reactionsManager_->updateReaction(0, message->serverId);
    HapticController::shared().play(
        HapticEvent{HapticEvent::Impact{HapticEvent::ImpactStyle::light}, std::nullopt});
}

void ChatVC::reactionSelected(std::int64_t reaction, const std::string& messageId) {
    if (reactionBar_.reactionMessageId() == messageId) reactionBar_.hide();
    if (reactionsManager_) reactionsManager_->updateReaction(reaction, messageId);
    HapticController::shared().play(
        HapticEvent{HapticEvent::Impact{HapticEvent::ImpactStyle::light}, std::nullopt});
}

void ChatVC::showMessageMenu(ChatItemDisplayManager& displayManager) {
    const auto* message = chatItemModel<DialogMessage::Model>(displayManager.item());
    if (!message || !menuPresenter_) return;
    std::shared_ptr<MessageCellMenuPresenter::MenuViewController> menu;
    if (message->author == DialogMessage::Model::Author::user)
        menu = menuPresenter_->userMessageMenu(*message);
    else
        menu = menuPresenter_->botMessageMenu(
            *message,
            platform::guard(std::weak_ptr<ChatVC>(std::static_pointer_cast<ChatVC>(shared_from_this())),
                            [serverId = message->serverId](ChatVC& self, std::int64_t reaction) {
                                self.reactionSelected(reaction, serverId);
                            }));
    if (auto presenting = menuPresenter_->presentingController.lock()) presenting->presentMenu(menu, true);
}

void ChatVC::reactionPickerRequested(std::int64_t availableReactions, const std::string& messageId) {
    if (!menuPresenter_) return;
    menuPresenter_->presentReactionPicker(
        availableReactions, true,
        platform::guard(std::weak_ptr<ChatVC>(std::static_pointer_cast<ChatVC>(shared_from_this())),
                        [messageId](ChatVC& self, std::int64_t reaction) {
                            self.reactionSelected(reaction, messageId);
                        }));
}

void ChatVC::openLink(const platform::URL& url) {
    // A message's text comes from the server: only web links open, never app or file URLs.
    if (url.scheme() != "http" && url.scheme() != "https") {
        LogWarn("A chat link that is no web page is not opened: scheme " + url.scheme());
        return;
    }
    applicationRouter_->presentWebVCFor(url);
}

void ChatVC::reloadItem(const std::string& id) {
    std::weak_ptr<ChatVC> weak = std::static_pointer_cast<ChatVC>(shared_from_this());
    collectionUpdateQueue_->add(true, [weak, id](std::shared_ptr<SerialOperationQueue::Token> token) {
        auto self = weak.lock();
        if (!self) return token->complete();
        const auto shown = self->shownDescriptors();
        const auto found = std::find_if(shown.begin(), shown.end(),
                                        [&](const ItemDescriptor& d) { return d.item->id() == id; });
        if (found == shown.end()) return token->complete();
        self->reloadDescriptors({*found}, true, [token] { token->complete(); });
    });
    collectionUpdateQueue_->processNext();
}

std::vector<ItemDescriptor> ChatVC::shownDescriptors() const {
    if (!snapshotManager_) return {};
    return snapshotManager_->snapshot().itemIdentifiers();
}

std::optional<ItemDescriptor> ChatVC::descriptor(ui::IndexPath indexPath) const {
    if (!snapshotManager_) return std::nullopt;
    return snapshotManager_->itemIdentifier(indexPath);
}

ChatItemLayoutMetrics ChatVC::itemLayoutMetrics(ui::IndexPath indexPath) {
    const auto row = descriptor(indexPath);
    if (!row) return {};
    const auto next = descriptor({indexPath.section, indexPath.item + 1});
    return Chat::itemLayoutMetrics(*row->item, next ? next->item.get() : nullptr, layoutConfig()->layout());
}

double ChatVC::itemHeight(ui::IndexPath indexPath, platform::gfx::Size fitting) {
    const auto row = descriptor(indexPath);
    return row ? row->displayManager->height(fitting) : 0;
}

ChatItemDisplayManager::AppearanceBlock ChatVC::itemAppearanceBlock(ui::IndexPath indexPath) {
    const auto row = descriptor(indexPath);
    return row ? row->displayManager->appearanceBlock() : ChatItemDisplayManager::AppearanceBlock{};
}

std::optional<ChatItemType> ChatVC::itemType(ui::IndexPath indexPath) {
    const auto row = descriptor(indexPath);
    if (!row) return std::nullopt;
    return row->item->type();
}

void ChatVC::willDisplayCell(ui::UICollectionView&, ui::UICollectionViewCell& cell, ui::IndexPath indexPath) {
    const auto row = descriptor(indexPath);
    if (!row) return;
    std::erase_if(displayManagerByCell_, [&](const auto& entry) {
        auto held = entry.first.lock();
        return !held || held.get() == &cell;
    });
    displayManagerByCell_.emplace_back(
        std::static_pointer_cast<ui::UICollectionViewCell>(cell.shared_from_this()), row->displayManager);
    row->displayManager->willDisplay(cell);
}

void ChatVC::didEndDisplayingCell(ui::UICollectionView&, ui::UICollectionViewCell& cell, ui::IndexPath) {
    for (auto it = displayManagerByCell_.begin(); it != displayManagerByCell_.end(); ++it) {
        if (it->first.lock().get() != &cell) continue;
        if (auto manager = it->second.lock()) manager->didEndDisplaying(cell);
        displayManagerByCell_.erase(it);
        return;
    }
}

// --- scrolling and insets

namespace {
namespace ChatScrolling {
double bottomOffset(const ui::UICollectionView& view, double contentHeight) {
    const auto insets = view.adjustedContentInset();
    return std::max(contentHeight - (view.bounds().height() - insets.bottom), -insets.top);
}
}  // namespace ChatScrolling
}  // namespace

double ChatVC::distanceToBottom() const {
    const double contentHeight = layout_->collectionViewContentSize().height;
    return std::max(0.0, ChatScrolling::bottomOffset(*collectionView_, contentHeight) -
                             collectionView_->contentOffset().y);
}

std::optional<ChatVC::ScrollAction> ChatVC::scrollAction(const ChatListUpdateFlags& flags,
                                                         const std::vector<ItemDescriptor>& previousItems) {
    if (flags.isFirstFill || flags.isLastMessageFromUser)
        return ScrollAction{ScrollAction::Kind::bottom, std::nullopt};
    if (flags.isLastItemChanged && autoScrollDownEnabled &&
        distanceToBottom() < collectionView_->bounds().height())
        return ScrollAction{ScrollAction::Kind::bottom, std::nullopt};
    if (flags.isReactionRowChanged) return std::nullopt;
    auto visible = collectionView_->indexPathsForVisibleItems();
    if (visible.empty()) return std::nullopt;
    const auto last = *std::max_element(visible.begin(), visible.end());
    if (last.item < 0 || last.item >= static_cast<int>(previousItems.size())) return std::nullopt;
    const auto& anchored = previousItems[static_cast<std::size_t>(last.item)];
    const auto rect = frame(anchored);
    if (!rect) return std::nullopt;
    return ScrollAction{ScrollAction::Kind::reference, ScrollReference{anchored, *rect}};
}

std::optional<Rect> ChatVC::frame(const ItemDescriptor& descriptor) const {
    const auto path = snapshotManager_->indexPath(descriptor);
    if (!path) return std::nullopt;
    const auto attributes = layout_->layoutAttributesForItem(*path);
    if (!attributes) return std::nullopt;
    return attributes->frame;
}

void ChatVC::restore(const ScrollReference& reference) {
    const auto now = frame(reference.item);
    if (!now) return;
    const auto* root = view().get();
    const double delta =
        collectionView_->convert(*now, root).maxY() - collectionView_->convert(reference.rect, root).maxY();
    if (delta <= 0) return;
    auto offset = collectionView_->contentOffset();
    offset.y += delta;
    collectionView_->setContentOffset(offset);
}

void ChatVC::scrollToBottom(double duration, bool immediately) {
    collectionView_->layoutIfNeeded();
    collectionView_->setContentOffset(collectionView_->contentOffset());
    const platform::gfx::Point target{
        0, ChatScrolling::bottomOffset(*collectionView_, layout_->collectionViewContentSize().height)};
    if (immediately) {
        collectionView_->setContentOffset(target);
        return;
    }
    std::weak_ptr<ui::UICollectionView> list = collectionView_;
    ui::UIView::animate(duration, [list, target] {
        if (auto view = list.lock()) view->setContentOffset(target);
    });
}

void ChatVC::scheduleCollectionInsetsUpdate(bool adjustingOffset, bool animated) {
    if (collectionInsetsUpdate_) collectionInsetsUpdate_->cancel();
    std::weak_ptr<ChatVC> weak = std::static_pointer_cast<ChatVC>(shared_from_this());
    collectionInsetsUpdate_ = std::make_shared<platform::DispatchWorkItem>(
        platform::guard(weak, [adjustingOffset, animated](ChatVC& self) {
            if (!animated) return self.updateCollectionInsets(adjustingOffset);
            std::weak_ptr<ChatVC> inner = std::static_pointer_cast<ChatVC>(self.shared_from_this());
            ui::UIView::animate(0.3, 0, ui::UIViewAnimationOptions::beginFromCurrentState,
                                platform::guard(inner, [adjustingOffset](ChatVC& chat) {
                                    chat.updateCollectionInsets(adjustingOffset);
                                }));
        }));
    platform::DispatchQueue::main()->asyncAfter(0.1, collectionInsetsUpdate_);
}

void ChatVC::updateCollectionInsets(bool adjustingOffset) {
    if (!collectionView_) return;
    const auto& root = *view();
    const double height = root.bounds().height();
    const double inputTop = (inputAreaMinY ? inputAreaMinY() : std::nullopt).value_or(height);
    constexpr double kMinimumBottom = 16;
    const double bottomInset = std::max({height - inputTop, root.safeAreaInsets().bottom, kMinimumBottom});
    const double contentHeight = layout_->collectionViewContentSize().height;
    const double freeSpace = collectionView_->bounds().height() - bottomInset - contentHeight;
    const double topInset = std::max(freeSpace, root.safeAreaInsets().top);
    const auto old = collectionView_->contentInset();
    const double oldY = collectionView_->contentOffset().y;
    auto insets = old;
    insets.top = topInset;
    insets.bottom = bottomInset;
    collectionView_->setContentInset(insets);
    if (!adjustingOffset || collectionView_->isTracking()) return;
    double y;
    if (topInset == freeSpace) {
        y = -topInset;
    } else {
        y = std::min(oldY + (bottomInset - old.bottom),
                     contentHeight - collectionView_->bounds().height() + bottomInset);
        y = std::max(y, -topInset);
    }
    collectionView_->setContentOffset({collectionView_->contentOffset().x, y});
}

}  // namespace mirevan::Chat

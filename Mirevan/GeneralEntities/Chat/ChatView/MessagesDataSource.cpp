#include <Mirevan/GeneralEntities/Chat/ChatView/MessagesDataSource.h>

#include <Mirevan/Networking/Socket/QZSyncService.h>
#include <Mirevan/Services/Session/QZSettingsService.h>

#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>
#include <Runtime/RunLoop.h>

namespace mirevan::Chat {

std::shared_ptr<MessagesDataSource> MessagesDataSource::make(
    std::shared_ptr<ChatMessagesHistoryLoader> loader,
    std::shared_ptr<const ChatMessageViewModelBuilder> builder,
    std::shared_ptr<ChatMessageEnititesFetcher> fetcher, std::shared_ptr<QZSettingsService> settings,
    platform::Property<QZSyncState> syncState, InputWidget::ModelBuilder widgetModelBuilder) {
    auto source = std::shared_ptr<MessagesDataSource>(
        new MessagesDataSource(std::move(loader), std::move(builder), std::move(fetcher), std::move(settings),
                               std::move(widgetModelBuilder)));
    std::weak_ptr<MessagesDataSource> weak = source;
    source->fetcher_->onStorageChanged = platform::guard(weak, &MessagesDataSource::reloadItems);
    auto last = std::make_shared<std::optional<QZSyncState>>();
    source->observings_.push_back(syncState.producer().startWithValues(
        platform::guard(weak, [last](MessagesDataSource& self, QZSyncState state) {
            if (*last == state) return;
            *last = state;
            if (state == QZSyncState::connected) self.resyncHistory();
        })));
    source->reloadItems();
    return source;
}

MessagesDataSource::MessagesDataSource(std::shared_ptr<ChatMessagesHistoryLoader> loader,
                                       std::shared_ptr<const ChatMessageViewModelBuilder> builder,
                                       std::shared_ptr<ChatMessageEnititesFetcher> fetcher,
                                       std::shared_ptr<QZSettingsService> settings,
                                       InputWidget::ModelBuilder widgetModelBuilder)
    : updateModelQueue_(std::make_shared<platform::DispatchQueue>("update model queue")),
      loader_(std::move(loader)),
      viewModelBuilder_(std::move(builder)),
      fetcher_(std::move(fetcher)),
      settings_(std::move(settings)),
      widgetModelBuilder_(std::move(widgetModelBuilder)) {
    widgetToIgnore_ = settings_->lastHiddenWidgetId();
}

MessagesDataSource::~MessagesDataSource() {
    for (auto& observing : observings_)
        if (observing) observing->dispose();
}

MessagesDataSource::UpdateDescriptor MessagesDataSource::currentDescriptor() const {
    UpdateDescriptor descriptor{windowHeight_, widgetToIgnore_, std::nullopt};
    if (!items_.empty()) descriptor.firstItemDate = chatItemDate(*items_.front());
    return descriptor;
}

MessagesDataSource::Inputs MessagesDataSource::inputs() const {
    return {loader_, viewModelBuilder_, fetcher_, widgetModelBuilder_};
}

void MessagesDataSource::reloadItems() {
    auto descriptor = currentDescriptor();
    updateModelQueue_->async([inputs = inputs(), descriptor, weak = weak_from_this()] {
        auto rebuild = rebuildItems(inputs, descriptor);
        // The main queue is serial and every rebuild posts from this serial queue, so results are
        // applied in the order the rebuilds were asked for.
        platform::DispatchQueue::main()->async([weak, rebuild = std::move(rebuild)]() mutable {
            if (auto self = weak.lock()) self->applyRebuild(std::move(rebuild));
        });
    });
}

MessagesDataSource::Rebuild MessagesDataSource::rebuildItems(const Inputs& inputs,
                                                             const UpdateDescriptor& descriptor) {
    Rebuild rebuild;
    rebuild.descriptor = descriptor;
    const auto entities = inputs.fetcher->fetch(descriptor.windowHeight, descriptor.firstItemDate);
    rebuild.fetchedCount = entities.size();

    ChatMessageViewModelBuilder::BuildContext context;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        context.nextEntity = i + 1 < entities.size() ? entities[i + 1] : nullptr;
        if (auto item = inputs.builder->buildItem(*entities[i], context)) {
            rebuild.items.push_back(makeChatItem(*item));
            context.prevEntity = entities[i];
        }
    }

    rebuild.clearsWidgetToIgnore = true;
    if (!entities.empty()) {
        const auto& last = *entities.back();
        std::optional<InputWidget::Model> widget;
        if (last.widget() && inputs.widgetModelBuilder) widget = inputs.widgetModelBuilder(last);
        if (widget) {
            if (descriptor.widgetToIgnore && *descriptor.widgetToIgnore == widget->widgetId) {
                rebuild.clearsWidgetToIgnore = false;
            } else {
                rebuild.inputControl = InputControlModel::showing(std::move(*widget));
            }
        } else if (last.hideInput()) {
            rebuild.inputControl = InputControlModel::noInput();
        }
    }

    const std::size_t total = inputs.fetcher->totalEnititiesCount();
    const std::size_t remaining = total > entities.size() ? total - entities.size() : 0;
    if (remaining < kReserve && inputs.loader->hasMore())
        inputs.loader->load(static_cast<unsigned>(kReserve - remaining), inputs.fetcher->earliestMessageId());
    return rebuild;
}

void MessagesDataSource::applyRebuild(Rebuild rebuild) {
    if (!(rebuild.descriptor == currentDescriptor())) return;
    bool changed = true;
    if (rebuild.items.size() == items_.size()) {
        bool same = true;
        for (std::size_t i = 0; i < items_.size() && same; ++i) same = rebuild.items[i]->isEqual(*items_[i]);
        if (same) changed = !(rebuild.inputControl == dialogControl_.value());
    }
    dialogControl_.setValue(rebuild.inputControl);
    fetchedCount_ = rebuild.fetchedCount;
    items_ = std::move(rebuild.items);
    windowHeight_ = std::max(windowHeight_, fetchedCount_);
    if (rebuild.clearsWidgetToIgnore) setWidgetToIgnore(std::nullopt);
    if (changed)
        if (auto listener = delegate.lock()) listener->dataSourceDidUpdate();
}

void MessagesDataSource::setWidgetToIgnore(std::optional<std::string> widgetId) {
    if (widgetId == widgetToIgnore_) return;
    widgetToIgnore_ = std::move(widgetId);
    settings_->setLastHiddenWidgetId(widgetToIgnore_);
}

void MessagesDataSource::growWindowIfFilled() {
    if (fetchedCount_ < windowHeight_) return;
    windowHeight_ += kWindowStep;
    reloadItems();
}

void MessagesDataSource::resyncHistory() {
    updateModelQueue_->async([loader = loader_, fetcher = fetcher_] {
        const std::size_t stored = fetcher->totalEnititiesCount();
        if (stored > 0) loader->reloadNewest(static_cast<unsigned>(stored));
    });
}

}  // namespace mirevan::Chat

#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItems.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessagesLoader.h>
#include <Mirevan/GeneralEntities/Chat/MessageModelBuilder.h>
#include <Mirevan/GeneralEntities/Chat/MessagesEntitiesFetcher.h>

#include <Reactive/Disposable.h>
#include <Reactive/MutableProperty.h>
#include <Reactive/Property.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class DispatchQueue;
}

namespace mirevan {

class QZSettingsService;
enum class QZSyncState : unsigned;

namespace Chat {

namespace InputWidget {
// A widget the bot sent with its newest message: shown as a row of the list (`embeddedItem`) or
// floating over the input area (no row).
struct Model {
    std::string widgetId;
    ChatItemPtr embeddedItem;
};
// Builds the widget model of a message's widget; nothing for a widget that cannot be shown.
using ModelBuilder = std::function<std::optional<Model>(const MessageEntity&)>;
}  // namespace InputWidget

// What the input area offers after the last message.
struct InputControlModel {
    enum class Kind { widget, noInput, defaultInput };
    Kind kind = Kind::defaultInput;
    std::optional<InputWidget::Model> widget;

    static InputControlModel defaultInput() { return {}; }
    static InputControlModel noInput() { return {Kind::noInput, std::nullopt}; }
    static InputControlModel showing(InputWidget::Model model) { return {Kind::widget, std::move(model)}; }
    // Two widgets are the same control when their ids are.
    friend bool operator==(const InputControlModel& a, const InputControlModel& b) {
        if (a.kind != b.kind) return false;
        return a.kind != Kind::widget || a.widget->widgetId == b.widget->widgetId;
    }
};

class ChatMessageItemsDataSourceDelegate {
public:
    virtual ~ChatMessageItemsDataSourceDelegate() = default;
    // The items or the input control changed; main thread.
    virtual void dataSourceDidUpdate() = 0;
};

class ChatMessageItemsDataSource {
public:
    virtual ~ChatMessageItemsDataSource() = default;
    std::weak_ptr<ChatMessageItemsDataSourceDelegate> delegate;
    virtual void reloadItems() = 0;
    virtual const std::vector<ChatItemPtr>& items() const = 0;
    virtual const platform::MutableProperty<InputControlModel>& dialogControl() const = 0;
    virtual std::size_t windowHeight() = 0;
    virtual void setWindowHeight(std::size_t height) = 0;
    virtual std::size_t fetchedCount() const = 0;
    virtual const std::optional<std::string>& widgetToIgnore() const = 0;
    virtual void setWidgetToIgnore(std::optional<std::string> widgetId) = 0;
};

// Turns a window of the newest stored messages of the open chat into the list's message rows, rebuilt
// off the main thread on every store change, window growth or change of the widget to ignore, and
// published on the main thread in the order the rebuilds were asked for. It keeps a reserve of 50
// stored messages below the window by asking the loader for older history.
class MessagesDataSource final : public ChatMessageItemsDataSource,
                                 public std::enable_shared_from_this<MessagesDataSource> {
public:
    using SensitiveContentParams = Chat::SensitiveContentParams;
    static constexpr std::size_t kWindowStep = 50;
    static constexpr std::size_t kReserve = 50;

    static std::shared_ptr<MessagesDataSource> make(
        std::shared_ptr<ChatMessagesHistoryLoader> loader,
        std::shared_ptr<const ChatMessageViewModelBuilder> builder,
        std::shared_ptr<ChatMessageEnititesFetcher> fetcher, std::shared_ptr<QZSettingsService> settings,
        platform::Property<QZSyncState> syncState, InputWidget::ModelBuilder widgetModelBuilder = {});
    ~MessagesDataSource() override;

    void reloadItems() override;
    const std::vector<ChatItemPtr>& items() const override { return items_; }
    const platform::MutableProperty<InputControlModel>& dialogControl() const override {
        return dialogControl_;
    }
    std::size_t windowHeight() override { return windowHeight_; }
    void setWindowHeight(std::size_t height) override { windowHeight_ = height; }
    std::size_t fetchedCount() const override { return fetchedCount_; }
    const std::optional<std::string>& widgetToIgnore() const override { return widgetToIgnore_; }
    void setWidgetToIgnore(std::optional<std::string> widgetId) override;

    // The chat screen's growth of the window when the user nears the oldest shown messages: only when
    // the whole window is filled with stored messages.
    void growWindowIfFilled();

private:
    struct UpdateDescriptor {
        std::size_t windowHeight = 0;
        std::optional<std::string> widgetToIgnore;
        std::optional<platform::Date> firstItemDate;
        friend bool operator==(const UpdateDescriptor&, const UpdateDescriptor&) = default;
    };
    struct Rebuild {
        UpdateDescriptor descriptor;
        std::vector<ChatItemPtr> items;
        InputControlModel inputControl;
        std::size_t fetchedCount = 0;
        bool clearsWidgetToIgnore = false;
    };

    MessagesDataSource(std::shared_ptr<ChatMessagesHistoryLoader> loader,
                       std::shared_ptr<const ChatMessageViewModelBuilder> builder,
                       std::shared_ptr<ChatMessageEnititesFetcher> fetcher,
                       std::shared_ptr<QZSettingsService> settings,
                       InputWidget::ModelBuilder widgetModelBuilder);
    UpdateDescriptor currentDescriptor() const;
    // What a rebuild needs, copied so that a queued rebuild never holds the data source itself.
    struct Inputs {
        std::shared_ptr<ChatMessagesHistoryLoader> loader;
        std::shared_ptr<const ChatMessageViewModelBuilder> builder;
        std::shared_ptr<ChatMessageEnititesFetcher> fetcher;
        InputWidget::ModelBuilder widgetModelBuilder;
    };
    Inputs inputs() const;
    static Rebuild rebuildItems(const Inputs& inputs, const UpdateDescriptor& descriptor);
    void applyRebuild(Rebuild rebuild);
    void resyncHistory();

    std::shared_ptr<platform::DispatchQueue> updateModelQueue_;
    std::size_t windowHeight_ = kWindowStep;
    std::size_t fetchedCount_ = 0;
    std::vector<ChatItemPtr> items_;
    std::optional<std::string> widgetToIgnore_;
    platform::MutableProperty<InputControlModel> dialogControl_{InputControlModel::defaultInput()};
    std::shared_ptr<ChatMessagesHistoryLoader> loader_;
    std::shared_ptr<const ChatMessageViewModelBuilder> viewModelBuilder_;
    std::shared_ptr<ChatMessageEnititesFetcher> fetcher_;
    std::shared_ptr<QZSettingsService> settings_;
    InputWidget::ModelBuilder widgetModelBuilder_;
    std::vector<platform::DisposablePtr> observings_;
};

}  // namespace Chat
}  // namespace mirevan

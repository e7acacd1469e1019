#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatView/BaseItemDisplayManager.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatMessageItemDelegate.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatRowCells.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ImageContentProvider.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ImageContentView.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageCell.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/TextContentView.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/VoiceContentView.h>
#include <Mirevan/GeneralEntities/Chat/VoiceMessages/VoiceMessagePlaying.h>

#include <Reactive/AnyCancellable.h>

#include <Reactive/Disposable.h>

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

namespace mirevan::Chat {

class MessageMediaPreviewService;

namespace DialogMessage {
// A bot or user message row: fills the message cell and the content view of the message's kind,
// loads its pictures (the photo, a link preview's picture) and reloads the row when one arrives,
// plays the badge changes of a row changed in place, and reports taps and links to the chat screen.
class DisplayManager final : public BaseItemDisplayManager<Model, MessageCell>,
                             public ChatMessageCellDelegate,
                             public ChatMessageCellTextContentDelegate,
                             public std::enable_shared_from_this<DisplayManager> {
public:
    DisplayManager(ChatItemPtr item, std::shared_ptr<MessageCell> sizingCell,
                   std::weak_ptr<ChatMessageItemDelegate> delegate,
                   std::shared_ptr<MessageMediaPreviewService> mediaPreviewService,
                   std::shared_ptr<ImageContentProvider> imageProvider,
                   std::shared_ptr<VoiceMessagePlaying> voiceMessagePlayer = nullptr,
                   std::shared_ptr<VoiceMessageDownloading> voiceMessageDownloader = nullptr);
    ~DisplayManager() override;

    void configure(Cell& cell, const ChatItemPtr& item) override;
    // Whether a link preview of this row is being loaded.
    bool isLoadingMediaPreview() const { return mediaPreviewLoading_; }
    // Whether this row waits for the picture under `key` (ImageContentProvider's keys).
    bool isLoadingImage(const std::string& key) const { return loadingImages_.count(key) != 0; }
    // The provider's key of a photo message's picture; none without a source.
    static std::optional<std::string> imageKey(const ImageContentModel& image);
    // The bar heights of this row's voice waveform: 21 drawn once per row.
    const std::vector<double>& voiceWave() const { return voiceWave_; }
    // Shows the player's and the downloader's state of this row's message on its voice view, with
    // what a tap on its button does.
    void applyVoiceState(VoiceContentView& view, const VoiceContentModel& voice, const Model& model,
                         const VoiceMessagePlaybackState& playback,
                         const VoiceMessageDownloadState& download);

    // ChatMessageCellDelegate
    void bubbleTapped() override;
    void reactionBadgeTapped() override;
    // ChatMessageCellTextContentDelegate
    void contentTapped() override;
    void contentLongPressed() override;
    void linkTapped(const platform::URL& url) override;

protected:
    void prepare(MessageCell& cell, bool isSizing) override;
    void fill(MessageCell& cell, const Model& model) override;
    // A photo row's height also keys on its picture's size, known once the picture has been
    // prepared, so the row is measured again when it arrives, and never again after.
    std::optional<LayoutContext> layoutContext(double containerWidth) const override;

private:
    void configureCell(MessageCell& cell, const Model& model, bool isSizing);
    // The badge changes between the shown message and the new one.
    void playChanges(MessageCell& cell, const Model& shown, const Model& next);
    // Asks for the preview of the text's first link, once while a load runs; the preview reaches
    // the row as a changed message.
    void loadMediaPreviewIfNeeded(const TextContentModel& text, const Model& model);
    std::shared_ptr<platform::ui::UIView> textContentView(
        const TextContentModel& text, const Model& model,
        const std::shared_ptr<platform::ui::UIView>& reusing, bool isSizing);
    std::shared_ptr<platform::ui::UIView> imageContentView(
        const ImageContentModel& image, const Model& model,
        const std::shared_ptr<platform::ui::UIView>& reusing, bool isSizing);
    std::optional<MediaPreviewView::ViewModel> mediaPreviewViewModel(const TextContentModel& text,
                                                                     const Model& model, bool isSizing);
    // Starts loading a picture of this row unless its load already runs; its arrival reloads the row.
    void loadImage(const ImageContentModel& image, const Model& model);
    void loadPreviewImage(const platform::URL& url, const Model& model);
    std::shared_ptr<platform::ui::UIView> voiceContentView(
        const VoiceContentModel& voice, const Model& model,
        const std::shared_ptr<platform::ui::UIView>& reusing, bool isSizing);
    void imageArrived(const std::string& key, const std::string& messageId);
    // Whether a load of `key` may start now: none of this row runs.
    bool startsLoad(const std::string& key);

    std::weak_ptr<ChatMessageItemDelegate> delegate_;
    std::shared_ptr<MessageMediaPreviewService> mediaPreviewService_;
    std::shared_ptr<ImageContentProvider> imageProvider_;
    std::unordered_set<std::string> loadingImages_;
    std::shared_ptr<VoiceMessagePlaying> voiceMessagePlayer_;
    std::shared_ptr<VoiceMessageDownloading> voiceMessageDownloader_;
    std::vector<double> voiceWave_;
    std::optional<platform::AnyCancellable> voicePlaybackStateCancellable_;
    bool mediaPreviewLoading_ = false;
    platform::DisposablePtr mediaPreviewLoad_;
};
}  // namespace DialogMessage

namespace ServiceMessage {
class DisplayManager final : public BaseItemDisplayManager<Model, Cell> {
public:
    using BaseItemDisplayManager::BaseItemDisplayManager;

protected:
    void fill(ServiceMessage::Cell& cell, const Model& model) override;
};
}  // namespace ServiceMessage

namespace DateSeparator {
// Draws its date in the service-line cell.
class DisplayManager final : public BaseItemDisplayManager<Model, ServiceMessage::Cell> {
public:
    using BaseItemDisplayManager::BaseItemDisplayManager;

protected:
    void fill(ServiceMessage::Cell& cell, const Model& model) override;
};
}  // namespace DateSeparator

namespace TypingIndicator {
class DisplayManager final : public BaseItemDisplayManager<Model, Cell> {
public:
    using BaseItemDisplayManager::BaseItemDisplayManager;

protected:
    void fill(TypingIndicator::Cell&, const Model&) override {}
};
}  // namespace TypingIndicator

namespace MessageControl {
// The control row under a message: routes its controls to the chat screen; a changed row fades its
// controls in or out.
class DisplayManager final : public BaseItemDisplayManager<Model, Cell>,
                             public ReactionControlDelegate,
                             public std::enable_shared_from_this<DisplayManager> {
public:
    DisplayManager(ChatItemPtr item, std::shared_ptr<MessageControl::Cell> sizingCell,
                   std::weak_ptr<ChatMessageItemDelegate> delegate);
    AppearanceBlock appearanceBlock() const override;
    void configure(ChatItemDisplayManager::Cell& cell, const ChatItemPtr& item) override;

    // ReactionControlDelegate
    void reactionTapped(std::int64_t reaction) override;
    void reactionPickerRequested() override;

protected:
    void fill(MessageControl::Cell& cell, const Model& model) override;

private:
    std::weak_ptr<ChatMessageItemDelegate> delegate_;
};
}  // namespace MessageControl

// Makes the display manager of every row of one chat screen and keeps what rows share: one sizing
// cell per cell class and the one display manager of the typing row. Main thread.
class DisplayManagerFactory final : public ChatItemDisplayManagerFactory {
public:
    // Registers the cells of every kind of row in the chat's list.
    static void registerCells(platform::ui::UICollectionView& collectionView);

    std::shared_ptr<ChatItemDisplayManager> makeDialogMessage(const ChatItemPtr& item) override;
    std::shared_ptr<ChatItemDisplayManager> makeMessageControl(const ChatItemPtr& item) override;
    std::shared_ptr<ChatItemDisplayManager> makeServiceMessage(const ChatItemPtr& item) override;
    std::shared_ptr<ChatItemDisplayManager> makeDateSeparator(const ChatItemPtr& item) override;
    std::shared_ptr<ChatItemDisplayManager> typingIndicator() override;

    // The chat screen that message rows report to; set by the screen.
    std::weak_ptr<ChatMessageItemDelegate> messageItemDelegate;
    // Loads the link previews of text messages; none loads none.
    std::shared_ptr<MessageMediaPreviewService> mediaPreviewService;
    // Prepares and keeps the pictures of every message row; one per chat screen. The one made here
    // reads only the app's own files; the screen's maker gives it the image loader and the library.
    std::shared_ptr<DialogMessage::ImageContentProvider> imageProvider =
        std::make_shared<DialogMessage::ImageContentProvider>(nullptr, nullptr);
    // Play and download voice messages; without them a voice row shows its length and plays nothing.
    std::shared_ptr<VoiceMessagePlaying> voiceMessagePlayer;
    std::shared_ptr<VoiceMessageDownloading> voiceMessageDownloader;

    template <class CellType>
    std::shared_ptr<CellType> sizingCell() {
        auto& cell = sizingCells_[std::type_index(typeid(CellType))];
        if (!cell) cell = std::make_shared<CellType>();
        return std::static_pointer_cast<CellType>(cell);
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<platform::ui::UICollectionViewCell>> sizingCells_;
    std::shared_ptr<TypingIndicator::DisplayManager> typingItemDisplayManager_;
};

}  // namespace mirevan::Chat

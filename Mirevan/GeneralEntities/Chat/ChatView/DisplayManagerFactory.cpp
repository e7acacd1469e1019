#include <Mirevan/GeneralEntities/Chat/ChatView/DisplayManagerFactory.h>

#include <Mirevan/GeneralEntities/Chat/MessageMediaPreviewService.h>
#include <Mirevan/Utilities/Categories/DateDisplayFormats.h>

#include <Reactive/CombiningOperators.h>
#include <Reactive/Sink.h>
#include <Reactive/TimingOperators.h>
#include <Runtime/Guard.h>

#include <UI/Kit/Transform3D.h>
#include <UI/Kit/UIView.h>

#include <random>
#include <variant>

namespace mirevan::Chat {

namespace DialogMessage {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {
namespace VoiceRowWave {
// 21 bar heights, each drawn from 0.05 … 1.
std::vector<double> draw() {
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_real_distribution<double> height(0.05, 1.0);
    std::vector<double> wave(21);
    for (auto& value : wave) value = height(generator);
    return wave;
}
}  // namespace VoiceRowWave
}  // namespace

DisplayManager::DisplayManager(ChatItemPtr item, std::shared_ptr<MessageCell> sizingCell,
                               std::weak_ptr<ChatMessageItemDelegate> delegate,
                               std::shared_ptr<MessageMediaPreviewService> mediaPreviewService,
                               std::shared_ptr<ImageContentProvider> imageProvider,
                               std::shared_ptr<VoiceMessagePlaying> voiceMessagePlayer,
                               std::shared_ptr<VoiceMessageDownloading> voiceMessageDownloader)
    : BaseItemDisplayManager(std::move(item), std::move(sizingCell)),
      delegate_(std::move(delegate)),
      mediaPreviewService_(std::move(mediaPreviewService)),
      imageProvider_(std::move(imageProvider)),
      voiceMessagePlayer_(std::move(voiceMessagePlayer)),
      voiceMessageDownloader_(std::move(voiceMessageDownloader)),
      voiceWave_(VoiceRowWave::draw()) {}

DisplayManager::~DisplayManager() {
    if (mediaPreviewLoad_) mediaPreviewLoad_->dispose();
}

void DisplayManager::loadMediaPreviewIfNeeded(const TextContentModel& text, const Model& model) {
    if (!mediaPreviewService_ || text.mediaPreview || mediaPreviewLoading_) return;
    if (text.attributedText.links.empty()) return;
    const auto url = text.attributedText.links.front().url;
    auto service = mediaPreviewService_;
    auto attach = [service, id = model.id, url](const std::string& key) {
        return service->attachPreview(key, id, url);
    };
    auto load = service->loadPreview(url).flatMap(platform::FlattenStrategy::latest, attach);
    using Event = platform::Event<std::string, platform::ErrorObject>;
    mediaPreviewLoading_ = true;
    auto ended = platform::guard(weak_from_this(), [](DisplayManager& self, const Event& event) {
        if (!event.isTerminating()) return;
        self.mediaPreviewLoading_ = false;
        self.mediaPreviewLoad_.reset();
    });
    auto running = load.start(std::move(ended));
    // A stored preview answers at once: the load may already be over.
    if (mediaPreviewLoading_) mediaPreviewLoad_ = std::move(running);
}

void DisplayManager::configure(Cell& cell, const ChatItemPtr& item) {
    auto* messageCell = dynamic_cast<MessageCell*>(&cell);
    const auto* next = chatItemModel<Model>(item);
    if (messageCell && next) playChanges(*messageCell, model(), *next);
    BaseItemDisplayManager::configure(cell, item);
}

void DisplayManager::prepare(MessageCell& cell, bool isSizing) {
    configureCell(cell, model(), isSizing);
}

void DisplayManager::fill(MessageCell& cell, const Model& model) {
    configureCell(cell, model, false);
}

void DisplayManager::configureCell(MessageCell& cell, const Model& model, bool isSizing) {
    cell.setDelegate(weak_from_this());
    cell.configure(model);
    const auto& reusing = cell.messageContentView();
    std::shared_ptr<ui::UIView> view;
    if (const auto* text = std::get_if<TextContentModel>(&model.content))
        view = textContentView(*text, model, reusing, isSizing);
    else if (const auto* image = std::get_if<ImageContentModel>(&model.content))
        view = imageContentView(*image, model, reusing, isSizing);
    else if (const auto* voice = std::get_if<VoiceContentModel>(&model.content))
        view = voiceContentView(*voice, model, reusing, isSizing);
    cell.setContentView(view);
}

std::shared_ptr<ui::UIView> DisplayManager::textContentView(const TextContentModel& text, const Model& model,
                                                            const std::shared_ptr<ui::UIView>& reusing,
                                                            bool isSizing) {
    // Measuring starts no load.
    if (!isSizing) loadMediaPreviewIfNeeded(text, model);
    auto view = std::dynamic_pointer_cast<TextContentView>(reusing);
    if (!view) view = std::make_shared<TextContentView>();
    view->setDelegate(weak_from_this());
    view->configure({attributedString(text.attributedText), text.tagString,
                     mediaPreviewViewModel(text, model, isSizing)});
    return view;
}

std::optional<MediaPreviewView::ViewModel> DisplayManager::mediaPreviewViewModel(const TextContentModel& text,
                                                                                 const Model& model,
                                                                                 bool isSizing) {
    if (!text.mediaPreview) return std::nullopt;
    const auto& preview = *text.mediaPreview;
    auto image = imageProvider_ ? imageProvider_->image(ImageContentProvider::key(preview.previewImageURL))
                                : std::nullopt;
    if (!image && !isSizing) loadPreviewImage(preview.previewImageURL, model);
    constexpr std::int64_t kVideo = 3;  // QZMediaType
    const bool showPlay = image.has_value() && preview.type == kVideo;
    return MediaPreviewView::ViewModel{preview.mediaURL, std::move(image), preview.title, preview.description,
                                       showPlay};
}

std::optional<std::string> DisplayManager::imageKey(const ImageContentModel& image) {
    if (image.localAssetId) return *image.localAssetId;
    if (image.remoteURL) return ImageContentProvider::key(*image.remoteURL);
    return std::nullopt;
}

std::shared_ptr<ui::UIView> DisplayManager::imageContentView(const ImageContentModel& image,
                                                             const Model& model,
                                                             const std::shared_ptr<ui::UIView>& reusing,
                                                             bool isSizing) {
    auto view = std::dynamic_pointer_cast<ImageContentView>(reusing);
    if (!view) view = std::make_shared<ImageContentView>();
    view->setDelegate(weak_from_this());
    const auto key = imageKey(image);
    std::optional<ui::UIImage> picture;
    std::optional<gfx::Size> size;
    if (key && imageProvider_) {
        picture = imageProvider_->image(*key);
        // The size stays known after the picture has left the cache: the bubble keeps its shape
        // while the picture is prepared again.
        size = imageProvider_->displaySize(*key);
    }
    view->configure({picture, size.value_or(ImageContentProvider::defaultDisplaySize()), model.id});
    if (!isSizing && !picture) loadImage(image, model);
    return view;
}

void DisplayManager::loadImage(const ImageContentModel& image, const Model& model) {
    const auto key = imageKey(image);
    if (!key || !imageProvider_ || !startsLoad(*key)) return;
    auto arrived = platform::guard(weak_from_this(),
                                   [key = *key, id = model.id](DisplayManager& self, const ui::UIImage&) {
                                       self.imageArrived(key, id);
                                   });
    if (image.remoteURL)
        imageProvider_->loadImage(*image.remoteURL, std::move(arrived));
    else
        imageProvider_->loadAssetImage(*key, std::move(arrived));
    // A failed load calls nothing: the next configure of the row tries again.
    if (!imageProvider_->isLoading(*key)) loadingImages_.erase(*key);
}

void DisplayManager::loadPreviewImage(const platform::URL& url, const Model& model) {
    const auto key = ImageContentProvider::key(url);
    if (!imageProvider_ || !startsLoad(key)) return;
    imageProvider_->loadImage(
        url,
        platform::guard(weak_from_this(), [key, id = model.id](DisplayManager& self, const ui::UIImage&) {
            self.imageArrived(key, id);
        }));
    if (!imageProvider_->isLoading(key)) loadingImages_.erase(key);
}

bool DisplayManager::startsLoad(const std::string& key) {
    // A load the provider no longer runs has failed: it may be tried again.
    if (loadingImages_.count(key) && imageProvider_->isLoading(key)) return false;
    loadingImages_.insert(key);
    return true;
}

void DisplayManager::imageArrived(const std::string& key, const std::string& messageId) {
    loadingImages_.erase(key);
    if (auto delegate = delegate_.lock()) delegate->reloadItem(messageId);
}

std::shared_ptr<ui::UIView> DisplayManager::voiceContentView(const VoiceContentModel& voice,
                                                             const Model& model,
                                                             const std::shared_ptr<ui::UIView>& reusing,
                                                             bool isSizing) {
    auto view = std::dynamic_pointer_cast<VoiceContentView>(reusing);
    if (!view) view = VoiceContentView::make(voiceMessagePlayer_, voiceMessageDownloader_);
    applyVoiceState(*view, voice, model, {}, {});
    if (isSizing || !voiceMessagePlayer_ || !voiceMessageDownloader_) return view;
    const std::weak_ptr<VoiceContentView> shown = view;
    auto states =
        platform::combineLatest(voiceMessagePlayer_->state(), voiceMessagePlayer_->playingMessageID(),
                                voiceMessageDownloader_->statePublisher(model.id)) |
        platform::receiveOn(platform::Scheduler::main());
    using States =
        std::tuple<VoiceMessagePlaybackState, std::optional<std::string>, VoiceMessageDownloadState>;
    voicePlaybackStateCancellable_ = platform::subscribeSink(
        states, std::function<void(States)>(platform::guard(
                    weak_from_this(), [shown, voice, model](DisplayManager& self, const States& value) {
                        auto target = shown.lock();
                        // A reused view that shows another message now is not this row's.
                        if (!target || (target->viewModel() && target->viewModel()->messageID != model.id))
                            return;
                        auto playback = std::get<0>(value);
                        if (std::get<1>(value) != model.id) playback = {};
                        self.applyVoiceState(*target, voice, model, playback, std::get<2>(value));
                    })));
    return view;
}

void DisplayManager::applyVoiceState(VoiceContentView& view, const VoiceContentModel& voice,
                                     const Model& model, const VoiceMessagePlaybackState& playback,
                                     const VoiceMessageDownloadState& download) {
    using State = VoiceContentView::MessageState;
    VoiceContentView::ViewModel shown{model.id,       State::readyToPlay, voiceWave_,
                                      voice.duration, voice.duration,     false};
    const std::weak_ptr<DisplayManager> owner = weak_from_this();
    const std::weak_ptr<VoiceMessagePlaying> player = voiceMessagePlayer_;
    const std::weak_ptr<VoiceMessageDownloading> downloader = voiceMessageDownloader_;
    const auto play = [owner, player, source = voice.source, id = model.id] {
        auto self = owner.lock();
        auto p = player.lock();
        if (!self || !p || !self->delegate_.lock()) return;
        p->play(id, source);
    };
    std::function<void()> action = play;
    if (const auto* playing = std::get_if<VoiceMessagePlaybackState::Playing>(&playback.value)) {
        shown.state = State::playing;
        shown.remainingDuration = (1 - playing->progress) * voice.duration;
        shown.canSeek = true;
        action = [player] {
            if (auto p = player.lock()) p->pause();
        };
    } else if (const auto* paused = std::get_if<VoiceMessagePlaybackState::Paused>(&playback.value)) {
        shown.remainingDuration = (1 - paused->progress) * voice.duration;
        shown.canSeek = true;
        action = [player] {
            if (auto p = player.lock()) p->resume();
        };
    } else if (std::holds_alternative<VoiceMessageDownloadState::Downloading>(download.value)) {
        shown.state = State::loading;
        action = [downloader, id = model.id] {
            if (auto d = downloader.lock()) d->cancelDownload(id);
        };
    } else if (std::holds_alternative<VoiceMessageDownloadState::Failed>(download.value)) {
        shown.state = State::notLoaded;
    }
    view.onAction = std::move(action);
    view.configure(shown);
}

std::optional<LayoutContext> DisplayManager::layoutContext(double containerWidth) const {
    auto context = BaseItemDisplayManager::layoutContext(containerWidth);
    const auto* image = std::get_if<ImageContentModel>(&model().content);
    if (!context || !image) return context;
    const auto key = imageKey(*image);
    const auto size = key && imageProvider_ ? imageProvider_->displaySize(*key) : std::nullopt;
    std::size_t hash = context->itemLayoutHash;
    const auto mix = [&hash](std::size_t value) {
        hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    };
    mix(size ? 1 : 0);
    if (size) {
        mix(std::hash<double>{}(size->width));
        mix(std::hash<double>{}(size->height));
    }
    context->itemLayoutHash = hash;
    return context;
}

void DisplayManager::playChanges(MessageCell& cell, const Model& shown, const Model& next) {
    if (shown.rememberedMemoryItemId.has_value() != next.rememberedMemoryItemId.has_value())
        cell.setRemembered(next.rememberedMemoryItemId.has_value(), next.author);
    if (!next.reaction) {
        cell.hideReaction(true);
        return;
    }
    const bool wasHidden = cell.reactionView().isHidden();
    cell.showReaction(*next.reaction);
    if (!wasHidden) return;
    // The badge pops in from almost nothing.
    const std::weak_ptr<ReactionView> badge =
        std::static_pointer_cast<ReactionView>(cell.reactionView().shared_from_this());
    cell.reactionView().layer().setTransform(platform::ui::CATransform3D::scale(0.05, 0.05));
    platform::ui::UIView::animate(0.4, 0, 0.6, 2.0, platform::ui::UIViewAnimationOptions::none, [badge] {
        if (auto b = badge.lock()) b->layer().setTransform(platform::ui::CATransform3D::identity());
    });
}

void DisplayManager::bubbleTapped() {
    if (auto delegate = delegate_.lock()) delegate->messageTapped(*this);
}
void DisplayManager::reactionBadgeTapped() {
    if (auto delegate = delegate_.lock()) delegate->reactionBadgeTapped(*this);
}
void DisplayManager::contentTapped() {
    auto delegate = delegate_.lock();
    if (!delegate) return;
    if (std::holds_alternative<ImageContentModel>(model().content))
        delegate->showFullscreenImage(*this);
    else
        delegate->messageTapped(*this);
}
void DisplayManager::contentLongPressed() {
    if (auto delegate = delegate_.lock()) delegate->showMessageMenu(*this);
}
void DisplayManager::linkTapped(const platform::URL& url) {
    if (auto delegate = delegate_.lock()) delegate->openLink(url);
}

}  // namespace DialogMessage

void ServiceMessage::DisplayManager::fill(ServiceMessage::Cell& cell, const Model& model) {
    cell.label().setTextAlignment(platform::ui::NSTextAlignment::center);
    cell.label().setText(model.text);
}

void DateSeparator::DisplayManager::fill(ServiceMessage::Cell& cell, const Model& model) {
    cell.label().setTextAlignment(platform::ui::NSTextAlignment::left);
    cell.label().setText(monthDayString(model.date));
}

MessageControl::DisplayManager::DisplayManager(ChatItemPtr item,
                                               std::shared_ptr<MessageControl::Cell> sizingCell,
                                               std::weak_ptr<ChatMessageItemDelegate> delegate)
    : BaseItemDisplayManager(std::move(item), std::move(sizingCell)), delegate_(std::move(delegate)) {}

void MessageControl::DisplayManager::fill(MessageControl::Cell& cell, const Model& model) {
    cell.reactionView().setDelegate(weak_from_this());
    cell.align(model.messageAuthor);
    cell.update(model);
}

void MessageControl::DisplayManager::configure(ChatItemDisplayManager::Cell& cell, const ChatItemPtr& item) {
    const auto* next = chatItemModel<Model>(item);
    auto* row = dynamic_cast<MessageControl::Cell*>(&cell);
    if (!row || !next || *next == model()) return BaseItemDisplayManager::configure(cell, item);
    platform::ui::UIView::animate(0.3, [row, next = *next] { row->update(next); });
    BaseItemDisplayManager::configure(cell, item);
}

void MessageControl::DisplayManager::reactionTapped(std::int64_t reaction) {
    if (auto delegate = delegate_.lock()) delegate->reactionSelected(reaction, model().messageServerId);
}

void MessageControl::DisplayManager::reactionPickerRequested() {
    const auto& row = model();
    if (!row.reactionControl) return;
    if (auto delegate = delegate_.lock())
        delegate->reactionPickerRequested(row.reactionControl->availableReactions, row.messageServerId);
}

ChatItemDisplayManager::AppearanceBlock MessageControl::DisplayManager::appearanceBlock() const {
    // The row slides from behind its message while it fades in, and back behind it as it goes.
    return [](platform::ui::UICollectionViewLayoutAttributes& attributes, bool) {
        attributes.zIndex = -1;
        attributes.transform3D = platform::ui::CATransform3D::translation(0, 0, -1);
        auto center = attributes.center();
        center.y -= 50;
        attributes.setCenter(center);
        attributes.alpha = 0;
    };
}

void DisplayManagerFactory::registerCells(platform::ui::UICollectionView& collectionView) {
    DialogMessage::DisplayManager::registerCell(collectionView);
    MessageControl::DisplayManager::registerCell(collectionView);
    ServiceMessage::DisplayManager::registerCell(collectionView);
    TypingIndicator::DisplayManager::registerCell(collectionView);
}

std::shared_ptr<ChatItemDisplayManager> DisplayManagerFactory::makeDialogMessage(const ChatItemPtr& item) {
    return std::make_shared<DialogMessage::DisplayManager>(
        item, sizingCell<DialogMessage::MessageCell>(), messageItemDelegate, mediaPreviewService,
        imageProvider, voiceMessagePlayer, voiceMessageDownloader);
}
std::shared_ptr<ChatItemDisplayManager> DisplayManagerFactory::makeMessageControl(const ChatItemPtr& item) {
    return std::make_shared<MessageControl::DisplayManager>(item, sizingCell<MessageControl::Cell>(),
                                                            messageItemDelegate);
}
std::shared_ptr<ChatItemDisplayManager> DisplayManagerFactory::makeServiceMessage(const ChatItemPtr& item) {
    return std::make_shared<ServiceMessage::DisplayManager>(item, sizingCell<ServiceMessage::Cell>());
}
std::shared_ptr<ChatItemDisplayManager> DisplayManagerFactory::makeDateSeparator(const ChatItemPtr& item) {
    return std::make_shared<DateSeparator::DisplayManager>(item, sizingCell<ServiceMessage::Cell>());
}
std::shared_ptr<ChatItemDisplayManager> DisplayManagerFactory::typingIndicator() {
    if (!typingItemDisplayManager_)
        typingItemDisplayManager_ = std::make_shared<TypingIndicator::DisplayManager>(
            makeChatItem(TypingIndicator::Model{}), sizingCell<TypingIndicator::Cell>());
    return typingItemDisplayManager_;
}

}  // namespace mirevan::Chat

#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItemDisplayManager.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/ChatItems.h>

#include <functional>
#include <variant>

namespace mirevan::Chat {

namespace {
namespace ChatItemAnswers {

// Folds the height-relevant parts of an item into one value, in the order they are fed.
class ChatLayoutHashFold {
public:
    std::size_t value() const { return h_; }
    ChatLayoutHashFold& add(std::size_t v) {
        h_ ^= v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2);
        return *this;
    }
    ChatLayoutHashFold& add(const std::string& s) { return add(std::hash<std::string>{}(s)); }
    ChatLayoutHashFold& add(double d) { return add(std::hash<double>{}(d)); }
    ChatLayoutHashFold& add(bool b) { return add(std::size_t(b ? 1 : 2)); }
    ChatLayoutHashFold& add(const platform::URL& url) { return add(url.absoluteString()); }
    template <class T>
    ChatLayoutHashFold& add(const std::optional<T>& v) {
        if (!v) return add(std::size_t(0x51ab));
        return add(true).add(*v);
    }

private:
    std::size_t h_ = 0xcbf29ce484222325ull;
};

std::size_t contentHash(const DialogMessage::Model::Content& content) {
    ChatLayoutHashFold fold;
    fold.add(content.index());
    std::visit(
        [&](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, DialogMessage::TextContentModel>) {
                const auto& text = c.attributedText;
                fold.add(text.string).add(std::size_t(text.links.size()));
                for (const auto& link : text.links)
                    fold.add(std::size_t(link.location))
                        .add(std::size_t(link.length))
                        .add(link.url)
                        .add(link.underlined);
                fold.add(std::size_t(text.fontType))
                    .add(text.fontSize)
                    .add(text.leftAligned)
                    .add(text.wordWrapping);
                fold.add(c.tagString);
                fold.add(c.mediaPreview.has_value());
                if (const auto& preview = c.mediaPreview)
                    fold.add(std::size_t(preview->type))
                        .add(preview->mediaURL)
                        .add(preview->previewImageURL)
                        .add(preview->title)
                        .add(preview->description)
                        .add(preview->siteName);
            } else if constexpr (std::is_same_v<C, DialogMessage::ImageContentModel>) {
                fold.add(c.remoteURL).add(c.localAssetId);
            } else {
                fold.add(c.source.index()).add(std::visit([](const auto& s) { return s.url; }, c.source));
                fold.add(c.duration);
            }
        },
        content);
    return fold.value();
}

// Per model: identity, kind, side, maker and layout hash.
std::string itemId(const DialogMessage::Model& m) {
    return m.id;
}
std::string itemId(const ServiceMessage::Model& m) {
    return m.id;
}
std::string itemId(const DateSeparator::Model& m) {
    return m.id;
}
std::string itemId(const TypingIndicator::Model&) {
    return "typing_indicator";
}
std::string itemId(const MessageControl::Model& m) {
    return "message_control" + m.messageServerId;
}

ChatItemType itemType(const DialogMessage::Model& m) {
    return m.author == DialogMessage::Model::Author::user ? ChatItemType::userMessage
                                                          : ChatItemType::botMessage;
}
ChatItemType itemType(const ServiceMessage::Model&) {
    return ChatItemType::serviceMessage;
}
ChatItemType itemType(const DateSeparator::Model&) {
    return ChatItemType::dateSeparator;
}
ChatItemType itemType(const TypingIndicator::Model&) {
    return ChatItemType::typingIndicator;
}
ChatItemType itemType(const MessageControl::Model&) {
    return ChatItemType::messageControl;
}

bool itemIsLeading(const DialogMessage::Model& m) {
    return m.author == DialogMessage::Model::Author::bot;
}
template <class M>
bool itemIsLeading(const M&) {
    return true;
}

std::size_t itemLayoutHash(const DialogMessage::Model& m) {
    return ChatLayoutHashFold()
        .add(contentHash(m.content))
        .add(std::size_t(m.groupingPosition.rawValue))
        .value();
}
std::size_t itemLayoutHash(const ServiceMessage::Model& m) {
    return ChatLayoutHashFold().add(m.text).value();
}
std::size_t itemLayoutHash(const DateSeparator::Model& m) {
    return ChatLayoutHashFold().add(m.date.timeIntervalSince1970()).value();
}
std::size_t itemLayoutHash(const TypingIndicator::Model&) {
    return ChatLayoutHashFold().add(std::string("typing_indicator")).value();
}
std::size_t itemLayoutHash(const MessageControl::Model&) {
    return 0;
}

std::shared_ptr<ChatItemDisplayManager> makeManager(const DialogMessage::Model&,
                                                    ChatItemDisplayManagerFactory& f,
                                                    const ChatItemPtr& self) {
    return f.makeDialogMessage(self);
}
std::shared_ptr<ChatItemDisplayManager> makeManager(const ServiceMessage::Model&,
                                                    ChatItemDisplayManagerFactory& f,
                                                    const ChatItemPtr& self) {
    return f.makeServiceMessage(self);
}
std::shared_ptr<ChatItemDisplayManager> makeManager(const DateSeparator::Model&,
                                                    ChatItemDisplayManagerFactory& f,
                                                    const ChatItemPtr& self) {
    return f.makeDateSeparator(self);
}
std::shared_ptr<ChatItemDisplayManager> makeManager(const TypingIndicator::Model&,
                                                    ChatItemDisplayManagerFactory& f, const ChatItemPtr&) {
    return f.typingIndicator();
}
std::shared_ptr<ChatItemDisplayManager> makeManager(const MessageControl::Model&,
                                                    ChatItemDisplayManagerFactory& f,
                                                    const ChatItemPtr& self) {
    return f.makeMessageControl(self);
}

}  // namespace ChatItemAnswers
}  // namespace

template <class Model>
std::string ChatItemBox<Model>::id() const {
    return ChatItemAnswers::itemId(model);
}
template <class Model>
ChatItemType ChatItemBox<Model>::type() const {
    return ChatItemAnswers::itemType(model);
}
template <class Model>
bool ChatItemBox<Model>::isLeading() const {
    return ChatItemAnswers::itemIsLeading(model);
}
template <class Model>
std::shared_ptr<ChatItemDisplayManager> ChatItemBox<Model>::displayManager(
    ChatItemDisplayManagerFactory& factory) const {
    return ChatItemAnswers::makeManager(model, factory, shared_from_this());
}
template <class Model>
std::optional<std::size_t> ChatItemBox<Model>::layoutHash() const {
    return ChatItemAnswers::itemLayoutHash(model);
}

template class ChatItemBox<DialogMessage::Model>;
template class ChatItemBox<ServiceMessage::Model>;
template class ChatItemBox<DateSeparator::Model>;
template class ChatItemBox<TypingIndicator::Model>;
template class ChatItemBox<MessageControl::Model>;

ChatItemPtr makeChatItem(const ChatMessageItem& item) {
    return std::visit([](const auto& model) { return makeChatItem(model); }, item);
}

std::optional<platform::Date> chatItemDate(const ChatItemProtocol& item) {
    if (const auto* message = chatItemModel<DialogMessage::Model>(item)) return message->date;
    if (const auto* line = chatItemModel<ServiceMessage::Model>(item)) return line->date;
    return std::nullopt;
}

}  // namespace mirevan::Chat

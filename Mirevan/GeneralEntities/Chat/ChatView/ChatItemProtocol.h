#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

// The kind of a row of the chat list; the order is the kinds' numbering.
enum class ChatItemType : std::uint8_t {
    typingIndicator,
    messageControl,
    serviceMessage,
    botMessage,
    userMessage,
    dateSeparator,
    inputWidget
};

class ChatItemDisplayManager;
class ChatItemDisplayManagerFactory;

// One row of the chat list: an immutable value behind a shared pointer. Rows are diffed by `id`, and a
// row whose id stays is compared by `isEqual` to decide whether its content changed.
class ChatItemProtocol : public std::enable_shared_from_this<ChatItemProtocol> {
public:
    virtual ~ChatItemProtocol() = default;
    virtual std::string id() const = 0;
    virtual ChatItemType type() const = 0;
    // The row hugs the bot's (leading) side.
    virtual bool isLeading() const = 0;
    // A new display manager for this row, made by the factory's maker for the row's kind.
    virtual std::shared_ptr<ChatItemDisplayManager> displayManager(
        ChatItemDisplayManagerFactory& factory) const = 0;
    // False unless `other` is of the same model type and equal to it field by field.
    virtual bool isEqual(const ChatItemProtocol& other) const = 0;
    // A hash of exactly what changes the row's height, computed afresh on every call; none for a row
    // whose height is never cached. Valid within one run only.
    virtual std::optional<std::size_t> layoutHash() const { return std::nullopt; }
};

using ChatItemPtr = std::shared_ptr<const ChatItemProtocol>;

// The model behind a row of the given model type, or null for a row of another type.
template <class Model>
const Model* chatItemModel(const ChatItemProtocol& item);
template <class Model>
const Model* chatItemModel(const ChatItemPtr& item) {
    return item ? chatItemModel<Model>(*item) : nullptr;
}

}  // namespace mirevan

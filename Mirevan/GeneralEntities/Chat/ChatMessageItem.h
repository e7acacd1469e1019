#pragma once

#include <Mirevan/GeneralEntities/Chat/SensitiveContent.h>
#include <Mirevan/GeneralEntities/Memories/MemoryItemID.h>

#include <CommonAssets/FontFactory.h>
#include <Core/Date.h>
#include <Core/URL.h>
#include <vector>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace mirevan::Chat {

namespace ServiceMessage {
// A service line of the chat.
struct Model {
    std::string id;
    std::string text;
    platform::Date date;
    friend bool operator==(const Model&, const Model&) = default;
};
}  // namespace ServiceMessage

namespace DialogMessage {

enum class Reaction { downvote, upvote, love, funny, meaningless, offensive };

struct MediaPreviewModel {
    std::int64_t type = 0;  // QZMediaType
    platform::URL mediaURL;
    platform::URL previewImageURL;
    std::string title;
    std::string description;
    std::string siteName;
    friend bool operator==(const MediaPreviewModel&, const MediaPreviewModel&) = default;
};

// Message text with its attributes: a link mark (named "qz_link", valued with the link's URL) and an
// underline over each link, and the message font and left-aligned, word-wrapped paragraphs over all.
struct AttributedText {
    struct Link {
        std::size_t location = 0;  // in Unicode scalars of `string`
        std::size_t length = 0;
        platform::URL url;
        bool underlined = true;
        friend bool operator==(const Link&, const Link&) = default;
    };
    std::string string;
    std::vector<Link> links;
    FontFactory::FontType fontType = FontFactory::FontType::moderat;
    double fontSize = 16;
    bool leftAligned = true;
    bool wordWrapping = true;
    friend bool operator==(const AttributedText&, const AttributedText&) = default;

    // The link over the character at `index`, if any.
    const Link* link(std::size_t index) const {
        for (const auto& l : links)
            if (index >= l.location && index < l.location + l.length) return &l;
        return nullptr;
    }
};

struct TextContentModel {
    AttributedText attributedText;
    std::optional<std::string> tagString;
    std::optional<MediaPreviewModel> mediaPreview;
    friend bool operator==(const TextContentModel&, const TextContentModel&) = default;
};

struct ImageContentModel {
    std::optional<platform::URL> remoteURL;
    std::optional<std::string> localAssetId;
    friend bool operator==(const ImageContentModel&, const ImageContentModel&) = default;
};

struct VoiceContentModel {
    struct Local {
        platform::URL url;
        friend bool operator==(const Local&, const Local&) = default;
    };
    struct Remote {
        platform::URL url;
        bool incoming = false;
        friend bool operator==(const Remote&, const Remote&) = default;
    };
    using Source = std::variant<Local, Remote>;
    Source source;
    double duration = 0;  // seconds
    friend bool operator==(const VoiceContentModel&, const VoiceContentModel&) = default;
};

// A text, photo or voice message of the bot or the user.
struct Model {
    enum class Author { bot, user };
    using Content = std::variant<ImageContentModel, TextContentModel, VoiceContentModel>;
    enum class RerollState { initial, reroll, lastReroll };
    // Where the message sits in a run of messages of one author; a bit set.
    struct GroupingPosition {
        // Joined to the dialog message above.
        static constexpr std::int64_t joinedAbove = 1;
        // Joined to what follows: a dialog message of the same author or the message's control row.
        static constexpr std::int64_t joinedBelow = 2;
        std::int64_t rawValue = 0;
        bool contains(std::int64_t bit) const { return (rawValue & bit) != 0; }
        friend bool operator==(GroupingPosition, GroupingPosition) = default;
    };

    std::string id;
    std::string serverId;
    Author author = Author::user;
    Content content;
    std::optional<Reaction> reaction;
    std::int64_t availableReactions = 0;  // QZMessageActions
    std::optional<std::int64_t> score;
    std::optional<MemoryItemID> rememberedMemoryItemId;
    SensitiveContentState sensitiveContentState = SensitiveContentState::allowed();
    std::int64_t blurredType = 0;  // QZMessageBlurredType
    platform::Date date;
    std::optional<std::string> avatarEmotion;
    bool isMemoryUsed = false;
    bool isAdvancedAIUsed = false;
    std::optional<RerollState> rerollState;
    bool isInputHidden = false;
    GroupingPosition groupingPosition;
    friend bool operator==(const Model&, const Model&) = default;
};

}  // namespace DialogMessage

// One item of the chat list.
using ChatMessageItem = std::variant<DialogMessage::Model, ServiceMessage::Model>;

}  // namespace mirevan::Chat

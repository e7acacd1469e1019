#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatMessageItem.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MediaPreviewView.h>

#include <Core/URL.h>

#include <UI/Kit/NSAttributedString.h>
#include <UI/Kit/UIView.h>

#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class UILabel;
class UIStackView;
}  // namespace platform::ui

namespace mirevan {

// How a message's content view reports touches to whoever shows it.
class ChatMessageCellContentDelegate {
public:
    virtual ~ChatMessageCellContentDelegate() = default;
    virtual void contentTapped() = 0;
    virtual void contentLongPressed() = 0;
};
class ChatMessageCellTextContentDelegate : public ChatMessageCellContentDelegate {
public:
    virtual void linkTapped(const platform::URL& url) = 0;
};

namespace Chat::DialogMessage {

class MessageLabel;

// The message text as drawn: the message font and left-aligned, word-wrapped paragraphs over all,
// each link underlined and marked with "qz_link" valued with its URL.
platform::ui::NSAttributedString attributedString(const AttributedText& text);

// The inside of a text bubble: the text with tappable links, an optional link preview and an
// optional caption under them, at most 196 points wide, inset 8 / 12 / 10 / 12 in the bubble.
class TextContentView final : public platform::ui::UIView {
public:
    static constexpr double kMaxTextWidth = 196;

    struct ViewModel {
        platform::ui::NSAttributedString attributedText;
        std::optional<std::string> tagString;
        std::optional<MediaPreviewView::ViewModel> mediaPreview;
        friend bool operator==(const ViewModel&, const ViewModel&) = default;
    };

    TextContentView();

    void configure(const ViewModel& model);

    // Held weakly; the gesture callbacks reach it through a slot of their own, never through the view.
    void setDelegate(std::weak_ptr<ChatMessageCellTextContentDelegate> delegate) {
        *delegate_ = std::move(delegate);
    }
    std::shared_ptr<ChatMessageCellTextContentDelegate> delegate() const { return delegate_->lock(); }

    MessageLabel& textLabel() const { return *textLabel_; }
    platform::ui::UILabel& tagLabel() const { return *tagLabel_; }
    MediaPreviewView& mediaPreviewView() const { return *mediaPreviewView_; }

private:
    void setupLayout();

    std::shared_ptr<std::weak_ptr<ChatMessageCellTextContentDelegate>> delegate_;
    std::shared_ptr<MessageLabel> textLabel_;
    std::shared_ptr<platform::ui::UILabel> tagLabel_;
    std::shared_ptr<MediaPreviewView> mediaPreviewView_;
    std::shared_ptr<platform::ui::UIStackView> stack_;
};

}  // namespace Chat::DialogMessage
}  // namespace mirevan

#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatMessageItem.h>

#include <UI/Collection/UICollectionViewCell.h>
#include <UI/Kit/UIControls.h>

#include <memory>
#include <string>
#include <vector>

namespace mirevan::Chat {

namespace DialogMessage {
// A bot or user message: its text in a bubble on the author's side, corners joined to the
// neighbouring bubbles of the same author.
class MessageCell final : public platform::ui::UICollectionViewCell {
public:
    static std::string reuseIdentifier() { return "Chat.DialogMessage.MessageCell"; }
    MessageCell();

    void show(const Model& model);
    void apply(const platform::ui::UICollectionViewLayoutAttributes& attributes) override;

    platform::ui::UIView& bubble() const { return *bubble_; }
    platform::ui::UILabel& label() const { return *label_; }

private:
    std::shared_ptr<platform::ui::UIView> bubble_;
    std::shared_ptr<platform::ui::UILabel> label_;
    void wrapAt(double rowWidth);
    std::optional<Model::Author> side_;
};
}  // namespace DialogMessage

namespace ServiceMessage {
// A centred pill: a service line or a date line.
class Cell final : public platform::ui::UICollectionViewCell {
public:
    static std::string reuseIdentifier() { return "Chat.ServiceMessage.Cell"; }
    Cell();
    platform::ui::UILabel& label() const { return *label_; }

private:
    std::shared_ptr<platform::ui::UIView> pill_;
    std::shared_ptr<platform::ui::UILabel> label_;
};
}  // namespace ServiceMessage

namespace TypingIndicator {
// The bot's typing bubble with its three dots.
class Cell final : public platform::ui::UICollectionViewCell {
public:
    static std::string reuseIdentifier() { return "Chat.TypingIndicator.Cell"; }
    Cell();

private:
    std::shared_ptr<platform::ui::UIView> bubble_;
};
}  // namespace TypingIndicator

namespace MessageControl {
// The row of controls under a message.
class Cell final : public platform::ui::UICollectionViewCell {
public:
    static std::string reuseIdentifier() { return "Chat.MessageControl.Cell"; }
    Cell();

private:
    std::shared_ptr<platform::ui::UIView> pill_;
};
}  // namespace MessageControl

}  // namespace mirevan::Chat

#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatMessageItem.h>

#include <memory>
#include <string>

namespace mirevan {
class QZHTTPClient;
}

namespace mirevan::Chat {

class ToastManager;

// Copies a message for the message menu.
class MessageCellMenuPasteboardCopyProviding {
public:
    virtual ~MessageCellMenuPasteboardCopyProviding() = default;
    virtual void copy(const DialogMessage::Model& message) = 0;
};
// Sends a problem report about a message for the message menu.
class MessageCellMenuReportProviding {
public:
    virtual ~MessageCellMenuReportProviding() = default;
    virtual void report(const std::string& text, const std::string& messageId) = 0;
};

// The menu's actions that leave the list: copying a message's text and reporting a message, each
// confirmed with a toast on the chat screen (none once the screen has gone). Main thread only.
class MessageActionsHandler final : public MessageCellMenuPasteboardCopyProviding,
                                    public MessageCellMenuReportProviding,
                                    public std::enable_shared_from_this<MessageActionsHandler> {
public:
    static constexpr double kToastDelay = 0.25;

    MessageActionsHandler(std::shared_ptr<QZHTTPClient> httpClient, std::weak_ptr<ToastManager> toastManager);

    // Puts the plain characters of a text message on the clipboard; other messages are not copied.
    void copy(const DialogMessage::Model& message) override;
    // Sends the report; the toast says whether the server took it, once it has answered.
    void report(const std::string& text, const std::string& messageId) override;

private:
    void toast(const std::string& text);

    std::shared_ptr<QZHTTPClient> httpClient_;
    std::weak_ptr<ToastManager> toastManager_;
};

}  // namespace mirevan::Chat

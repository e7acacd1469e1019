#include <Mirevan/GeneralEntities/Chat/ChatView/MessageActionsHandler.h>

#include <Mirevan/GeneralEntities/Chat/ChatView/ToastManager.h>
#include <Mirevan/Networking/QZHTTPClient.h>

#include <CommonAssets/L10n.h>
#include <Logger/Logger.h>
#include <UI/Kit/UIPasteboard.h>

namespace mirevan::Chat {

MessageActionsHandler::MessageActionsHandler(std::shared_ptr<QZHTTPClient> httpClient,
                                             std::weak_ptr<ToastManager> toastManager)
    : httpClient_(std::move(httpClient)), toastManager_(std::move(toastManager)) {}

void MessageActionsHandler::copy(const DialogMessage::Model& message) {
    const auto* text = std::get_if<DialogMessage::TextContentModel>(&message.content);
    if (!text) return;
    platform::ui::UIPasteboard::general().setString(text->attributedText.string);
    toast(L10n::current().chatScreenToastCopied());
}

void MessageActionsHandler::report(const std::string& text, const std::string& messageId) {
    if (!httpClient_) return toast(L10n::current().somethingWentWrong());
    // The toast waits for the answer: a report the server never took is not confirmed.
    const std::weak_ptr<ToastManager> toasts = toastManager_;
    httpClient_->sendBugReport(text, messageId, QZBugReportSource::messageMenu, std::nullopt)
        .start([toasts](const platform::Event<QZHTTPResult, platform::ErrorObject>& event) {
            if (!event.isTerminating()) return;
            const bool sent =
                event.kind() == platform::Event<QZHTTPResult, platform::ErrorObject>::Kind::completed;
            if (!sent) Logger::logError("Message report failed", __FILE__, __func__, __LINE__);
            if (auto manager = toasts.lock())
                manager->showToast(sent ? L10n::current().chatScreenVoteReportSubmittedMessage()
                                        : L10n::current().somethingWentWrong(),
                                   false, kToastDelay);
        });
}

void MessageActionsHandler::toast(const std::string& text) {
    if (auto manager = toastManager_.lock()) manager->showToast(text, false, kToastDelay);
}

}  // namespace mirevan::Chat

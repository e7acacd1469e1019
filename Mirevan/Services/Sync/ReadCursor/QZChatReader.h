#pragma once

#include <Core/Date.h>
#include <Reactive/Disposable.h>

#include <atomic>
#include <memory>
#include <string>

namespace mirevan {

class QZPrivateThreadScheduler;
class QZSocketClient;

// What the chat screen needs of a read cursor.
class ChatReadingCursor {
public:
    virtual ~ChatReadingCursor() = default;
    // Whether the cursor may move (the chat is on screen).
    virtual void setCursorActive(bool active) = 0;
    // A message dated `date` was shown.
    virtual void messageDidAppear(platform::Date date) = 0;
};

// The own read cursor of one open chat: while active, it moves the cursor to just after the chat's
// newest message whenever the store changes, recounts the unread messages and tells the server with
// "move_read_cursor". All cursor work runs on the reader's own thread.
class QZChatReader final : public ChatReadingCursor, public std::enable_shared_from_this<QZChatReader> {
public:
    // How far past the last message the cursor is put, so that the next pass without a newer message
    // has nothing to do.
    static constexpr double kCursorLead = 0.01;

    static std::shared_ptr<QZChatReader> make(std::string chatId,
                                              std::shared_ptr<QZSocketClient> socketClient);
    ~QZChatReader() override;

    bool isActive() const { return isActive_; }
    const std::string& chatId() const { return chatId_; }

    // Active at once; a pass follows on the reader's thread.
    void activate();
    // Takes effect on the reader's thread, after the work already scheduled there.
    void deactivate();
    // On the reader's thread.
    void advanceReadCursor();

    void setCursorActive(bool active) override { active ? activate() : deactivate(); }
    void messageDidAppear(platform::Date) override {}

private:
    QZChatReader(std::string chatId, std::shared_ptr<QZSocketClient> socketClient);

    std::atomic<bool> isActive_ = false;
    std::string chatId_;
    std::shared_ptr<QZSocketClient> socketClient_;
    std::shared_ptr<QZPrivateThreadScheduler> scheduler_;
    platform::DisposablePtr notificationToken_;
};

}  // namespace mirevan

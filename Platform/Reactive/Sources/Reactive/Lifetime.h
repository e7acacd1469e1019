#pragma once

#include <functional>
#include <memory>
#include <utility>

#include <Reactive/CompositeDisposable.h>

namespace platform {

// How long something lives: actions observed on a lifetime run when it ends. An object makes one
// with Lifetime::make(), keeps the token and hands the lifetime out; the lifetime ends when the
// token goes. A started producer's lifetime ends when its signal terminates or is interrupted.
class Lifetime {
public:
    class Token {
    public:
        Token() = default;
        Token(Token&&) noexcept = default;
        Token& operator=(Token&& other) noexcept {
            if (this != &other) {
                end();
                ended_ = std::move(other.ended_);
            }
            return *this;
        }
        ~Token() { end(); }

    private:
        friend class Lifetime;
        explicit Token(std::shared_ptr<CompositeDisposable> ended) : ended_(std::move(ended)) {}
        void end() {
            if (auto ended = std::move(ended_)) ended->dispose();
        }
        std::shared_ptr<CompositeDisposable> ended_;
    };

    static std::pair<Lifetime, Token> make() {
        auto ended = CompositeDisposable::make();
        return {Lifetime(ended), Token(ended)};
    }
    // A lifetime that has ended already.
    static Lifetime empty() {
        auto ended = CompositeDisposable::make();
        ended->dispose();
        return Lifetime(ended);
    }
    explicit Lifetime(std::shared_ptr<CompositeDisposable> ended) : ended_(std::move(ended)) {}

    bool hasEnded() const { return ended_->isDisposed(); }
    // Runs `action` when the lifetime ends (at once when it has ended).
    DisposablePtr observeEnded(std::function<void()> action) const { return ended_->add(std::move(action)); }
    // Disposes `disposable` when the lifetime ends.
    const Lifetime& operator+=(DisposablePtr disposable) const {
        (void)ended_->add(std::move(disposable));
        return *this;
    }

private:
    std::shared_ptr<CompositeDisposable> ended_;
};

}  // namespace platform

#pragma once

#include <UI/Animation.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

// Runs its callback once every animation that holds it has ended (or been replaced or dropped).
class AnimationCompletion {
public:
    explicit AnimationCompletion(std::function<void()> callback) : callback_(std::move(callback)) {}
    ~AnimationCompletion();
    AnimationCompletion(const AnimationCompletion&) = delete;
    AnimationCompletion& operator=(const AnimationCompletion&) = delete;

private:
    std::function<void()> callback_;
};

// The context of a state change: the animation the resulting updates run under (none: they snap),
// whether animations below are disabled, and the completions waiting on them. Changes made inside
// withAnimation/withTransaction carry it to the host's next update.
struct Transaction {
    std::optional<Animation> animation;
    bool disablesAnimations = false;
    std::vector<std::shared_ptr<AnimationCompletion>> completions;

    Transaction() = default;
    explicit Transaction(std::optional<Animation> a) : animation(std::move(a)) {}

    // The animation that property changes under this transaction use, if any.
    std::optional<Animation> effectiveAnimation() const {
        return disablesAnimations ? std::nullopt : animation;
    }
    // Folds a later transaction into this one (its animation wins when it has one).
    void merge(const Transaction& other);

    // The transaction of the code running now on this thread.
    static const Transaction& current();
};

// Makes `transaction` current for the life of the scope.
class TransactionScope {
public:
    explicit TransactionScope(Transaction transaction);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

private:
    Transaction* previous_;
    Transaction transaction_;
};

void withTransaction(Transaction transaction, const std::function<void()>& body);
// Runs `body`; the state changes it makes animate with `animation`. `completion` runs on the main
// run loop once the animations they start have ended (at once when nothing animates).
void withAnimation(std::optional<Animation> animation, const std::function<void()>& body,
                   std::function<void()> completion = {});
inline void withAnimation(const std::function<void()>& body, std::function<void()> completion = {}) {
    withAnimation(Animation::defaultAnimation(), body, std::move(completion));
}

}  // namespace platform::ui

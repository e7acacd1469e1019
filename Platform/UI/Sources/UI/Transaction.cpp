#include <UI/Transaction.h>

#include <Runtime/RunLoop.h>

namespace platform::ui {

namespace {
thread_local Transaction* currentTransaction = nullptr;
}

AnimationCompletion::~AnimationCompletion() {
    if (callback_) RunLoop::main()->post(std::move(callback_));
}

void Transaction::merge(const Transaction& other) {
    if (other.animation) animation = other.animation;
    disablesAnimations = disablesAnimations || other.disablesAnimations;
    completions.insert(completions.end(), other.completions.begin(), other.completions.end());
}

const Transaction& Transaction::current() {
    static const thread_local Transaction none;
    return currentTransaction ? *currentTransaction : none;
}

TransactionScope::TransactionScope(Transaction transaction)
    : previous_(currentTransaction), transaction_(std::move(transaction)) {
    currentTransaction = &transaction_;
}

TransactionScope::~TransactionScope() {
    currentTransaction = previous_;
}

void withTransaction(Transaction transaction, const std::function<void()>& body) {
    TransactionScope scope(std::move(transaction));
    body();
}

void withAnimation(std::optional<Animation> animation, const std::function<void()>& body,
                   std::function<void()> completion) {
    Transaction t(std::move(animation));
    if (completion) t.completions.push_back(std::make_shared<AnimationCompletion>(std::move(completion)));
    withTransaction(std::move(t), body);
}

}  // namespace platform::ui

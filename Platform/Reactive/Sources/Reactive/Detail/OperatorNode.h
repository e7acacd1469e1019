#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include <Reactive/Subscriber.h>

namespace platform::detail {

// The common body of an operator between one upstream and one downstream: it is the upstream's
// subscriber and the downstream's subscription. Once it finished or was cancelled it forgets both
// ends and calls releaseResources(), so a dead chain holds no closures. No lock is held while
// calling out, so downstream code may cancel or send from inside its handlers.
template <class In, class InE, class Out, class OutE>
class OperatorNode : public Subscriber<In, InE>,
                     public Subscription,
                     public std::enable_shared_from_this<OperatorNode<In, InE, Out, OutE>> {
public:
    explicit OperatorNode(SubscriberPtr<Out, OutE> downstream) : downstream_(std::move(downstream)) {}

    void receiveSubscription(std::shared_ptr<Subscription> subscription) override {
        std::unique_lock lock(mutex_);
        if (upstream_ || terminated_) {
            lock.unlock();
            subscription->cancel();
            return;
        }
        upstream_ = subscription;
        auto downstream = downstream_;
        lock.unlock();
        didSubscribe();
        downstream->receiveSubscription(this->shared_from_this());
        didPassSubscription();
    }

    void request(Demand demand) override {
        if (auto upstream = this->upstream()) upstream->request(demand);
    }

    void cancel() override {
        std::shared_ptr<Subscription> upstream;
        SubscriberPtr<Out, OutE> downstream;
        {
            std::lock_guard lock(mutex_);
            if (terminated_) return;
            terminated_ = true;
            upstream = std::move(upstream_);
            downstream = std::move(downstream_);
        }
        releaseResources();
        if (upstream) upstream->cancel();
    }

protected:
    SubscriberPtr<Out, OutE> downstream() const {
        std::lock_guard lock(mutex_);
        return downstream_;
    }
    std::shared_ptr<Subscription> upstream() const {
        std::lock_guard lock(mutex_);
        return upstream_;
    }
    bool isTerminated() const {
        std::lock_guard lock(mutex_);
        return terminated_;
    }

    // Passes a value on; answers the downstream's extra demand (none once the chain ended).
    Demand send(Out value) {
        auto downstream = this->downstream();
        return downstream ? downstream->receive(std::move(value)) : Demand::none();
    }

    // Ends the downstream once; with `cancelUpstream` the upstream is told to stop too.
    void finish(Completion<OutE> completion, bool cancelUpstream = false) {
        std::shared_ptr<Subscription> upstream;
        SubscriberPtr<Out, OutE> downstream;
        {
            std::lock_guard lock(mutex_);
            if (terminated_) return;
            terminated_ = true;
            upstream = std::move(upstream_);
            downstream = std::move(downstream_);
        }
        releaseResources();
        if (cancelUpstream && upstream) upstream->cancel();
        downstream->receiveCompletion(std::move(completion));
    }

    // Called once the upstream subscription is known, before the downstream sees this node.
    virtual void didSubscribe() {}
    // Called once the downstream has this node as its subscription.
    virtual void didPassSubscription() {}
    // Drops the operator's closures and state; called once, without the lock held.
    virtual void releaseResources() {}

    mutable std::mutex mutex_;

private:
    std::shared_ptr<Subscription> upstream_;
    SubscriberPtr<Out, OutE> downstream_;
    bool terminated_ = false;
};

// An operator node that keeps one closure; the closure is released with the chain.
template <class In, class InE, class Out, class OutE, class F>
class ClosureNode : public OperatorNode<In, InE, Out, OutE> {
public:
    ClosureNode(SubscriberPtr<Out, OutE> downstream, F fn)
        : OperatorNode<In, InE, Out, OutE>(std::move(downstream)), fn_(std::make_shared<F>(std::move(fn))) {}

protected:
    // The closure, or null once the chain ended; the copy keeps it alive while it runs.
    std::shared_ptr<F> fn() const {
        std::lock_guard lock(this->mutex_);
        return fn_;
    }
    void releaseResources() override {
        std::shared_ptr<F> released;
        std::lock_guard lock(this->mutex_);
        released.swap(fn_);
    }

private:
    std::shared_ptr<F> fn_;
};

}  // namespace platform::detail

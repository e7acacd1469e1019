#include <Mirevan/Utilities/ActionKit/ClosureStorage.h>

#include <Logger/Logger.h>

namespace mirevan::ActionKit {

ClosureStorage& ClosureStorage::shared() {
    static ClosureStorage storage;
    return storage;
}

void ClosureStorage::countAndPrune() {
    if (closureReleaseCounter_ > closureReleaseCountTrigger - 1) {
        closureReleaseCounter_ = 0;
        std::erase_if(closures_, [](const auto& entry) { return entry.second.first.expired(); });
    } else {
        ++closureReleaseCounter_;
    }
}

void ClosureStorage::add(const std::shared_ptr<Control>& control, ControlEvents events, Closure closure) {
    control->addTarget(*this, events);
    countAndPrune();
    closures_.insert_or_assign(Key(control.get(), events), std::pair(std::weak_ptr<Control>(control), std::move(closure)));
}

void ClosureStorage::remove(const std::shared_ptr<Control>& control, ControlEvents events) {
    control->removeTarget(*this, events);
    countAndPrune();
    closures_.erase(Key(control.get(), events));
}

void ClosureStorage::clear(const Control& control) {
    std::erase_if(closures_, [&](const auto& entry) {
        return entry.first.first == &control || entry.second.first.expired();
    });
}

void ClosureStorage::run(Control& sender, ControlEvents events) {
    if (events == ControlEvent::touchUpInside) {
        if (auto identifier = sender.accessibilityIdentifier(); !identifier.empty()) {
            LogTrace([&] { return identifier + " didTap"; });
        }
    }
    auto it = closures_.find(Key(&sender, events));
    if (it == closures_.end()) return;
    // An entry of a released control whose address was reused belongs to nobody.
    if (it->second.first.lock().get() != &sender) return;
    const Closure closure = it->second.second;  // the callback may change the storage
    std::visit(
        [&](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, NoParameters>) {
                if (kind.callback) kind.callback();
            } else if constexpr (std::is_same_v<Kind, WithControlParameter>) {
                if (kind.callback) kind.callback(sender);
            }
        },
        closure);
}

std::shared_ptr<Control> addTapHandler(const std::shared_ptr<Control>& control, std::function<void()> callback) {
    ClosureStorage::shared().add(control, ControlEvent::touchUpInside, NoParameters{std::move(callback)});
    return control;
}

std::shared_ptr<Control> addControlEvent(const std::shared_ptr<Control>& control, ControlEvents events,
                                         std::function<void(Control&)> callback) {
    ClosureStorage::shared().add(control, events, WithControlParameter{std::move(callback)});
    return control;
}

void removeControlEvent(const std::shared_ptr<Control>& control, ControlEvents events) {
    ClosureStorage::shared().remove(control, events);
}

void clearActionKit(const Control& control) { ClosureStorage::shared().clear(control); }

}  // namespace mirevan::ActionKit

#include <Mirevan/Utilities/ActionKit/ClosureStorage.h>

#include <Logger/Logger.h>
#include <Runtime/Guard.h>

namespace mirevan::ActionKit {

ClosureStorage& ClosureStorage::shared() {
    static ClosureStorage storage;
    return storage;
}

void ClosureStorage::countAndPrune() {
    if (closureReleaseCounter_ > closureReleaseCountTrigger - 1) {
        closureReleaseCounter_ = 0;
        std::erase_if(closures_, [](const auto& entry) { return entry.second.object.expired(); });
    } else {
        ++closureReleaseCounter_;
    }
}

ClosureStorage::Entry* ClosureStorage::entry(const Key& key, const UIView& object) {
    const auto it = closures_.find(key);
    if (it == closures_.end() || it->second.object.lock().get() != &object) return nullptr;
    return &it->second;
}

void ClosureStorage::add(const std::shared_ptr<UIControl>& control, ControlEvents events, Closure closure) {
    const Key key{control.get(), Trigger::control, events};
    // A replaced callback keeps the control's target, so an event still runs the callback once.
    std::optional<std::size_t> target;
    if (const auto* existing = entry(key, *control)) target = existing->target;
    if (!target) {
        target =
            control->addTarget(platform::ui::UIControlEvents(unsigned(events)),
                               platform::guard(lifetime(), [events](ClosureStorage* self, UIControl& sender) {
                                   self->run(sender, events);
                               }));
    }
    countAndPrune();
    closures_.insert_or_assign(key, Entry{control, std::move(closure), target});
}

void ClosureStorage::remove(UIControl& control, ControlEvents events) {
    const Key key{&control, Trigger::control, events};
    if (const auto* existing = entry(key, control); existing && existing->target)
        control.removeTarget(*existing->target);
    countAndPrune();
    closures_.erase(key);
}

void ClosureStorage::clear(UIControl& control) {
    // The control's targets go too: nothing would run for them, and a later registration adds its own.
    std::erase_if(closures_, [&](const auto& item) {
        const auto& [key, entry] = item;
        if (entry.object.expired()) return true;
        if (key.object != &control) return false;
        if (entry.target) control.removeTarget(*entry.target);
        return true;
    });
}

void ClosureStorage::addGesture(const std::shared_ptr<UIView>& view,
                                const std::shared_ptr<UIGestureRecognizer>& recognizer, Closure closure) {
    recognizer->addTarget(platform::guard(
        lifetime(), [](ClosureStorage* self, UIGestureRecognizer& sender) { self->runGesture(sender); }));
    view->addGestureRecognizer(recognizer);
    countAndPrune();
    closures_.insert_or_assign(Key{view.get(), Trigger::gestureRecognizer, 0},
                               Entry{view, std::move(closure), std::nullopt});
}

void ClosureStorage::run(UIControl& sender, ControlEvents events) {
    if (events == ControlEvent::touchUpInside) {
        if (auto identifier = sender.accessibilityIdentifier(); !identifier.empty()) {
            LogTrace([&] { return identifier + " didTap"; });
        }
    }
    const auto* found = entry(Key{&sender, Trigger::control, events}, sender);
    if (!found) return;
    const Closure closure = found->closure;  // the callback may change the storage
    if (const auto* plain = std::get_if<NoParameters>(&closure); plain && plain->callback) {
        plain->callback();
    } else if (const auto* withControl = std::get_if<WithControlParameter>(&closure);
               withControl && withControl->callback) {
        withControl->callback(sender);
    }
}

void ClosureStorage::runGesture(UIGestureRecognizer& recognizer) {
    const auto* view = recognizer.view();
    if (!view) return;
    const auto* found = entry(Key{view, Trigger::gestureRecognizer, 0}, *view);
    if (!found) return;
    const Closure closure = found->closure;
    if (const auto* plain = std::get_if<NoParameters>(&closure); plain && plain->callback) {
        plain->callback();
    } else if (const auto* withGesture = std::get_if<WithGestureParameter>(&closure);
               withGesture && withGesture->callback) {
        withGesture->callback(recognizer);
    }
}

std::shared_ptr<UIControl> addTapHandler(const std::shared_ptr<UIControl>& control,
                                         std::function<void()> callback) {
    ClosureStorage::shared().add(control, ControlEvent::touchUpInside, NoParameters{std::move(callback)});
    return control;
}

std::shared_ptr<UIControl> addControlEvent(const std::shared_ptr<UIControl>& control, ControlEvents events,
                                           std::function<void(UIControl&)> callback) {
    ClosureStorage::shared().add(control, events, WithControlParameter{std::move(callback)});
    return control;
}

void removeControlEvent(UIControl& control, ControlEvents events) {
    ClosureStorage::shared().remove(control, events);
}

void clearActionKit(UIControl& control) {
    ClosureStorage::shared().clear(control);
}

void addGestureClosure(const std::shared_ptr<UIView>& view,
                       const std::shared_ptr<UIGestureRecognizer>& recognizer,
                       std::function<void(UIGestureRecognizer&)> callback) {
    ClosureStorage::shared().addGesture(view, recognizer, WithGestureParameter{std::move(callback)});
}

}  // namespace mirevan::ActionKit

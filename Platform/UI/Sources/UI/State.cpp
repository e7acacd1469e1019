#include <UI/StateObject.h>

#include <UI/Element.h>

#include <Reactive/Sink.h>
#include <Runtime/RunLoop.h>

namespace platform::ui::detail {

void invalidateOwner(const std::weak_ptr<Element>& owner) {
    if (auto e = owner.lock()) e->invalidate();
}

std::weak_ptr<Element> weakElement(Element& element) {
    return element.weak_from_this();
}

std::shared_ptr<void>& elementSlot(Element& element, std::size_t offset) {
    return element.slot(offset);
}

std::shared_ptr<void> observe(Element& element, const ObservableObject& object) {
    std::weak_ptr<Element> weak = element.weak_from_this();
    auto subscription = object.objectWillChange | sink([weak](auto) {
                            // Changes may be announced from any thread; views are re-evaluated on the main
                            // thread.
                            if (RunLoop::isMainThread()) return invalidateOwner(weak);
                            RunLoop::main()->post([weak] { invalidateOwner(weak); });
                        });
    return std::make_shared<decltype(subscription)>(std::move(subscription));
}

}  // namespace platform::ui::detail

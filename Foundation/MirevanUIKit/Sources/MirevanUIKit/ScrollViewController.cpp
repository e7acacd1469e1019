#include <MirevanUIKit/ScrollViewController.h>

#include <Runtime/DispatchQueue.h>
#include <UI/ScrollView.h>

namespace mirevan {

namespace ui = platform::ui;

namespace ScrollViewProperties {
const ScrollViewProperty<bool>& isScrollEnabled() {
    static const ScrollViewProperty<bool> property{
        "isScrollEnabled", [](ui::ScrollCore& core, const bool& v) { core.isScrollEnabled = v; }};
    return property;
}
const ScrollViewProperty<double>& decelerationRate() {
    static const ScrollViewProperty<double> property{
        "decelerationRate", [](ui::ScrollCore& core, const double& v) { core.decelerationRate = v; }};
    return property;
}
const ScrollViewProperty<bool>& scrollsToTop() {
    static const ScrollViewProperty<bool> property{
        "scrollsToTop", [](ui::ScrollCore& core, const bool& v) { core.scrollsToTop = v; }};
    return property;
}
}  // namespace ScrollViewProperties

void ScrollViewController::attach(ui::ScrollCore& core) {
    if (core.delegate != this) {
        // Controllers never chain: one that replaces another forwards to what that one forwarded to.
        // A delegate of another kind cannot be held weakly and is not forwarded to.
        auto* current = dynamic_cast<ScrollViewController*>(core.delegate);
        scrollViewDelegate = current ? current->scrollViewDelegate : std::weak_ptr<ScrollViewController>();
        core.delegate = this;
    }
    for (const auto& [name, entry] : scrollViewModel.value().properties) entry.config(core);
}

void ScrollViewController::later(std::function<void(ScrollViewController&)> assign) {
    platform::DispatchQueue::main()->async([self = shared_from_this(), assign] { assign(*self); });
}

void ScrollViewController::didScroll(ui::ScrollCore& core) {
    if (auto f = scrollViewDelegate.lock()) f->didScroll(core);
    didScrollEvents.send(&core);
    later([offset = core.contentOffset()](ScrollViewController& self) { self.contentOffset = offset; });
}

void ScrollViewController::willBeginDragging(ui::ScrollCore& core) {
    if (auto f = scrollViewDelegate.lock()) f->willBeginDragging(core);
    later([](ScrollViewController& self) { self.isDragging = true; });
}

void ScrollViewController::willEndDragging(ui::ScrollCore& core, platform::gfx::Point velocity,
                                           platform::gfx::Point& targetContentOffset) {
    if (auto f = scrollViewDelegate.lock()) f->willEndDragging(core, velocity, targetContentOffset);
    draggingEnded.send({&core, EndDraggingParameters{targetContentOffset, velocity}});
}

void ScrollViewController::didEndDragging(ui::ScrollCore& core, bool willDecelerate) {
    if (auto f = scrollViewDelegate.lock()) f->didEndDragging(core, willDecelerate);
    later([willDecelerate](ScrollViewController& self) {
        self.isDragging = false;
        if (willDecelerate) self.isDecelerating = true;
    });
}

void ScrollViewController::didEndDecelerating(ui::ScrollCore& core) {
    if (auto f = scrollViewDelegate.lock()) f->didEndDecelerating(core);
    later([](ScrollViewController& self) { self.isDecelerating = false; });
}

void ScrollViewController::didEndScrollingAnimation(ui::ScrollCore& core) {
    if (auto f = scrollViewDelegate.lock()) f->didEndScrollingAnimation(core);
}

ui::Modifier underlyingScrollView(std::function<void(ui::ScrollCore&)> customize) {
    return ui::introspectScrollView(std::move(customize));
}

ui::Modifier attachScrollViewController(std::shared_ptr<ScrollViewController> controller) {
    return ui::introspectScrollView([controller](ui::ScrollCore& core) {
        if (controller) controller->attach(core);
    });
}

}  // namespace mirevan

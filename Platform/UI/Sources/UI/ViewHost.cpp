#include <UI/ViewHost.h>

#include <UI/StandardEnvironment.h>
#include <UI/TextInput.h>

#include <Runtime/RunLoop.h>

#include <algorithm>
#include <utility>

namespace platform::ui {

ViewHost::ViewHost(Window& window, AnyView root, EnvironmentValues environment)
    : window_(window), rootView_(std::move(root)), environment_(std::move(environment)), node_(Node::make()) {
    environment_.set<DisplayScaleKey>(window_.scale());
    environment_.set<PixelLengthKey>(1 / window_.scale());
    window_.root()->addChild(node_);
    keyboardHeight_ = window_.keyboardHeight();
    geometryObserver_ = window_.addGeometryObserver([this] {
        // Views make room for the keyboard as it moves: along its curve, over its duration.
        if (double height = window_.keyboardHeight(); height != keyboardHeight_) {
            keyboardHeight_ = height;
            transaction_.merge(Transaction(Keyboard::animation()));
        }
        setNeedsUpdate();
    });
    root_ = std::make_shared<Element>(*this, nullptr, rootView_);
    root_->mount(environment_);
    update();
}

ViewHost::~ViewHost() {
    *alive_ = false;
    window_.removeGeometryObserver(geometryObserver_);
    if (root_) root_->unmount();
    node_->removeFromParent();
    // The keyboard of a tree that is gone leaves the window.
    if (textInput_) textInput_->endEditing();
}

TextInputSystem& ViewHost::textInput() {
    if (!textInput_) textInput_ = std::make_unique<TextInputSystem>(window_);
    return *textInput_;
}

double ViewHost::displayScale() const {
    return window_.scale();
}

void ViewHost::setNeedsUpdate() {
    needsFullLayout_ = true;
    schedule();
}

void ViewHost::setNeedsLayout(Element& element) {
    element.setNeedsLayout();
    schedule();
}

void ViewHost::schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    RunLoop::main()->post([this, alive] {
        if (alive.expired()) return;
        if (scheduled_) update();
    });
}

void ViewHost::invalidate(Element& element) {
    dirty_.push_back(element.weak_from_this());
    transaction_.merge(Transaction::current());
    schedule();
}

void ViewHost::enqueueAfterUpdate(std::function<void()> callback) {
    afterUpdate_.push_back(std::move(callback));
}

void ViewHost::update() {
    scheduled_ = false;
    updating_ = true;
    animator_.beginUpdate(std::exchange(transaction_, {}));
    // Re-evaluate invalidated elements from the top down; a parent's pass covers its children.
    while (!dirty_.empty()) {
        auto pending = std::move(dirty_);
        dirty_.clear();
        std::vector<std::shared_ptr<Element>> live;
        for (auto& weak : pending)
            if (auto e = weak.lock(); e && e->isDirty()) live.push_back(std::move(e));
        std::stable_sort(live.begin(), live.end(),
                         [](const auto& a, const auto& b) { return a->depth() < b->depth(); });
        for (auto& e : live)
            if (e->isDirty()) e->rebuild();
    }

    ++layoutPass_;
    if (std::exchange(needsFullLayout_, false)) {
        ++layoutGeneration_;
        ++drawGeneration_;
    }
    Size windowSize = window_.size();
    SafeAreaContext safeArea = windowSafeArea();
    Rect content = safeArea.safe();
    // The root view is offered the safe area and centred in it.
    Size rootSize = root_->sizeThatFits(content.size);
    root_->place({Alignment::center().place(rootSize, content), rootSize}, content.size, safeArea);
    root_->preferences();
    // Layout may have built views (geometry readers) whose state changed; they wait for the next turn.

    node_->frame = {{0, 0}, windowSize};
    redraw();
    animator_.endUpdate();
    updating_ = false;

    auto callbacks = std::move(afterUpdate_);
    afterUpdate_.clear();
    for (auto& callback : callbacks) callback();
    if (onUpdate) onUpdate();
}

SafeAreaContext ViewHost::windowSafeArea() const {
    Size windowSize = window_.size();
    SafeAreaContext safeArea;
    safeArea.full = {{0, 0}, windowSize};
    safeArea.container = safeArea.full.inset(window_.safeAreaInsets());
    safeArea.keyboard = safeArea.full;
    if (window_.keyboardHeight() > 0)
        safeArea.keyboard.size.height = std::max(0.0, windowSize.height - window_.keyboardHeight());
    return safeArea;
}

void ViewHost::redraw() {
    ++drawPass_;
    animator_.beginFrame();
    node_->removeAllChildren();
    root_->emit(*node_, {0, 0});
    animator_.endFrame();
}

}  // namespace platform::ui

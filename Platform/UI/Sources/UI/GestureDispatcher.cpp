#include <UI/GestureDispatcher.h>

#include <algorithm>

namespace platform::ui {

void GestureDispatcher::begin(gfx::Point location) {
    active_.clear();
    winner_ = nullptr;
    Node* hit = root_->hitTest(location);
    std::vector<Node*> chain;  // innermost first
    for (Node* n = hit; n; n = n->parent()) chain.push_back(n);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& g : (*it)->gestures)
            if (g->priority == GesturePriority::high) active_.push_back(g);
    for (Node* n : chain) {
        if (n->onTap) active_.push_back(std::make_shared<TapGesture>(1, n->onTap));
        for (auto& g : n->gestures)
            if (g->priority != GesturePriority::high) active_.push_back(g);
    }
    std::weak_ptr<bool> alive = alive_;
    for (auto& g : active_) {
        g->reset();
        g->eventSpace = root_.get();
        g->onStateChange = [this, alive] {
            if (alive.lock()) arbitrate();
        };
    }
}

void GestureDispatcher::arbitrate() {
    if (!winner_) {
        for (auto& g : active_)
            if (g->priority != GesturePriority::simultaneous && g->isRecognized()) {
                winner_ = g.get();
                break;
            }
    }
    if (winner_)
        for (auto& g : active_)
            if (g.get() != winner_ && g->priority != GesturePriority::simultaneous) g->cancel();
    if (pointersDown_.empty() && !handling_) finishIfDone();  // a timer ended a gesture
}

void GestureDispatcher::finishIfDone() {
    if (!std::all_of(active_.begin(), active_.end(), [](auto& g) { return g->isFinished(); })) return;
    auto done = std::move(active_);
    active_.clear();
    winner_ = nullptr;
    for (auto& g : done) {
        g->onStateChange = nullptr;
        g->reset();
    }
}

void GestureDispatcher::handle(const PointerEvent& e) {
    using Kind = PointerEvent::Kind;
    if (e.kind == Kind::down) {
        if (active_.empty()) begin(e.location);
        pointersDown_.push_back(e.pointer);
    } else if (std::find(pointersDown_.begin(), pointersDown_.end(), e.pointer) == pointersDown_.end()) {
        return;  // not a pointer this sequence follows
    }
    if (e.kind == Kind::up || e.kind == Kind::cancel) std::erase(pointersDown_, e.pointer);
    auto gestures = active_;  // an action may rebuild the tree
    handling_ = true;
    for (auto& g : gestures) {
        // Once one has won, only it and the simultaneous ones still follow the pointer.
        if (winner_ && g.get() != winner_ && g->priority != GesturePriority::simultaneous) continue;
        g->handle(e);
        arbitrate();
    }
    handling_ = false;
    if (e.kind == Kind::cancel)
        for (auto& g : gestures) g->cancel();
    if (pointersDown_.empty()) finishIfDone();
}

}  // namespace platform::ui

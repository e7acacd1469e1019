#include <UI/TestDriver.h>

#include <Runtime/Error.h>
#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

namespace platform::ui {

namespace {

template <class Match>
void collect(Node& node, const Match& match, std::vector<Node*>& out) {
    if (node.isHidden) return;
    if (match(node)) out.push_back(&node);
    for (Node* child : node.orderedChildren()) collect(*child, match, out);
}

}  // namespace

std::string TestDriver::ownText(const Node& node) {
    if (const auto* t = std::get_if<TextContent>(&node.content); t && t->layout)
        return t->layout->text().plainText();
    return {};
}

std::string TestDriver::text(const Node& node) {
    std::string own = ownText(node);
    if (!own.empty()) return own;
    for (Node* child : node.orderedChildren())
        if (auto inner = text(*child); !inner.empty()) return inner;
    return {};
}

Node* TestDriver::find(std::string_view id) const {
    std::vector<Node*> out;
    collect(
        *host_.window().root(), [id](const Node& n) { return n.accessibilityIdentifier == id; }, out);
    return out.empty() ? nullptr : out.front();
}

std::vector<Node*> TestDriver::findAllText(std::string_view value) const {
    std::vector<Node*> out;
    collect(
        *host_.window().root(), [value](const Node& n) { return ownText(n) == value; }, out);
    return out;
}

Node* TestDriver::findText(std::string_view value) const {
    auto all = findAllText(value);
    return all.empty() ? nullptr : all.front();
}

Rect TestDriver::frame(std::string_view id) const {
    Node* n = find(id);
    if (!n) throw Error("no node with accessibility identifier " + std::string(id));
    return n->frameInRoot();
}

Rect TestDriver::frameOfText(std::string_view value) const {
    Node* n = findText(value);
    if (!n) throw Error("no node showing " + std::string(value));
    return n->frameInRoot();
}

bool TestDriver::tap(Point p) {
    settle();
    Node* hit = host_.window().hitTest(p);
    while (hit && !hit->onTap && hit->gestures.empty()) hit = hit->parent();
    if (!hit) return false;
    if (!hit->gestures.empty()) {
        pointer(PointerEvent::Kind::down, p);
        pointer(PointerEvent::Kind::up, p);
        return true;
    }
    auto action = hit->onTap;  // the tree may be rebuilt by the action
    action();
    settle();
    return true;
}

bool TestDriver::tap(std::string_view id) {
    settle();
    return tap(frame(id).center());
}

bool TestDriver::tapText(std::string_view value) {
    settle();
    return tap(frameOfText(value).center());
}

void TestDriver::settle() {
    RunLoop::main()->runUntilIdle();
}

void TestDriver::pointer(PointerEvent::Kind kind, Point p, int pointer) {
    settle();
    if (!gestures_) gestures_ = std::make_unique<GestureDispatcher>(host_.window().root());
    gestures_->handle({kind, pointer, p, Clock::shared()->uptime()});
    settle();
}

void TestDriver::drag(Point from, Point to, double duration, int steps) {
    pointer(PointerEvent::Kind::down, from);
    for (int i = 1; i <= steps; ++i) {
        advance(duration / steps);
        pointer(PointerEvent::Kind::move, from + (to - from) * (double(i) / steps));
    }
    pointer(PointerEvent::Kind::up, to);
}

bool TestDriver::scroll(Point at, Size delta) {
    settle();
    Node* hit = host_.window().hitTest(at);
    while (hit && !hit->onScrollWheel) hit = hit->parent();
    if (!hit) return false;
    auto wheel = hit->onScrollWheel;
    wheel(delta);
    settle();
    return true;
}

bool TestDriver::scroll(std::string_view id, Size delta) {
    settle();
    return scroll(frame(id).center(), delta);
}

bool TestDriver::typeText(std::string_view text) {
    settle();
    bool typed = host_.textInput().typeText(text);
    settle();
    return typed;
}

bool TestDriver::deleteBackward(int count) {
    settle();
    bool deleted = count > 0;
    for (int i = 0; i < count; ++i) deleted = host_.textInput().deleteBackward() && deleted;
    settle();
    return deleted;
}

void TestDriver::submit() {
    settle();
    host_.textInput().pressReturn();
    settle();
}

void TestDriver::focus(std::string_view id) {
    tap(id);
}

TextInput* TestDriver::focusedInput() const {
    return host_.textInput().firstResponder();
}

void TestDriver::advance(double seconds) {
    auto* manual = dynamic_cast<ManualClock*>(Clock::shared().get());
    if (!manual) throw std::logic_error("TestDriver::advance needs the manual clock");
    manual->advance(seconds);
    settle();
}

}  // namespace platform::ui

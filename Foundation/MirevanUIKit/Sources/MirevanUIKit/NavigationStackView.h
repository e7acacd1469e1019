#pragma once

#include <MirevanUIKit/CloseButton.h>
#include <MirevanUIKit/NavigationBarConfig.h>
#include <MirevanUIKit/NavigationBarInstallation.h>

#include <Reactive/ObservableObject.h>
#include <UI/AnyView.h>
#include <UI/Lifecycle.h>
#include <UI/Modifiers.h>
#include <UI/Stacks.h>
#include <UI/State.h>
#include <UI/StateObject.h>
#include <UI/Transition.h>

#include <concepts>
#include <functional>
#include <optional>
#include <vector>

namespace mirevan {

// A coordinator that keeps a stack of screens, bottom first, and announces each change.
template <class S>
class NavigationStackCoordinating : public platform::ObservableObject {
public:
    using Screen = S;
    virtual const std::vector<Screen>& stack() const = 0;
    // Removes the top screen; each coordinator decides what that means for it.
    virtual void pop() = 0;
};

// A coordinator whose stack may be assigned and changed in place; it gets push, pop and popAll.
template <class S>
class MutableNavigationStackCoordinating : public NavigationStackCoordinating<S> {
public:
    const std::vector<S>& stack() const override { return stack_; }
    void setStack(std::vector<S> stack) {
        this->objectWillChange.send();
        stack_ = std::move(stack);
    }
    void push(S screen) {
        this->objectWillChange.send();
        stack_.push_back(std::move(screen));
    }
    void pop() override {
        if (stack_.empty()) return;
        this->objectWillChange.send();
        stack_.pop_back();
    }
    void popAll() { setStack({}); }

private:
    std::vector<S> stack_;
};

namespace detail {
// The cross-fade between screens: the old one is gone after 0.3 s, the new one comes in from 0.3 s
// to 0.9 s (at once before any screen of the view has come on screen).
platform::ui::Transition navigationStackTransition(bool delayed);
}  // namespace detail

// Shows the screen built for the top of a coordinator's stack, or the empty content, each under a
// configurable navigation bar; a screen with another below it gets a back item that pops.
template <class Coordinator>
requires std::derived_from<Coordinator, NavigationStackCoordinating<typename Coordinator::Screen>>
struct NavigationStackView {
    using Screen = typename Coordinator::Screen;

    platform::ui::ObservedObject<Coordinator> coordinator;
    std::function<platform::ui::AnyView(const Screen&)> buildScreen;
    platform::ui::AnyView emptyContent;
    platform::ui::State<std::optional<int>> previousIndex{};

    NavigationStackView(std::shared_ptr<Coordinator> coordinator,
                        std::function<platform::ui::AnyView(const Screen&)> buildScreen,
                        const std::function<platform::ui::AnyView()>& emptyContent)
        : coordinator(std::move(coordinator)),
          buildScreen(std::move(buildScreen)),
          emptyContent(emptyContent()) {}

    platform::ui::AnyView body() const {
        namespace ui = platform::ui;
        const auto& stack = coordinator->stack();
        const auto transition = detail::navigationStackTransition(previousIndex->has_value());
        const auto fill = ui::frame(ui::FlexibleFrame{.maxWidth = std::numeric_limits<double>::infinity(),
                                                      .maxHeight = std::numeric_limits<double>::infinity()});
        ui::AnyView branch;
        if (stack.empty()) {
            branch = emptyContent | configurableNavigationBar() | ui::transition(transition) |
                     ui::id(ui::ViewId("NavigationStackView.empty"));
        } else {
            const int i = int(stack.size()) - 1;
            std::vector<NavigationBarConfig::Item> items;
            if (i >= 1) {
                std::weak_ptr<Coordinator> weak = coordinator.get();
                items.push_back(
                    NavigationBarConfig::Item::leading(BackButton(BackButton::Size::medium, [weak] {
                                                           if (auto c = weak.lock()) c->pop();
                                                       }).navigationBarItem()));
            }
            branch = buildScreen(stack[std::size_t(i)]) | fill |
                     navigationBarConfig(false, std::move(items)) | configurableNavigationBar() |
                     ui::transition(transition) | ui::onAppear([index = previousIndex, i] { index.set(i); }) |
                     ui::id(ui::ViewId(stack[std::size_t(i)].id));
        }
        return ui::AnyView(ui::ZStack{branch}) | fill;
    }
};

}  // namespace mirevan

#pragma once

#include <UI/Element.h>
#include <UI/NodeAnimator.h>
#include <UI/Transaction.h>
#include <UI/Window.h>

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {

class TextInputSystem;

// Hosts a declarative view tree in a window: keeps state by identity, re-evaluates invalidated
// subtrees on the main run loop (once per turn), lays out by propose/report within the window's safe
// area, writes the node tree, hands preferences up and runs lifecycle callbacks after each update.
class ViewHost {
public:
    ViewHost(Window& window, AnyView root, EnvironmentValues environment = {});
    ~ViewHost();
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    Window& window() const { return window_; }
    const std::shared_ptr<Element>& rootElement() const { return root_; }
    const std::shared_ptr<Node>& rootNode() const { return node_; }

    // Brings everything up to date now: evaluation, layout, nodes, then the queued callbacks.
    void update();
    // The window's own safe area and keyboard, as the root is laid out in them.
    SafeAreaContext windowSafeArea() const;
    // Schedules update() on the main run loop, once however often it is asked for in a turn, and
    // lays out and writes the whole tree then (something outside the views changed).
    void setNeedsUpdate();
    // Schedules an update that re-evaluates `element`, or lays it out again; the rest of the tree
    // keeps its layout and nodes.
    void invalidate(Element& element);
    void setNeedsLayout(Element& element);
    // Writes the node tree again from the last layout (an animation frame).
    void redraw();
    NodeAnimator& animator() { return animator_; }
    // Keyboard focus and the software keyboard of the window, for the text inputs of this tree.
    TextInputSystem& textInput();
    bool isUpdating() const { return updating_; }

    // Runs after the current update has written the nodes (appear, disappear, change callbacks).
    void enqueueAfterUpdate(std::function<void()> callback);
    // Runs at the end of every update (a host that sizes to the tree measures it again).
    std::function<void()> onUpdate;
    std::uint64_t layoutPass() const { return layoutPass_; }
    // Layouts and nodes that elements keep are good for one generation: a new one redoes them all.
    std::uint64_t layoutGeneration() const { return layoutGeneration_; }
    std::uint64_t drawGeneration() const { return drawGeneration_; }
    // Counts the writes of the node tree (updates and animation frames), for hosts that draw on change.
    std::uint64_t drawPass() const { return drawPass_; }
    double displayScale() const;

    // Counters for tests and benchmarks.
    std::size_t bodyEvaluations = 0;
    void noteEvaluation() { ++bodyEvaluations; }

private:
    Window& window_;
    AnyView rootView_;
    EnvironmentValues environment_;
    std::shared_ptr<Element> root_;
    std::shared_ptr<Node> node_;
    std::vector<std::weak_ptr<Element>> dirty_;
    std::vector<std::function<void()>> afterUpdate_;
    Transaction transaction_;  // of the changes waiting for the next update
    NodeAnimator animator_{[this] { redraw(); }};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<TextInputSystem> textInput_;
    double keyboardHeight_ = 0;
    std::uint64_t geometryObserver_ = 0;
    bool scheduled_ = false;
    bool updating_ = false;
    void schedule();
    std::uint64_t layoutPass_ = 0;
    std::uint64_t layoutGeneration_ = 1;
    std::uint64_t drawGeneration_ = 1;
    bool needsFullLayout_ = false;
    std::uint64_t drawPass_ = 0;
};

}  // namespace platform::ui

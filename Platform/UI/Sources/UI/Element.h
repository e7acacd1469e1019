#pragma once

#include <UI/Primitive.h>

#include <any>
#include <map>

namespace platform::ui {

class Node;
class ViewHost;

// The safe area at an element, in window coordinates: the rectangle into which views that ignore it
// may extend, and the safe rectangle of each region.
struct SafeAreaContext {
    Rect full;
    Rect container;
    Rect keyboard;
    friend bool operator==(const SafeAreaContext&, const SafeAreaContext&) = default;

    Rect safe(SafeAreaRegions respected = SafeAreaRegions::all) const;
    // The insets that the respected regions impose on `frame`.
    EdgeInsets insets(const Rect& frame, SafeAreaRegions respected = SafeAreaRegions::all) const;
};

// One view of the hosted tree for as long as its identity lasts: the kept copy of a composite view
// with its state, or a primitive with its children; its environment, layout and preferences.
class Element : public std::enable_shared_from_this<Element> {
public:
    Element(ViewHost& host, Element* parent, AnyView view);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    ViewHost& host() const { return host_; }
    Element* parent() const { return parent_; }
    const AnyView& view() const { return view_; }
    const Primitive* primitive() const { return view_.primitive(); }
    const EnvironmentValues& environment() const { return environment_; }
    const std::vector<std::shared_ptr<Element>>& children() const { return children_; }
    std::size_t depth() const { return depth_; }

    // Frame in window coordinates and the safe area there, from the last layout.
    const Rect& frame() const { return frame_; }
    const SafeAreaContext& safeArea() const { return safeArea_; }
    void setSafeArea(const SafeAreaContext& s) { safeArea_ = s; }

    // --- building
    void mount(const EnvironmentValues& environment);
    void update(const AnyView& view, const EnvironmentValues& environment);
    void rebuild();  // re-evaluates a composite's body or a primitive's children
    void invalidate();
    bool isDirty() const { return dirty_; }
    void unmount();
    bool isMounted() const { return mounted_; }
    // Replaces the children by elements for `views`, keeping those whose identity matches.
    void reconcile(const std::vector<AnyView>& views,
                   const std::optional<std::vector<ViewId>>& ids = std::nullopt);
    // The environment this element hands to its children.
    const EnvironmentValues& childEnvironment() const { return childEnvironment_; }

    // --- layout
    // An element keeps its measured sizes, its placement and the nodes it wrote until it or something
    // below it changes: this marks it and its ancestors to be measured, placed and written again.
    void setNeedsLayout();
    // Marks it and its ancestors to be written again (a node that shows state kept outside the view).
    void setNeedsDisplay();
    // The children that take part in this element's layout, lists flattened.
    std::vector<Element*> layoutChildren();
    void collectLayoutUnits(std::vector<Element*>& out);
    bool isListLike() const;
    Size sizeThatFits(ProposedSize proposal);
    void place(const Rect& frame, ProposedSize proposal, const SafeAreaContext& safeArea);
    double layoutPriority();
    bool isSpacer() const;

    // --- drawing and preferences
    void emit(Node& parent, Point parentOrigin);
    PreferenceValues preferences();

    // Per-element storage: state slots by offset in the view, and a primitive's own data.
    std::shared_ptr<void>& slot(std::size_t offset) { return slots_[offset]; }
    std::any& data() { return data_; }
    // Named coordinate spaces of the ancestors, nearest first.
    std::optional<Rect> namedSpaceFrame(const std::string& name) const;
    std::string coordinateSpaceName;
    // The id this element was matched by in a keyed list.
    ViewId slotKey;

private:
    ViewHost& host_;
    Element* parent_;
    std::size_t depth_;
    AnyView view_;
    std::unique_ptr<detail::ViewStorage> storage_;
    std::vector<std::shared_ptr<Element>> children_;
    EnvironmentValues environment_;
    EnvironmentValues childEnvironment_;
    bool dirty_ = false;
    bool mounted_ = false;
    Rect frame_;
    SafeAreaContext safeArea_;
    std::map<std::size_t, std::shared_ptr<void>> slots_;
    std::any data_;
    // The host's layout generation that the sizes and the placement below were made in; 0 once stale.
    std::uint64_t layoutStamp_ = 0;
    std::vector<std::pair<ProposedSize, Size>> sizeCache_;
    bool placed_ = false;
    Rect placedFrame_;
    ProposedSize placedProposal_;
    std::optional<PreferenceValues> preferences_;
    // The host's drawing generation the nodes below were written in (0 once stale), where they went,
    // and what this element added to its parent node then.
    std::uint64_t drawStamp_ = 0;
    Point drawnOrigin_;
    std::shared_ptr<Node> node_;
    std::vector<std::shared_ptr<Node>> emitted_;
};

}  // namespace platform::ui

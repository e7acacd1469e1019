#pragma once

#include <UI/Primitive.h>

#include <initializer_list>

namespace platform::ui {

// Children side by side along an axis. The space is shared out by flexibility: higher layout priority
// first; within a priority the least flexible child is offered its share first, and what it leaves
// goes to the rest. Spacing defaults to 8 points.
class Stack : public Primitive {
public:
    Stack(Axis axis, Alignment alignment, std::optional<double> spacing, std::vector<AnyView> views)
        : axis_(axis), alignment_(alignment), spacing_(spacing), views_(std::move(views)) {}

    void children(std::vector<AnyView>& out) const override {
        out.insert(out.end(), views_.begin(), views_.end());
    }
    Size sizeThatFits(ProposedSize proposal, Element& element) const override;
    void place(const Rect& frame, ProposedSize proposal, Element& element) const override;

    static constexpr double defaultSpacing = 8;

private:
    struct Allocation {
        std::vector<Element*> children;
        std::vector<Size> sizes;
        std::vector<ProposedSize> proposals;
        Size total;
    };
    Allocation allocate(ProposedSize proposal, Element& element) const;

    Axis axis_;
    Alignment alignment_;
    std::optional<double> spacing_;
    std::vector<AnyView> views_;
};

struct HStack final : Stack {
    HStack(std::initializer_list<AnyView> views) : HStack(VerticalAlignment::center, std::nullopt, views) {}
    HStack(VerticalAlignment alignment, std::optional<double> spacing, std::vector<AnyView> views)
        : Stack(Axis::horizontal, {HorizontalAlignment::center, alignment}, spacing, std::move(views)) {}
};

struct VStack final : Stack {
    VStack(std::initializer_list<AnyView> views) : VStack(HorizontalAlignment::center, std::nullopt, views) {}
    VStack(HorizontalAlignment alignment, std::optional<double> spacing, std::vector<AnyView> views)
        : Stack(Axis::vertical, {alignment, VerticalAlignment::center}, spacing, std::move(views)) {}
};

// Children over each other, aligned; as large as the largest child.
class ZStack final : public Primitive {
public:
    ZStack(std::initializer_list<AnyView> views) : views_(views) {}
    ZStack(Alignment alignment, std::vector<AnyView> views)
        : alignment_(alignment), views_(std::move(views)) {}
    void children(std::vector<AnyView>& out) const override {
        out.insert(out.end(), views_.begin(), views_.end());
    }
    void place(const Rect& frame, ProposedSize proposal, Element& element) const override;

private:
    Alignment alignment_;
    std::vector<AnyView> views_;
};

// Flexible space along the enclosing stack's axis, at least `minLength` (8 points by default).
class Spacer final : public Primitive {
public:
    explicit Spacer(std::optional<double> minLength = std::nullopt) : minLength_(minLength) {}
    Size sizeThatFits(ProposedSize proposal, Element& element) const override;
    void place(const Rect&, ProposedSize, Element&) const override {}
    bool isSpacer() const override { return true; }

private:
    std::optional<double> minLength_;
};

// A hairline across the enclosing stack's axis.
class Divider final : public Primitive {
public:
    Size sizeThatFits(ProposedSize proposal, Element& element) const override;
    void place(const Rect&, ProposedSize, Element&) const override {}
    bool makesNode() const override { return true; }
    void configureNode(Node& node, Element& element) const override;
};

}  // namespace platform::ui

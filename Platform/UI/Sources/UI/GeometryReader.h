#pragma once

#include <UI/Layout.h>
#include <UI/Primitive.h>

#include <string>
#include <variant>

namespace platform::ui {

struct CoordinateSpaceLocal {};
struct CoordinateSpaceGlobal {};
struct CoordinateSpaceNamed {
    std::string name;
};
using CoordinateSpaceRef = std::variant<CoordinateSpaceLocal, CoordinateSpaceGlobal, CoordinateSpaceNamed>;
namespace coordinate {
inline CoordinateSpaceRef local() {
    return CoordinateSpaceLocal{};
}
inline CoordinateSpaceRef global() {
    return CoordinateSpaceGlobal{};
}
inline CoordinateSpaceRef named(std::string name) {
    return CoordinateSpaceNamed{std::move(name)};
}
}  // namespace coordinate

// What a geometry reader knows of the place it was given.
class GeometryProxy {
public:
    // The insets the window's own safe area and keyboard impose on the reader, by regions respected:
    // container and keyboard, container alone, keyboard alone.
    struct DeviceInsets {
        EdgeInsets all, container, keyboard;
    };
    GeometryProxy(Size size, EdgeInsets safeAreaInsets, Rect global,
                  std::vector<std::pair<std::string, Rect>> named, DeviceInsets device = {})
        : size(size),
          safeAreaInsets(safeAreaInsets),
          global_(global),
          named_(std::move(named)),
          device_(device) {}
    Size size;
    // The insets layout gives the reader (none under a view that ignores the safe area).
    EdgeInsets safeAreaInsets;
    // The device's insets at the reader's place, whatever its ancestors ignore.
    EdgeInsets deviceSafeAreaInsets(SafeAreaRegions regions = SafeAreaRegions::all) const {
        if (regions == SafeAreaRegions::all) return device_.all;
        return regions == SafeAreaRegions::container ? device_.container : device_.keyboard;
    }
    // The reader's frame in a coordinate space (a named space that is not an ancestor counts as global).
    Rect frame(const CoordinateSpaceRef& space) const;

private:
    Rect global_;
    std::vector<std::pair<std::string, Rect>> named_;
    DeviceInsets device_;
};

// Takes all the space offered and builds its content from it; the content sits at its top-leading
// corner.
class GeometryReader final : public Primitive {
public:
    explicit GeometryReader(std::function<AnyView(const GeometryProxy&)> content)
        : content_(std::move(content)) {}
    Size sizeThatFits(ProposedSize proposal, Element& element) const override;
    void place(const Rect& frame, ProposedSize proposal, Element& element) const override;
    bool buildsChildrenInLayout() const override { return true; }

private:
    std::function<AnyView(const GeometryProxy&)> content_;
};

}  // namespace platform::ui

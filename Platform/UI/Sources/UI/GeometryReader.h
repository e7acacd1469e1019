#pragma once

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
    GeometryProxy(Size size, EdgeInsets safeAreaInsets, Rect global,
                  std::vector<std::pair<std::string, Rect>> named)
        : size(size), safeAreaInsets(safeAreaInsets), global_(global), named_(std::move(named)) {}
    Size size;
    EdgeInsets safeAreaInsets;
    // The reader's frame in a coordinate space (a named space that is not an ancestor counts as global).
    Rect frame(const CoordinateSpaceRef& space) const;

private:
    Rect global_;
    std::vector<std::pair<std::string, Rect>> named_;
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

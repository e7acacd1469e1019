#pragma once

namespace mirevan {
namespace Avatar3DContainerView {

// Where the avatar's loading view sits: its vertical offset as a share of the height, and its scale.
struct LoaderConfiguration {
    double offsetMultiplier = 0.4;
    double scale = 1.0;

    bool operator==(const LoaderConfiguration&) const = default;
};

}  // namespace Avatar3DContainerView
}  // namespace mirevan

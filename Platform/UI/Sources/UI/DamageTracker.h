#pragma once

#include <Graphics/Rect.h>

#include <cstdint>
#include <vector>

namespace platform::ui {

class Node;

// Finds what changed on screen between two drawings of a node tree. Each node is a piece with a
// fingerprint of its look, where it lies in the root, what it inherits from its ancestors (clip,
// opacity, mask) and what it is drawn over among its siblings; the areas of the pieces that appeared
// or went are damaged, and so is the backdrop a blur reads from when anything there changed.
class DamageTracker {
public:
    // The areas, in the root's coordinates, to draw again since the tree was last surveyed; all of
    // `bounds` the first time.
    std::vector<gfx::Rect> survey(const Node& root, const gfx::Rect& bounds);

private:
    struct Piece {
        std::uint64_t key;
        gfx::Rect area;
        double blurReach;  // for a backdrop blur: how far around its area it reads
    };
    std::vector<Piece> pieces_;
    bool surveyed_ = false;
};

}  // namespace platform::ui

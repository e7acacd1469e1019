#include <UI/DamageTracker.h>

#include <UI/Node.h>

#include <Graphics/Hasher.h>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

bool overlaps(const gfx::Rect& a, const gfx::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

template <class Piece>
void collect(const Node& node, const gfx::AffineTransform& parentToRoot, std::uint64_t inherited,
             std::uint64_t below, std::vector<Piece>& out) {
    if (node.isHidden || node.opacity <= 0) return;
    gfx::AffineTransform toRoot = node.transformToParent().concatenating(parentToRoot);
    std::uint64_t own = node.drawingFingerprint();
    std::uint64_t key = gfx::Hasher().add(own).add(inherited).add(below).add(toRoot).value();
    double reach = node.backdropBlur ? std::ceil(node.backdropBlur->radius * 3) + 1 : 0;
    out.push_back({key, toRoot.apply(node.drawingExtent()), reach});
    // A child's look depends on all its ancestors' (their clips, opacity and masks).
    std::uint64_t passed = gfx::Hasher().add(inherited).add(own).value();
    std::uint64_t previous = 0;
    for (const Node* child : node.orderedChildren()) {
        collect(*child, toRoot, passed, previous, out);
        previous = child->drawingFingerprint();
    }
}

// Whether `outer` holds `inner`, up to rounding: a union stored as origin and size gives its far
// edges back a rounding step off, and an exact test would never see a merged area cover a blur's.
bool contains(const gfx::Rect& outer, const gfx::Rect& inner) {
    constexpr double kSlack = 1e-6;
    return outer.minX() <= inner.minX() + kSlack && outer.minY() <= inner.minY() + kSlack &&
           outer.maxX() >= inner.maxX() - kSlack && outer.maxY() >= inner.maxY() - kSlack;
}

// Overlapping areas merged into one, until none overlap.
std::vector<gfx::Rect> merged(std::vector<gfx::Rect> areas) {
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < areas.size() && !changed; ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j)
                if (overlaps(areas[i], areas[j])) {
                    areas[i] = areas[i].unionWith(areas[j]);
                    areas.erase(areas.begin() + std::ptrdiff_t(j));
                    changed = true;
                    break;
                }
    }
    return areas;
}

}  // namespace

std::vector<gfx::Rect> DamageTracker::survey(const Node& root, const gfx::Rect& bounds) {
    std::vector<Piece> pieces;
    pieces.reserve(pieces_.size());
    collect(root, {}, 0, 0, pieces);
    auto byKey = [](const Piece& a, const Piece& b) { return a.key < b.key; };
    std::sort(pieces.begin(), pieces.end(), byKey);

    std::vector<gfx::Rect> damage;
    if (!surveyed_) {
        damage.push_back(bounds);
    } else {
        // Pieces on one side only: what went and what came.
        auto a = pieces_.begin(), b = pieces.begin();
        while (a != pieces_.end() || b != pieces.end()) {
            if (b == pieces.end() || (a != pieces_.end() && a->key < b->key)) {
                damage.push_back((a++)->area);
            } else if (a == pieces_.end() || b->key < a->key) {
                damage.push_back((b++)->area);
            } else {
                ++a, ++b;
            }
        }
        // A blur over a changed backdrop changes too, and reads the backdrop around it as drawn anew.
        for (bool grew = !damage.empty(); grew;) {
            grew = false;
            for (const Piece& p : pieces) {
                if (p.blurReach <= 0) continue;
                gfx::Rect read = p.area.inset(gfx::EdgeInsets::all(-p.blurReach));
                bool touched = false, covered = false;
                for (const auto& d : damage) {
                    touched = touched || overlaps(d, read);
                    covered = covered || contains(d, read);
                }
                if (touched && !covered) damage.push_back(read), grew = true;
            }
            if (grew) damage = merged(std::move(damage));
        }
    }
    pieces_ = std::move(pieces);
    surveyed_ = true;
    for (auto& d : damage) d = d.intersection(bounds);
    std::erase_if(damage, [](const gfx::Rect& r) { return r.isEmpty(); });
    return merged(std::move(damage));
}

}  // namespace platform::ui

#pragma once

#include <Mirevan/GeneralEntities/Chat/ChatMessageItem.h>

#include <MirevanUIKit/BlurView.h>

#include <Graphics/Path.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {
class CAShapeLayer;
}

namespace mirevan::Chat::DialogMessage {

// The frosted bubble behind a message: a blur cut by a rounded outline whose corners follow the
// author's side and the message's place in a run of one author. The typing row uses it too.
class BubbleView final : public BlurView {
public:
    enum class ShapeType : std::uint8_t { bot, user };
    // What the mask was last built from; the mask is rebuilt only when this changes.
    struct MaskContext {
        platform::gfx::Rect bounds;
        ShapeType shapeType = ShapeType::bot;
        std::int64_t groupingType = 0;
        friend bool operator==(const MaskContext&, const MaskContext&) = default;
    };

    static constexpr double kRoundRadius = 19;
    static constexpr double kSharpRadius = 5;

    BubbleView();

    // Both take effect at the next layout pass.
    ShapeType shapeType = ShapeType::bot;
    Model::GroupingPosition groupingType;
    // Called with every new outline.
    std::function<void(const platform::gfx::Path&)> onShapeUpdated;

    const std::shared_ptr<platform::ui::CAShapeLayer>& maskLayer() const { return maskLayer_; }
    const std::optional<MaskContext>& maskContext() const { return maskContext_; }

    // The radius of each corner (top-left, top-right, bottom-right, bottom-left) for a shape and
    // grouping.
    struct CornerRadii {
        double topLeft, topRight, bottomRight, bottomLeft;
        friend bool operator==(const CornerRadii&, const CornerRadii&) = default;
    };
    static CornerRadii cornerRadii(ShapeType shape, Model::GroupingPosition grouping);
    // The outline of a bubble over `rect`.
    static platform::gfx::Path outline(const MaskContext& context);

    void layoutSubviews() override;

private:
    void updateMask(const MaskContext& context);

    std::shared_ptr<platform::ui::CAShapeLayer> maskLayer_;
    std::optional<MaskContext> maskContext_;
};

}  // namespace mirevan::Chat::DialogMessage

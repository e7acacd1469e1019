#pragma once

#include <UI/Primitive.h>

#include <Graphics/AttributedString.h>

namespace platform::ui {

// Text in the environment's font, foreground colour, line limit, alignment, truncation and line
// spacing. Given a width it wraps and reports the width its lines use; with no width, one line.
class Text final : public Primitive {
public:
    explicit Text(std::string text) : text_(std::move(text)) {}
    explicit Text(gfx::AttributedString text) : text_(std::move(text)) {}
    explicit Text(const char* text) : text_(std::string(text)) {}

    const gfx::AttributedString& content() const { return text_; }
    std::string plainText() const { return text_.plainText(); }

    Size sizeThatFits(ProposedSize proposal, Element& element) const override;
    void place(const Rect& frame, ProposedSize proposal, Element& element) const override;
    bool makesNode() const override { return true; }
    void configureNode(Node& node, Element& element) const override;
    void updated(Element& element, const Primitive& previous) const override;

private:
    gfx::AttributedString text_;
};

}  // namespace platform::ui

#pragma once

#include <UI/Element.h>

namespace platform::ui {

// Base of the built-in modifiers: a primitive over its content (child 0), laid out as the content.
class ContentModifier : public Primitive {
public:
    explicit ContentModifier(AnyView content) : content_(std::move(content)) {}
    void children(std::vector<AnyView>& out) const override { out.push_back(content_); }
    const AnyView& content() const { return content_; }

    // The layout units of child `index`, lists flattened.
    static std::vector<Element*> units(Element& element, std::size_t index = 0);
    static Size measure(const std::vector<Element*>& units, ProposedSize proposal);
    static void placeUnits(const std::vector<Element*>& units, const Rect& frame, ProposedSize proposal,
                           Alignment alignment, const SafeAreaContext& safeArea);

private:
    AnyView content_;
};

}  // namespace platform::ui

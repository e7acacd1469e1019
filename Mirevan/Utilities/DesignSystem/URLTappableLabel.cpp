#include <Mirevan/Utilities/DesignSystem/URLTappableLabel.h>

#include <UI/Kit/UIGestureRecognizer.h>
#include <UI/Kit/UITouch.h>

#include <utility>

namespace mirevan::DesignSystem::Components {

namespace ui = platform::ui;

URLTappableLabel::URLTappableLabel(platform::gfx::Rect frame) : StyledUILabel(frame) {}

std::optional<platform::URL> URLTappableLabel::url(platform::gfx::Point pointInLabel) const {
    const auto& label = *innerLabel();
    if (!linkAttributeName || label.attributedText().length() == 0) return std::nullopt;
    if (!platform::gfx::Rect{{0, 0}, label.bounds().size}.contains(pointInLabel)) return std::nullopt;
    // The label's own hit test reads the text as drawn: the style under it, and nothing beside a
    // line's end.
    const ui::AttributeValue* value = label.attribute(*linkAttributeName, pointInLabel);
    if (!value) return std::nullopt;
    if (const auto* link = std::get_if<platform::URL>(value)) return *link;
    return std::nullopt;
}

std::optional<platform::URL> URLTappableLabel::urlUnder(const ui::UITouch& touch) const {
    return url(touch.location(innerLabel().get()));
}

bool URLTappableLabel::gestureRecognizerShouldBegin(ui::UIGestureRecognizer& recognizer) {
    if (!dynamic_cast<ui::UITapGestureRecognizer*>(&recognizer)) return true;
    for (std::size_t i = 0; i < recognizer.numberOfTouches(); ++i)
        if (url(recognizer.location(i, innerLabel().get()))) return false;
    return true;
}

void URLTappableLabel::touchesBegan(const ui::TouchSet& touches, const ui::UIEvent& event) {
    if (touches.empty()) return;
    activeURL_ = urlUnder(*touches.front());
    if (!activeURL_) StyledUILabel::touchesBegan(touches, event);
}

void URLTappableLabel::touchesEnded(const ui::TouchSet& touches, const ui::UIEvent& event) {
    if (touches.empty()) return;
    if (!activeURL_) {
        StyledUILabel::touchesEnded(touches, event);
        return;
    }
    const auto began = std::exchange(activeURL_, std::nullopt);
    const auto ended = urlUnder(*touches.front());
    if (ended && *ended == *began && urlTapAction) urlTapAction(*ended);
}

void URLTappableLabel::touchesCancelled(const ui::TouchSet& touches, const ui::UIEvent& event) {
    if (!activeURL_) {
        StyledUILabel::touchesCancelled(touches, event);
        return;
    }
    activeURL_.reset();
}

}  // namespace mirevan::DesignSystem::Components

#include <Mirevan/GeneralEntities/Chat/ChatView/MessageLabel.h>

#include <UI/Kit/UIGestureRecognizer.h>
#include <UI/Kit/UITouch.h>

#include <utility>

namespace mirevan::Chat::DialogMessage {

namespace ui = platform::ui;

MessageLabel::MessageLabel() {
    isExclusiveTouch = true;
    isUserInteractionEnabled = true;
}

std::optional<platform::URL> MessageLabel::url(platform::gfx::Point p) const {
    if (!pointInside(p, nullptr)) return std::nullopt;
    if (attributedText().length() < 1 || !linkAttributeName) return std::nullopt;
    const auto* value = attribute(*linkAttributeName, p);
    if (!value) return std::nullopt;
    if (const auto* url = std::get_if<platform::URL>(value)) return *url;
    return std::nullopt;
}

bool MessageLabel::gestureRecognizerShouldBegin(ui::UIGestureRecognizer& recognizer) {
    if (!dynamic_cast<ui::UITapGestureRecognizer*>(&recognizer)) return true;
    for (std::size_t i = 0; i < recognizer.numberOfTouches(); ++i)
        if (url(recognizer.location(i, this))) return false;
    return true;
}

void MessageLabel::touchesBegan(const ui::TouchSet& touches, const ui::UIEvent& event) {
    if (touches.empty()) return;
    activeURL_ = url(touches.front()->location(this));
    if (!activeURL_) UILabel::touchesBegan(touches, event);
}

void MessageLabel::touchesEnded(const ui::TouchSet& touches, const ui::UIEvent& event) {
    if (touches.empty()) return;
    if (!activeURL_) return UILabel::touchesEnded(touches, event);
    auto tapped = std::exchange(activeURL_, std::nullopt);
    if (url(touches.front()->location(this)) == tapped && urlTapAction) urlTapAction(*tapped);
}

void MessageLabel::touchesCancelled(const ui::TouchSet& touches, const ui::UIEvent& event) {
    if (touches.empty()) return;
    if (!activeURL_) return UILabel::touchesCancelled(touches, event);
    activeURL_.reset();
}

}  // namespace mirevan::Chat::DialogMessage

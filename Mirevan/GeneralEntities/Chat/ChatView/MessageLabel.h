#pragma once

#include <Core/URL.h>

#include <UI/Kit/UIControls.h>

#include <functional>
#include <optional>
#include <string>

namespace mirevan::Chat::DialogMessage {

// A multi-line label whose links can be tapped: a link is a range carrying the attribute named
// `linkAttributeName` with a URL value. A touch that starts and ends on one link calls `urlTapAction`;
// every other touch goes on as usual, and tap recognizers on the label do not begin over a link.
// Hit testing uses the label's own drawn layout, so what is hit is what is drawn.
class MessageLabel final : public platform::ui::UILabel {
public:
    MessageLabel();

    std::function<void(const platform::URL&)> urlTapAction;
    std::optional<std::string> linkAttributeName;

    // The URL of the link under `p` (label coordinates); none beside or below the text.
    std::optional<platform::URL> url(platform::gfx::Point p) const;
    const std::optional<platform::URL>& activeURL() const { return activeURL_; }

    bool gestureRecognizerShouldBegin(platform::ui::UIGestureRecognizer& recognizer) override;
    // A tap that began on a link is the link's: the bubble's own tap does not take it.
    bool preventsAncestorTaps() const override { return activeURL_.has_value(); }
    void touchesBegan(const platform::ui::TouchSet& touches, const platform::ui::UIEvent& event) override;
    void touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::UIEvent& event) override;
    void touchesCancelled(const platform::ui::TouchSet& touches, const platform::ui::UIEvent& event) override;

private:
    std::optional<platform::URL> activeURL_;
};

}  // namespace mirevan::Chat::DialogMessage

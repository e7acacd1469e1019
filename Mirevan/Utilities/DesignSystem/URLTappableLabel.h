#pragma once

#include <Mirevan/Utilities/DesignSystem/StyledLabel.h>

#include <Core/URL.h>

#include <functional>
#include <optional>
#include <string>

namespace mirevan::DesignSystem::Components {

// A styled label whose runs carrying a URL under `linkAttributeName` are links: a tap that begins and
// ends on the same link calls `urlTapAction` with it; other touches go on to the next responder. The
// label draws no look of its own for links. Like its base it takes no touches until its owner turns
// user interaction on. Main thread only.
class URLTappableLabel : public StyledUILabel {
public:
    explicit URLTappableLabel(platform::gfx::Rect frame = {});

    std::function<void(const platform::URL&)> urlTapAction;
    // The attribute name under which runs carry their URL; no links while unset.
    std::optional<std::string> linkAttributeName;

    // The link under a point of the inner label, hit-tested on the text as drawn: nothing beside the
    // end of a line, in empty space, or on a run whose value is not a URL.
    virtual std::optional<platform::URL> url(platform::gfx::Point pointInLabel) const;

    // A tap recognizer may not begin over a link; every other recognizer may.
    bool gestureRecognizerShouldBegin(platform::ui::UIGestureRecognizer& recognizer) override;
    void touchesBegan(const platform::ui::TouchSet& touches, const platform::ui::UIEvent& event) override;
    void touchesEnded(const platform::ui::TouchSet& touches, const platform::ui::UIEvent& event) override;
    void touchesCancelled(const platform::ui::TouchSet& touches, const platform::ui::UIEvent& event) override;

private:
    std::optional<platform::URL> urlUnder(const platform::ui::UITouch& touch) const;

    // The link under the finger since the touch began.
    std::optional<platform::URL> activeURL_;
};

}  // namespace mirevan::DesignSystem::Components

#pragma once

#include <Core/Cache.h>

#include <UI/Kit/UIControls.h>

#include <functional>
#include <string>

namespace mirevan {

// The images the app draws in code instead of shipping as files, drawn on first use and kept (the
// last 20). Any thread: two first asks at once may both draw, and the later one is kept.
class GeneratedImagesProvider {
public:
    static GeneratedImagesProvider& shared();

    GeneratedImagesProvider();

    // The image under `key`, drawn by `draw` when the cache holds none.
    platform::ui::UIImage image(const std::string& key, const std::function<platform::ui::UIImage()>& draw);

    // The design system's components: keys "UIComponents-<name>".
    struct UIComponents {
        GeneratedImagesProvider& provider;
        // An 11 × 11 pt cross, 2 pt strokes with round caps, as a template image.
        platform::ui::UIImage closeButtonCross() const;
        // A 10 × 9 pt green check mark for toasts.
        platform::ui::UIImage toastCheckMark() const;
        // A 42 × 42 pt white knob, a 34 pt circle whose shadow fills the 4 pt margin around it.
        platform::ui::UIImage sliderThumb() const;
    };
    UIComponents uiComponents() { return {*this}; }

private:
    platform::Cache<std::string, platform::ui::UIImage> imageCache_;
};

}  // namespace mirevan

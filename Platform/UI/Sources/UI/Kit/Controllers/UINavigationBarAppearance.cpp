#include <UI/Kit/Controllers/UINavigationBarAppearance.h>

namespace platform::ui {

namespace {
const gfx::Color kHairline = gfx::Color::black().opacity(0.3);
}

void UINavigationBarAppearance::configureWithDefaultBackground() {
    backgroundColor = gfx::Color::white().opacity(0.85);
    backgroundImage.reset();
    blursBackground = true;
    shadowColor = kHairline;
    shadowImage.reset();
}

void UINavigationBarAppearance::configureWithOpaqueBackground() {
    backgroundColor = gfx::Color::white();
    backgroundImage.reset();
    blursBackground = false;
    shadowColor = kHairline;
    shadowImage.reset();
}

void UINavigationBarAppearance::configureWithTransparentBackground() {
    backgroundColor.reset();
    backgroundImage.reset();
    blursBackground = false;
    shadowColor.reset();
    shadowImage.reset();
}

}  // namespace platform::ui

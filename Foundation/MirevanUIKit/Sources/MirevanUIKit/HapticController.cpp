#include <MirevanUIKit/HapticController.h>

#include <UI/Haptics.h>

namespace mirevan {

namespace {
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
}  // namespace

void HapticFeedbackGenerator::generate(const HapticEvent::FeedbackType& type) {
    auto& haptics = platform::ui::Haptics::shared();
    std::visit(Overloaded{[&](const HapticEvent::Impact& i) { haptics.impactOccurred(i.style); },
                          [&](const HapticEvent::Notification& n) { haptics.notificationOccurred(n.type); },
                          [&](const HapticEvent::Select&) { haptics.selectionChanged(); }},
               type);
}

void SystemSoundGenerator::generate(const HapticEvent::FeedbackType& type) {
    const auto* impact = std::get_if<HapticEvent::Impact>(&type);
    bool firm = impact && impact->style != HapticEvent::ImpactStyle::light;
    platform::ui::Haptics::shared().playSystemSound(firm ? kPopSound : kPeekSound);
}

HapticController& HapticController::shared() {
    static HapticController controller;
    return controller;
}

HapticController::HapticController() {
    if (platform::ui::Haptics::shared().supportsHaptics())
        feedbackGenerator_ = std::make_unique<HapticFeedbackGenerator>();
    else
        feedbackGenerator_ = std::make_unique<SystemSoundGenerator>();
}

void HapticController::setSoundsPlayer(std::shared_ptr<HapticSoundsPlayer> player) {
    soundsPlayer_ = std::move(player);
}

void HapticController::play(const HapticEvent& event) {
    if (event.type) feedbackGenerator_->generate(*event.type);
    if (event.sound && soundsPlayer_) soundsPlayer_->play(*event.sound);
}

}  // namespace mirevan

#include <Mirevan/GeneralEntities/Onboarding/OnboardingHostView.h>

#include <MirevanUIKit/AppearanceModifiers.h>

#include <MirevanUIKit/Toast.h>

#include <UI/Lists.h>
#include <UI/Modifiers.h>

namespace mirevan {

namespace {

platform::Task<void> startOnboarding(std::weak_ptr<OnboardingCoordinator> weak) {
    if (auto coordinator = weak.lock()) coordinator->start();
    co_return;
}

}  // namespace

platform::ui::AnyView OnboardingHostView::body() const {
    using namespace platform::ui;
    const auto model = coordinator.get();
    const auto screens = model->stack.value();
    AnyView top = screens.empty() ? AnyView(EmptyView{}) : screens.back()->view();
    return std::move(top) | onFirstAppear([weak = std::weak_ptr<OnboardingCoordinator>(model)] {
               return startOnboarding(weak);
           }) |
           toast(model->errorToast.value()) | accessibilityIdentifier("Onboarding");
}

}  // namespace mirevan

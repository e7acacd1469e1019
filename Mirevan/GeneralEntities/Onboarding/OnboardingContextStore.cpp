#include <Mirevan/GeneralEntities/Onboarding/OnboardingContextStore.h>

#include <KeyValueStorage/PersonalDefaultsStorage.h>

namespace mirevan {
namespace {

PersonalDefaultsStorage::KeyWrapper<std::optional<OnboardingContext>>& onboardingContextEntry(
    PersonalDefaultsStorage& storage) {
    return storage.entry<std::optional<OnboardingContext>>(PersonalDefaultsStorage::Keys::onboardingContext,
                                                           std::nullopt);
}

}  // namespace

OnboardingContextStore::OnboardingContextStore(std::shared_ptr<PersonalDefaultsStorage> storage)
    : storage_(std::move(storage)) {}

OnboardingStepsOrder OnboardingContextStore::start(const OnboardingStepsOrder& freshOrder) {
    auto resumption = OnboardingContext::resume(stored(), freshOrder);
    context_ = std::move(resumption.context);
    write(context_);
    return resumption.stepsOrder;
}

void OnboardingContextStore::update(OnboardingContext context) {
    if (context == context_) return;
    context_ = std::move(context);
    write(context_);
}

void OnboardingContextStore::clear() {
    context_ = {};
    write(std::nullopt);
}

std::optional<OnboardingContext> OnboardingContextStore::stored() const {
    return onboardingContextEntry(*storage_).value();
}

void OnboardingContextStore::write(const std::optional<OnboardingContext>& value) {
    onboardingContextEntry(*storage_).set(value);
}

}  // namespace mirevan

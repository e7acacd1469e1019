#pragma once

#include <AgeGateUI/AgeGateViewModel.h>

namespace mirevan {

// The age gate over the main scene, for the whole session: it asks a user without a confirmed age
// for a date of birth, tells one whose date was refused, and blocks a locked one. Works from its
// construction, shown or not.
class AgeGateMainSceneViewModel final : public AgeGateViewModel {
public:
    static std::shared_ptr<AgeGateMainSceneViewModel> make(std::shared_ptr<AgeGateInteracting> interactor);

    void start() override {}
    // True while the last status is Locked or RequestAge: the gate covers the main scene.
    platform::AnyPublisher<bool> isShowingPublisher() const;

    explicit AgeGateMainSceneViewModel(std::shared_ptr<AgeGateInteracting> interactor);

private:
    void handle(const AgeGateStatus& status, bool afterUpdate) override;
    void didSaveBirthday(const std::optional<AgeGateStatus>& status) override;
    void showBirthdayPicker();
    AlertPtr makeConfirmAgeAlert();

    platform::CurrentValueSubject<bool> isShowing_{false};
};

}  // namespace mirevan

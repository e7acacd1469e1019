#pragma once

#include <AgeGateUI/AgeGateAnalytics.h>
#include <AgeGateUI/AgeGateInteracting.h>

#include <MirevanUIKit/Alert.h>
#include <MirevanUIKit/Toast.h>

#include <Core/URL.h>
#include <Reactive/CancellableSet.h>
#include <Reactive/ObservableObject.h>
#include <Reactive/PassthroughSubject.h>
#include <Reactive/Published.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mirevan {

// One showing of the birthday screen.
struct BirthdayViewState {
    // On a blurred backdrop over the main scene, or on the onboarding background.
    bool isBlurredBackground = false;
    std::string finishTitle;
    // A save runs: the button shows its loading state and the picker ignores touches.
    bool isUpdating = false;
    std::function<void(platform::Date)> onFinish;
};

// What the age gate screens read of a view model, and the status machinery both view models share:
// a refresh when the application returns to the foreground (unless the age is confirmed), and the
// interactor's statuses, after a first refresh unless the age is already confirmed. Main thread.
class AgeGateViewModel : public platform::ObservableObject,
                         public std::enable_shared_from_this<AgeGateViewModel> {
public:
    explicit AgeGateViewModel(std::shared_ptr<AgeGateInteracting> interactor);
    ~AgeGateViewModel() override;

    platform::Published<AlertPtr> alertVM{this, nullptr};
    platform::Published<std::shared_ptr<ToastViewModel>> errorToastVM{this, nullptr};
    platform::Published<std::optional<BirthdayViewState>> dateViewState{this, std::nullopt};
    platform::Published<bool> showContentLoader{this, false};
    platform::AnyPublisher<platform::URL> openURLPublisher() const { return openURL_; }

    // Called once, on the first appearance of the root screen.
    virtual void start() = 0;

    // The last status handled.
    const std::optional<AgeGateStatus>& blockStatus() const { return blockStatus_; }

    // Statuses after the first refresh wait this long for a newer one.
    static constexpr double kStatusDebounce = 0.3;

protected:
    void bindRefreshOnActivation();
    void bindStatus();
    virtual void handle(const AgeGateStatus& status, bool afterUpdate) = 0;
    // Saves the date; a refused date (RequestAge) is handled at once, a confirmed one reaches
    // `onSuccess`, a failure shows the error toast.
    void updateBirthday(platform::Date birthday);
    virtual void didSaveBirthday(const std::optional<AgeGateStatus>& status) = 0;

    void setBlockStatus(std::optional<AgeGateStatus> status);
    void setUpdating(bool updating);
    void showErrorToast();
    void openURL(const platform::URL& url) { openURL_.send(url); }

    AlertPtr makeBlockAlert();
    AlertPtr makeUnderAgeAlert(std::function<void()> onGotIt);
    AlertPtr makeAgeAlert(std::string subtitle, std::string cancelTitle, std::function<void()> onCancel,
                          std::string primaryTitle, std::function<void()> onPrimary);

    std::shared_ptr<AgeGateInteracting> interactor_;
    platform::CancellableSet cancellables_;
    bool bound_ = false;

private:
    std::optional<AgeGateStatus> blockStatus_;
    platform::PassthroughSubject<platform::URL> openURL_;
};

}  // namespace mirevan

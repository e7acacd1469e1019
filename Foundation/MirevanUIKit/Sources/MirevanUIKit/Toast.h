#pragma once

#include <MirevanUIKit/HapticEvent.h>

#include <Core/UUID.h>
#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>
#include <UI/AnyView.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace mirevan {

enum class ToastPosition { top, bottom };

struct ToastDuration {
    struct Temporary {
        double seconds = 3;
    };
    struct Permanent {};
    std::variant<Temporary, Permanent> value = Temporary{};
    static ToastDuration temporary(double seconds) { return {Temporary{seconds}}; }
    static ToastDuration permanent() { return {Permanent{}}; }
};

// A short message on a dark card at an edge of the screen. The owner keeps the model and clears it
// once the toast has gone; only `shouldPresent` changes after creation. Main thread only.
class ToastViewModel : public platform::ObservableObject,
                       public std::enable_shared_from_this<ToastViewModel> {
public:
    ToastViewModel(std::string content, ToastPosition position, ToastDuration duration = {},
                   bool dismissByGestures = true, std::optional<HapticEvent> appearHaptic = std::nullopt,
                   std::function<void()> onDismissed = {});

    const platform::UUID id;
    const std::string content;
    platform::Published<bool> shouldPresent{this, true};
    const ToastPosition position;
    const ToastDuration duration;
    const bool dismissByGestures;
    const std::optional<HapticEvent> appearHaptic;
    const std::function<void()> onDismissed;

    // Shows the toast again and schedules its hiding, counted from now.
    void present();
    void dismiss();

    // Used by the overlay: the entrance has finished; a tap; a long enough drag (whether it closes).
    void didPresent();
    void handleTap();
    bool shouldCloseByDrag();
    // Hides a temporary toast its duration from now, unless it has been hidden and presented again
    // by then: a hiding belongs to the presentation it was scheduled for.
    void scheduleAutoDismiss();

private:
    std::uint64_t presentation_ = 0;
};

// The toast card alone, without presentation, gestures or timer.
struct ToastView {
    std::string string;
    platform::ui::AnyView body() const;
};

// What the presentation context hands back: removes that toast if it is still the current one.
struct ToastDismissAction {
    std::function<void()> dismiss;
};

// The context's way of showing a toast; the default ignores it.
struct ToastPresentationContextKey {
    using Value = std::function<ToastDismissAction(std::shared_ptr<ToastViewModel>)>;
    static Value defaultValue() {
        return [](std::shared_ptr<ToastViewModel>) { return ToastDismissAction{[] {}}; };
    }
};

// Shows the toast over the view, in place.
platform::ui::Modifier toastOverlay(std::shared_ptr<ToastViewModel> toast);
// Shows one toast at a time over the whole view, handed up by views below with `toast`.
platform::ui::Modifier toastPresentationContext();
// Hands the toast to the presentation context above (the last hand-over wins).
platform::ui::Modifier toast(std::shared_ptr<ToastViewModel> toast);

}  // namespace mirevan

#pragma once

#include <Runtime/Error.h>
#include <Runtime/Task.h>
#include <UI/AnyView.h>
#include <UI/Kit/UIActivityViewController.h>
#include <UI/ViewId.h>

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mirevan {

// Opens the share sheet from any view and waits for its outcome:
// `auto result = co_await (*activityPresentation)(id, items);`. Installed by
// `activityPresentationContext()` near the root.
struct ActivityPresentation {
    struct ActivityResult {
        std::string activityType;
        std::optional<std::vector<platform::ui::NSExtensionItem>> returnedItems;
    };

    // How a share ended without a performed activity.
    class ActivityError : public platform::Error {
    public:
        enum class Kind { activity, cancelled };
        static ActivityError cancelled() { return ActivityError(Kind::cancelled, {}, nullptr); }
        static ActivityError activity(std::string type, std::exception_ptr error) {
            return ActivityError(Kind::activity, std::move(type), std::move(error));
        }
        Kind kind() const { return kind_; }
        const std::string& activityType() const { return activityType_; }
        std::exception_ptr underlying() const { return underlying_; }

    private:
        ActivityError(Kind kind, std::string type, std::exception_ptr error);
        Kind kind_;
        std::string activityType_;
        std::exception_ptr underlying_;
    };

    using Outcome = std::variant<ActivityResult, std::exception_ptr>;

    struct Parameters {
        platform::ui::ViewId id;
        std::vector<std::any> activityItems;
        std::optional<std::vector<std::shared_ptr<platform::ui::UIActivity>>> applicationActivities;
        std::optional<std::vector<std::string>> excludedActivityTypes;
        std::function<void(Outcome)> onFinish;
    };

    std::function<void(Parameters)> handler;

    // Returns the performed activity; throws ActivityError (cancelled, or the activity's failure) or the
    // platform's own error when one came without an activity.
    platform::Task<ActivityResult> operator()(
        platform::ui::ViewId id, std::vector<std::any> activityItems,
        std::optional<std::vector<std::shared_ptr<platform::ui::UIActivity>>> applicationActivities =
            std::nullopt,
        std::optional<std::vector<std::string>> excludedActivityTypes = std::nullopt) const;
};

// Without a context above, a request ends at once as cancelled.
struct ActivityPresentationEnvironmentKey {
    using Value = ActivityPresentation;
    static Value defaultValue();
};

// Shows the share sheet for requests from below, one at a time; a newer request replaces the one
// shown, which ends as cancelled.
platform::ui::Modifier activityPresentationContext();

// The outcome of a share controller's report.
ActivityPresentation::Outcome activityOutcome(std::optional<std::string> activityType, bool completed,
                                              std::optional<std::vector<std::any>> returnedItems,
                                              std::exception_ptr error);

}  // namespace mirevan

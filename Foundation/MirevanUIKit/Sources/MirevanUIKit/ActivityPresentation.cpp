#include <MirevanUIKit/ActivityPresentation.h>

#include <Runtime/Continuation.h>
#include <Runtime/DispatchQueue.h>
#include <UI/Environment.h>
#include <UI/Modifiers.h>
#include <UI/Sheet.h>
#include <UI/State.h>
#include <UI/StateObject.h>

namespace mirevan {

namespace ui = platform::ui;
using Parameters = ActivityPresentation::Parameters;
using Outcome = ActivityPresentation::Outcome;
using ActivityError = ActivityPresentation::ActivityError;

ActivityError::ActivityError(Kind kind, std::string type, std::exception_ptr error)
    : platform::Error(kind == Kind::cancelled ? "The share sheet was closed"
                                              : "The activity " + type + " failed"),
      kind_(kind),
      activityType_(std::move(type)),
      underlying_(std::move(error)) {}

namespace {

void finish(const Parameters& parameters, Outcome outcome) {
    if (parameters.onFinish) parameters.onFinish(std::move(outcome));
}

std::exception_ptr cancelled() {
    return std::make_exception_ptr(ActivityError::cancelled());
}

// Hands the request to `handler` and answers through its onFinish.
std::function<void(platform::Continuation<ActivityPresentation::ActivityResult>)> handOver(
    std::function<void(Parameters)> handler, Parameters base) {
    return [handler = std::move(handler), base = std::move(base)](
               platform::Continuation<ActivityPresentation::ActivityResult> continuation) {
        Parameters parameters = base;
        parameters.onFinish = [continuation](Outcome outcome) {
            if (auto* result = std::get_if<ActivityPresentation::ActivityResult>(&outcome)) {
                continuation.resume(std::move(*result));
            } else {
                continuation.resumeThrowing(std::get<std::exception_ptr>(outcome));
            }
        };
        handler(std::move(parameters));
    };
}

platform::Task<ActivityPresentation::ActivityResult> share(
    std::function<void(platform::Continuation<ActivityPresentation::ActivityResult>)> body) {
    // Off the caller's executor: the request is handed over from the background.
    co_await platform::switchTo(platform::DispatchQueue::global());
    auto waiting = platform::withCheckedContinuation<ActivityPresentation::ActivityResult>(std::move(body));
    auto result = co_await std::move(waiting);
    co_return result;
}

}  // namespace

platform::Task<ActivityPresentation::ActivityResult> ActivityPresentation::operator()(
    ui::ViewId id, std::vector<std::any> activityItems,
    std::optional<std::vector<std::shared_ptr<ui::UIActivity>>> applicationActivities,
    std::optional<std::vector<std::string>> excludedActivityTypes) const {
    return share(handOver(handler, Parameters{std::move(id),
                                              std::move(activityItems),
                                              std::move(applicationActivities),
                                              std::move(excludedActivityTypes),
                                              {}}));
}

ActivityPresentation ActivityPresentationEnvironmentKey::defaultValue() {
    // Nothing would ever show the sheet, so the request must not wait for it.
    return {[](Parameters parameters) { finish(parameters, cancelled()); }};
}

Outcome activityOutcome(std::optional<std::string> activityType, bool completed,
                        std::optional<std::vector<std::any>> returnedItems, std::exception_ptr error) {
    if (error && activityType) return std::make_exception_ptr(ActivityError::activity(*activityType, error));
    if (error) return error;
    // An activity that did not complete, without an error, was given up: that is no success.
    if (!activityType || !completed) return cancelled();
    ActivityPresentation::ActivityResult result{*activityType, std::nullopt};
    if (returnedItems) {
        std::vector<ui::NSExtensionItem> items;
        for (const auto& item : *returnedItems) {
            const auto* extension = std::any_cast<ui::NSExtensionItem>(&item);
            if (!extension) return result;  // all or nothing
            items.push_back(*extension);
        }
        result.returnedItems = std::move(items);
    }
    return result;
}

namespace {

// Hosts the share controller for one request; a controller on screen is never reconfigured.
struct ActivityView {
    Parameters parameters;
    ui::Environment<ui::DismissActionKey> dismiss{};
    ui::State<std::shared_ptr<ui::UIActivityViewController>> controller{nullptr};

    ui::AnyView body() const {
        auto held = *controller;
        if (!held) {
            held = std::make_shared<ui::UIActivityViewController>(
                parameters.activityItems,
                parameters.applicationActivities.value_or(std::vector<std::shared_ptr<ui::UIActivity>>{}));
            held->excludedActivityTypes =
                parameters.excludedActivityTypes.value_or(std::vector<std::string>{});
            std::weak_ptr<ui::UIActivityViewController> weak = held;
            held->completionWithItemsHandler = [weak, dismiss = *dismiss, copy = parameters](
                                                   std::optional<std::string> type, bool completed,
                                                   std::optional<std::vector<std::any>> items,
                                                   std::exception_ptr error) {
                auto outcome = activityOutcome(std::move(type), completed, std::move(items), error);
                // At most once: the handler goes with its first report.
                if (auto c = weak.lock()) c->completionWithItemsHandler = nullptr;
                dismiss();
                finish(copy, std::move(outcome));
            };
            controller.set(held);
        }
        return held->view();
    }
};

// One request on screen. Each request gets a sheet of its own, even one that reuses an earlier
// request's id, so its controller reports to it and not to the request it replaced.
struct ActivityRequest {
    std::uint64_t serial = 0;
    Parameters parameters;
};

struct ActivityPresenter {
    ui::AnyView content;
    ui::State<std::optional<ActivityRequest>> presentation{std::nullopt};

    ui::AnyView body() const {
        ActivityPresentation action{[state = presentation](Parameters parameters) {
            // Handed over from the background; view state belongs to the main thread.
            platform::DispatchQueue::main()->async([state, parameters = std::move(parameters)] {
                static std::uint64_t serial = 0;
                // A request replaced before it was answered ends as cancelled, not never.
                if (const auto& shown = state.get()) finish(shown->parameters, cancelled());
                state.set(ActivityRequest{++serial, parameters});
            });
        }};
        return content | ui::environment<ActivityPresentationEnvironmentKey>(action) |
               ui::sheet<ActivityRequest>(
                   presentation.binding(), [](const ActivityRequest& r) { return ui::ViewId(r.serial); },
                   [](const ActivityRequest& r) { return ui::AnyView(ActivityView{r.parameters}); });
    }
};

}  // namespace

ui::Modifier activityPresentationContext() {
    return ui::Modifier(
        [](ui::AnyView content) { return ui::AnyView(ActivityPresenter{std::move(content)}); });
}

}  // namespace mirevan

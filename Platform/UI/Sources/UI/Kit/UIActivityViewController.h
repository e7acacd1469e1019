#pragma once

#include <UI/AnyView.h>

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

// What an activity hands back to whoever started it.
struct NSExtensionItem {
    std::vector<std::any> attachments;
};

// One thing the share sheet offers to do with the items. Subclasses name themselves and perform;
// `perform` ends by calling `finish(completed, error)` exactly once, on the main thread.
class UIActivity {
public:
    virtual ~UIActivity() = default;
    virtual std::string activityType() const = 0;
    virtual std::string activityTitle() const = 0;
    virtual void perform(
        const std::vector<std::any>& items,
        std::function<void(bool completed, std::vector<std::any> returnedItems, std::exception_ptr error)>
            finish) = 0;
};

// The share sheet's content: a row per activity (the caller's first, then Copy and Save, less the
// excluded types) and a close button. Choosing a row performs it; either way the completion handler
// hears the activity type (none when closed), whether it completed, what it returned and any error.
// Copy puts the items' text on the clipboard; Save writes each into the sandbox's Documents/Shared.
class UIActivityViewController : public std::enable_shared_from_this<UIActivityViewController> {
public:
    static constexpr const char* kActivityTypeCopy = "copy";
    static constexpr const char* kActivityTypeSave = "save";

    using CompletionWithItemsHandler =
        std::function<void(std::optional<std::string> activityType, bool completed,
                           std::optional<std::vector<std::any>> returnedItems, std::exception_ptr error)>;

    UIActivityViewController(std::vector<std::any> activityItems,
                             std::vector<std::shared_ptr<UIActivity>> applicationActivities);

    std::vector<std::string> excludedActivityTypes;
    CompletionWithItemsHandler completionWithItemsHandler;

    // The offered activities, in order.
    std::vector<std::shared_ptr<UIActivity>> activities() const;
    void perform(const std::shared_ptr<UIActivity>& activity);
    void close();
    AnyView view();

private:
    void report(std::optional<std::string> type, bool completed, std::optional<std::vector<std::any>> items,
                std::exception_ptr error);
    std::vector<std::any> activityItems_;
    std::vector<std::shared_ptr<UIActivity>> applicationActivities_;
};

// The text of a share item (a string as it is, a URL's text); none for other kinds.
std::optional<std::string> activityItemText(const std::any& item);

}  // namespace platform::ui

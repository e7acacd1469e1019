#include <UI/Kit/UIActivityViewController.h>

#include <Core/FileManager.h>
#include <Core/URL.h>
#include <Runtime/Error.h>
#include <Runtime/Guard.h>
#include <UI/Button.h>
#include <UI/Modifiers.h>
#include <UI/Shapes.h>
#include <UI/Stacks.h>
#include <UI/Text.h>

#include <SDL.h>

#include <algorithm>
#include <fstream>

namespace platform::ui {

std::optional<std::string> activityItemText(const std::any& item) {
    if (const auto* s = std::any_cast<std::string>(&item)) return *s;
    if (const auto* url = std::any_cast<URL>(&item)) return url->absoluteString();
    return std::nullopt;
}

namespace {

std::string joinedText(const std::vector<std::any>& items) {
    std::string text;
    for (const auto& item : items) {
        auto piece = activityItemText(item);
        if (!piece) continue;
        if (!text.empty()) text += "\n";
        text += *piece;
    }
    return text;
}

class CopyActivity final : public UIActivity {
public:
    std::string activityType() const override { return UIActivityViewController::kActivityTypeCopy; }
    std::string activityTitle() const override { return "Copy"; }
    void perform(const std::vector<std::any>& items,
                 std::function<void(bool, std::vector<std::any>, std::exception_ptr)> finish) override {
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            finish(false, {}, std::make_exception_ptr(Error(std::string("No clipboard: ") + SDL_GetError())));
            return;
        }
        if (SDL_SetClipboardText(joinedText(items).c_str()) != 0) {
            finish(false, {}, std::make_exception_ptr(Error(std::string("Copy failed: ") + SDL_GetError())));
            return;
        }
        finish(true, {}, nullptr);
    }
};

class SaveActivity final : public UIActivity {
public:
    std::string activityType() const override { return UIActivityViewController::kActivityTypeSave; }
    std::string activityTitle() const override { return "Save"; }
    void perform(const std::vector<std::any>& items,
                 std::function<void(bool, std::vector<std::any>, std::exception_ptr)> finish) override {
        try {
            const auto& files = FileManager::defaultManager();
            const auto folder = files.path(SearchPathDirectory::documents) / "Shared";
            files.createDirectory(folder);
            std::vector<std::any> saved;
            int index = 0;
            for (const auto& item : items) {
                auto text = activityItemText(item);
                if (!text) continue;
                const auto file = folder / ("shared-" + std::to_string(++index) + ".txt");
                std::ofstream out(file, std::ios::binary);
                out << *text;
                if (!out) throw Error("Couldn't write " + file.string());
                saved.emplace_back(NSExtensionItem{{URL::fileURL(file)}});
            }
            finish(true, std::move(saved), nullptr);
        } catch (...) {
            finish(false, {}, std::current_exception());
        }
    }
};

}  // namespace

UIActivityViewController::UIActivityViewController(
    std::vector<std::any> activityItems, std::vector<std::shared_ptr<UIActivity>> applicationActivities)
    : activityItems_(std::move(activityItems)), applicationActivities_(std::move(applicationActivities)) {}

std::vector<std::shared_ptr<UIActivity>> UIActivityViewController::activities() const {
    std::vector<std::shared_ptr<UIActivity>> all = applicationActivities_;
    all.push_back(std::make_shared<CopyActivity>());
    all.push_back(std::make_shared<SaveActivity>());
    std::erase_if(all, [&](const auto& a) {
        return std::find(excludedActivityTypes.begin(), excludedActivityTypes.end(), a->activityType()) !=
               excludedActivityTypes.end();
    });
    return all;
}

void UIActivityViewController::perform(const std::shared_ptr<UIActivity>& activity) {
    const auto type = activity->activityType();
    activity->perform(
        activityItems_,
        platform::guard(weak_from_this(), [type](UIActivityViewController& self, bool completed,
                                                 std::vector<std::any> returned, std::exception_ptr error) {
            std::optional<std::vector<std::any>> items;
            if (!returned.empty()) items = std::move(returned);
            self.report(type, completed, std::move(items), error);
        }));
}

void UIActivityViewController::close() {
    report(std::nullopt, false, std::nullopt, nullptr);
}

void UIActivityViewController::report(std::optional<std::string> type, bool completed,
                                      std::optional<std::vector<std::any>> items, std::exception_ptr error) {
    // A copy: the handler may clear or replace itself while it runs.
    auto handler = completionWithItemsHandler;
    if (handler) handler(std::move(type), completed, std::move(items), error);
}

AnyView UIActivityViewController::view() {
    std::vector<AnyView> rows;
    std::weak_ptr<UIActivityViewController> weak = weak_from_this();
    for (const auto& activity : activities()) {
        rows.push_back(AnyView(Button(activity->activityTitle(),
                                      [weak, activity] {
                                          if (auto self = weak.lock()) self->perform(activity);
                                      })) |
                       padding(EdgeInsets{14, 20, 14, 20}) |
                       accessibilityIdentifier("activity." + activity->activityType()));
    }
    rows.push_back(AnyView(Button("Close",
                                  [weak] {
                                      if (auto self = weak.lock()) self->close();
                                  })) |
                   padding(EdgeInsets{14, 20, 14, 20}) | accessibilityIdentifier("activity.close"));
    return AnyView(VStack(HorizontalAlignment::leading, 0, std::move(rows)));
}

}  // namespace platform::ui

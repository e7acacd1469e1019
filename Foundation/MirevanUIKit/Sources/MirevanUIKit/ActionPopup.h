#pragma once

#include <MirevanUIKit/BottomSheet.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

struct ActionItem {
    enum class Style { common, destructive };
    Style style = Style::common;
    std::string title;
};

// The rows of an action popup; `onActionSelected` is installed by the popup.
class ActionContentVM {
public:
    ActionContentVM(std::vector<ActionItem> items, std::string title)
        : items(std::move(items)), title(std::move(title)) {}
    std::function<void(int)> onActionSelected;
    const std::vector<ActionItem> items;
    const std::string title;
};

struct ActionContentView {
    std::shared_ptr<ActionContentVM> viewModel;
    platform::ui::AnyView body() const;
};

// A floating sheet of full-width rows. The caller learns which row was chosen, or that none was,
// only once the sheet has closed. One model serves one presentation.
class ActionPopupVM : public std::enable_shared_from_this<ActionPopupVM> {
public:
    ActionPopupVM(std::vector<ActionItem> items, std::string title,
                  std::function<void(std::optional<int>)> onActionSelected)
        : items(std::move(items)), title(std::move(title)), onActionSelected(std::move(onActionSelected)) {}

    // Built on first access and kept.
    const std::shared_ptr<BottomSheetVM<std::shared_ptr<ActionContentVM>>>& bottomSheetVM();

    const std::vector<ActionItem> items;
    const std::string title;
    const std::function<void(std::optional<int>)> onActionSelected;
    std::optional<int> selectedActionIndex;

private:
    std::shared_ptr<BottomSheetVM<std::shared_ptr<ActionContentVM>>> bottomSheetVM_;
};

platform::ui::Modifier actionPopup(const std::shared_ptr<ActionPopupVM>& popup);

}  // namespace mirevan

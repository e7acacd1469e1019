#pragma once

#include <Mirevan/Utilities/QZPronoun.h>

#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>
#include <Runtime/Task.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// The sign-up step that picks the user's pronouns on a wheel of she, he, they. Main thread.
class PronounsViewModel final : public platform::ObservableObject {
public:
    struct Output {
        std::function<platform::Task<void>(QZPronoun)> onContinue;
    };

    // The choosable pronouns, in wheel order: she, he, they.
    static const std::vector<QZPronoun>& choosablePronouns();

    // Opens on `selectedPronoun`, or on the first entry when it is not choosable.
    explicit PronounsViewModel(QZPronoun selectedPronoun);

    std::optional<Output> output;
    platform::Published<int> selectedItemIndex;
    const std::vector<QZPronoun>& pronouns() const { return choosablePronouns(); }
    std::vector<std::string> pronounTitles() const;

    QZPronoun selectedPronoun() const;
    platform::Task<void> continueWithSelection();
};

}  // namespace mirevan

#include <Mirevan/GeneralEntities/Auth/PronounsViewModel.h>

#include <Mirevan/Services/Application/Localized.h>

#include <Runtime/Actor.h>

#include <algorithm>

namespace mirevan {

namespace {

int wheelIndexOfPronoun(QZPronoun pronoun) {
    const auto& all = PronounsViewModel::choosablePronouns();
    const auto found = std::find(all.begin(), all.end(), pronoun);
    return found == all.end() ? 0 : int(found - all.begin());
}

}  // namespace

const std::vector<QZPronoun>& PronounsViewModel::choosablePronouns() {
    static const std::vector<QZPronoun> pronouns{QZPronoun::she, QZPronoun::he, QZPronoun::they};
    return pronouns;
}

PronounsViewModel::PronounsViewModel(QZPronoun selectedPronoun)
    : selectedItemIndex(this, wheelIndexOfPronoun(selectedPronoun)) {}

std::vector<std::string> PronounsViewModel::pronounTitles() const {
    std::vector<std::string> titles;
    for (const auto pronoun : pronouns()) {
        switch (pronoun) {
            case QZPronoun::she:
                titles.push_back(localized("onboarding_your_pronouns_she"));
                break;
            case QZPronoun::he:
                titles.push_back(localized("onboarding_your_pronouns_he"));
                break;
            case QZPronoun::they:
                titles.push_back(localized("onboarding_your_pronouns_they"));
                break;
            default:
                titles.push_back("unknown");
                break;
        }
    }
    return titles;
}

QZPronoun PronounsViewModel::selectedPronoun() const {
    const auto& all = pronouns();
    const int index = std::clamp(selectedItemIndex.value(), 0, int(all.size()) - 1);
    return all[std::size_t(index)];
}

platform::Task<void> PronounsViewModel::continueWithSelection() {
    co_await platform::MainActor::isolated();
    if (!output || !output->onContinue) co_return;
    auto continuing = output->onContinue(selectedPronoun());
    co_await std::move(continuing);
}

}  // namespace mirevan

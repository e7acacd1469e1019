#pragma once

#include <Core/URL.h>
#include <UI/AnyView.h>
#include <UI/Environment.h>
#include <UI/OpenURL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mirevan::ChatUI {

// What the crisis help sheet shows: the button titles, the hotline's number as people write it and
// the two web addresses, filled by the caller from the app's help data.
class CrisisHelpViewModelling {
public:
    virtual ~CrisisHelpViewModelling() = default;
    virtual std::string textButtonTitle() const = 0;
    virtual std::string callButtonTitle() const = 0;
    virtual std::string hotlineButtonTitle() const = 0;
    virtual std::string phoneNumber() const = 0;
    virtual platform::URL hotlineURL() const = 0;
    virtual platform::URL chatURL() const = 0;
    virtual void close() = 0;
};

class CrisisHelpViewModel final : public CrisisHelpViewModelling {
public:
    struct Output {
        std::function<void()> onClose;
    };
    CrisisHelpViewModel(std::string textButtonTitle, std::string callButtonTitle,
                        std::string hotlineButtonTitle, std::string phoneNumber, platform::URL hotlineURL,
                        platform::URL chatURL, Output output);

    std::string textButtonTitle() const override { return textButtonTitle_; }
    std::string callButtonTitle() const override { return callButtonTitle_; }
    std::string hotlineButtonTitle() const override { return hotlineButtonTitle_; }
    std::string phoneNumber() const override { return phoneNumber_; }
    platform::URL hotlineURL() const override { return hotlineURL_; }
    platform::URL chatURL() const override { return chatURL_; }
    void close() override;

private:
    std::string textButtonTitle_, callButtonTitle_, hotlineButtonTitle_, phoneNumber_;
    platform::URL hotlineURL_, chatURL_;
    Output output_;
};

// The full-screen sheet for a user in crisis: it says the companion cannot help there and offers a
// help chat, a call to a hotline and a page to find a hotline elsewhere. The addresses come from the
// server, so only web pages (http, https) open, and a call only to a number of digits, "+", "*" and
// "#" once its dashes are gone; anything else opens nothing.
struct CrisisHelpView {
    explicit CrisisHelpView(std::shared_ptr<CrisisHelpViewModelling> viewModel)
        : viewModel(std::move(viewModel)) {}

    platform::ui::Environment<platform::ui::OpenURLActionKey> openURL{};
    std::shared_ptr<CrisisHelpViewModelling> viewModel;

    platform::ui::AnyView body() const;

    // The address a call button dials: "tel://" and the number without dashes; none for anything else.
    static std::optional<platform::URL> callURL(std::string_view phoneNumber);
    // The address as it may open from the sheet: web pages only.
    static std::optional<platform::URL> webURL(const platform::URL& url);
};

}  // namespace mirevan::ChatUI

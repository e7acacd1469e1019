#pragma once

#include <Graphics/AttributedString.h>
#include <UI/AnyView.h>

namespace mirevan {

// The centred line under sign-up buttons: signing up means agreeing to the terms and the privacy
// policy, both phrases links that open inside the application.
struct TermsAndPolicyLabel {
    // The line as Markdown with its two links, and as the text it parses to (the Markdown as it
    // stands when it does not parse).
    static std::string markdown();
    static platform::gfx::AttributedString attributedText();
    platform::ui::AnyView body() const;
};

}  // namespace mirevan

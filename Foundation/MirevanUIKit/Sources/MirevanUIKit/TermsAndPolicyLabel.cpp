#include <MirevanUIKit/TermsAndPolicyLabel.h>

#include <MirevanUIKit/OpenURLEmbedded.h>
#include <MirevanUIKit/StyleModifiers.h>

#include <CommonAssets/AppURLs.h>
#include <CommonAssets/L10n.h>
#include <UI/Markdown.h>
#include <UI/Text.h>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {
std::string markdownLink(const std::string& title, const platform::URL& url) {
    return "[" + title + "](" + url.absoluteString() + ")";
}
}  // namespace

std::string TermsAndPolicyLabel::markdown() {
    const auto& l10n = L10n::current();
    return l10n.onboardingSignUpOauthTerms(
        markdownLink(l10n.onboardingSignUpTermsOfService(), AppURLs::terms()),
        markdownLink(l10n.onboardingSignUpPrivacyPolicy(), AppURLs::detailedPrivacy()));
}

gfx::AttributedString TermsAndPolicyLabel::attributedText() {
    auto text = markdown();
    try {
        return ui::markdownAttributedString(text);
    } catch (const ui::MarkdownError&) {
        return gfx::AttributedString(std::move(text));
    }
}

ui::AnyView TermsAndPolicyLabel::body() const {
    return ui::Text(attributedText()) | ui::multilineTextAlignment(gfx::TextAlignment::center) |
           fontStyle(FontFactory::FontType::moderat, 16, 18) |
           foregroundColorStyle(gfx::Color::white().opacity(0.5)) |
           tintColorStyle(gfx::Color::white().opacity(0.8)) | openURLsEmbedded();
}

}  // namespace mirevan

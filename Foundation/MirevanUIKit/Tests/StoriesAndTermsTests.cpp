#include "KitFixture.h"

#include <MirevanUIKit/OpenURLEmbedded.h>
#include <MirevanUIKit/StoriesProgressView.h>
#include <MirevanUIKit/TermsAndPolicyLabel.h>
#include <MirevanUIKit/TextGradientTopBadge.h>

#include <CommonAssets/AppURLs.h>
#include <CommonAssets/L10n.h>
#include <Reactive/PassthroughSubject.h>
#include <UI/OpenURL.h>

namespace mirevan {
namespace {

using namespace testing;

// The row is 380 points wide, centred on black, so the bars' white shows in the red channel.
class StoriesProgressTest : public KitFixture {
protected:
    void show(int count, int current, std::shared_ptr<StoryProgressProviding> progress) {
        host(ui::ZStack(ui::Alignment::center(),
                        {ui::Color::black() | ui::ignoresSafeArea(),
                         StoriesProgressView(count, current, std::move(progress)) |
                             ui::frame(380, std::nullopt) | ui::accessibilityIdentifier("row")}));
        row_ = driver().frame("row");
        count_ = count;
    }
    // The red channel drawn at `fraction` of bar `index`, in its middle line.
    double brightness(int index, double fraction) {
        double width = (row_.width() - StoriesProgressView::kSpacing * (count_ - 1)) / count_;
        double x = row_.minX() + index * (width + StoriesProgressView::kSpacing) + fraction * width;
        return pixel({x, barY()}).r;
    }
    double barY() { return row_.midY(); }
    ui::Rect row_;
    int count_ = 0;
};

TEST_F(StoriesProgressTest, BarsBeforeTheCurrentAreFullItIsFilledByItsProgressLaterOnesEmpty) {
    struct Case {
        int count, current;
        double progress;
        std::vector<double> fills;  // of each bar
    };
    const Case cases[] = {
        {4, 2, 0.5, {1, 1, 0.5, 0}}, {3, 3, 0.5, {1, 1, 1}},  // past the last story: all full
        {3, 7, 0.0, {1, 1, 1}},      {2, 0, 1.7, {1, 0}},     // capped at one bar's width
        {2, 1, 0.0, {1, 0}},
    };
    for (const auto& c : cases) {
        show(c.count, c.current, std::make_shared<ConstantStoryProgress>(c.progress));
        for (int i = 0; i < c.count; ++i) {
            double fill = c.fills[std::size_t(i)];
            SCOPED_TRACE(::testing::Message() << c.count << " items, current " << c.current << ", bar " << i);
            if (fill > 0) {
                EXPECT_GT(brightness(i, std::min(fill, 1.0) - 0.04), 0.95);
            }
            if (fill < 1) {
                EXPECT_NEAR(brightness(i, fill + 0.04), 0.2, 0.03) << "only the track";
            }
        }
        EXPECT_LT(pixel({row_.maxX() + 2, barY()}).r, 0.02) << "nothing past the row";
    }
    show(0, 0, std::make_shared<ConstantStoryProgress>(1));
    EXPECT_LT(pixel({195, barY()}).r, 0.02) << "no items, no bars";
}

TEST_F(StoriesProgressTest, APublishedProgressRedrawsTheCurrentBar) {
    platform::PassthroughSubject<double> source;
    auto progress = std::make_shared<PublishedStoryProgress>(platform::eraseToAnyPublisher(source));
    show(2, 1, progress);
    EXPECT_NEAR(brightness(1, 0.1), 0.2, 0.03);
    source.send(0.75);
    driver().settle();
    EXPECT_GT(brightness(1, 0.7), 0.95);
    EXPECT_NEAR(brightness(1, 0.8), 0.2, 0.03);
}

class TermsAndPolicyLabelTest : public KitFixture {
protected:
    void SetUp() override { ui::SystemURLOpener::shared().clear(); }
    void TearDown() override {
        KitFixture::TearDown();
        ui::SystemURLOpener::shared().clear();
    }
    // Taps the second character of `phrase` in the label (its middle may be a space where it wraps).
    void tapPhrase(const std::string& phrase) {
        ui::Node* node = driver().findText(TermsAndPolicyLabel::attributedText().plainText());
        ASSERT_NE(node, nullptr);
        const auto& layout = *std::get<ui::TextContent>(node->content).layout;
        auto text = layout.text().plainText();
        auto at = text.find(phrase);
        ASSERT_NE(at, std::string::npos);
        // Character indices count scalars; the label's English text is ASCII.
        auto rect = layout.characterRect(at + 1);
        driver().tap(node->transformToRoot().apply(rect.center()));
    }
};

TEST_F(TermsAndPolicyLabelTest, EachLinkOpensInsideTheApplication) {
    std::vector<std::string> embedded;
    host(TermsAndPolicyLabel{} | ui::padding(20) |
         ui::environment<OpenURLEmbeddedActionKey>(OpenURLEmbeddedAction{
             [&](const platform::URL& url) { embedded.push_back(url.absoluteString()); }}));
    const auto& l10n = L10n::current();
    tapPhrase(l10n.onboardingSignUpTermsOfService());
    tapPhrase(l10n.onboardingSignUpPrivacyPolicy());
    EXPECT_EQ(embedded, (std::vector<std::string>{AppURLs::terms().absoluteString(),
                                                  AppURLs::detailedPrivacy().absoluteString()}));
    EXPECT_TRUE(ui::SystemURLOpener::shared().openedURLs().empty()) << "never the system browser";
}

TEST_F(TermsAndPolicyLabelTest, WithNoEmbeddedActionALinkOpensNothing) {
    host(TermsAndPolicyLabel{} | ui::padding(20));
    tapPhrase(L10n::current().onboardingSignUpTermsOfService());
    EXPECT_TRUE(ui::SystemURLOpener::shared().openedURLs().empty());
}

class TextGradientTopBadgeTest : public KitFixture {
protected:
    void show(bool hideInnerShadows) {
        TextGradientTopBadge badge;
        badge.horizontalContentPadding = 40;
        badge.text = "NEW";
        badge.hideInnerShadows = hideInnerShadows;
        host(ui::ZStack(ui::Alignment::center(), {ui::Color::black() | ui::ignoresSafeArea(),
                                                  std::move(badge) | ui::accessibilityIdentifier("badge")}));
    }
};

TEST_F(TextGradientTopBadgeTest, TheGradientRunsFromTheLeadingEdgeAndShadowsLightTheRim) {
    show(true);
    auto frame = driver().frame("badge");
    // Radius −10…90 from the leading edge's middle: 3 points in is 13 % of the way (the rounded
    // bottom corner leaves the first point and a bit clear), the last colour from 90 points on.
    auto colors = TextGradientTopBadge::defaultColors();
    auto nearEdge = gfx::Gradient::evenly(colors).colorAt(0.13);
    double middle = frame.midY() - 0.5;  // the badge reaches a point above its frame
    EXPECT_TRUE(near(pixel({frame.minX() + 3, middle}), nearEdge, 0.03));
    ASSERT_GT(frame.width(), 95);
    EXPECT_TRUE(near(pixel({frame.minX() + 93, middle}), colors.back(), 0.03));
    auto bare = pixel({frame.midX(), frame.minY() - 0.5});
    EXPECT_GT(bare.a, 0.9) << "the badge reaches a point above its frame";

    show(false);
    auto lit = pixel({frame.midX(), frame.minY() - 0.5});
    EXPECT_GT(lit.r + lit.g + lit.b, bare.r + bare.g + bare.b + 0.1)
        << "the white inner shadow lights the rim";
}

}  // namespace
}  // namespace mirevan

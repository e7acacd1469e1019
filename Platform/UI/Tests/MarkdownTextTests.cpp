#include "HostFixture.h"

#include <UI/Markdown.h>
#include <UI/OpenURL.h>

namespace platform::ui {
namespace {

using testing::HostFixture;

TEST(MarkdownTests, InlineMarkupBecomesRunAttributes) {
    struct Expected {
        std::string text;
        std::map<std::string, std::string> attributes;
    };
    struct Case {
        std::string markdown;
        std::vector<Expected> runs;
    };
    const Case cases[] = {
        {"Hello *world*", {{"Hello ", {}}, {"world", {{kEmphasisAttribute, "1"}}}}},
        {"agree to [our **Terms**](https://a.example/t?x=1) now",
         {{"agree to ", {}},
          {"our ", {{kLinkAttribute, "https://a.example/t?x=1"}}},
          {"Terms", {{kLinkAttribute, "https://a.example/t?x=1"}, {kStrongAttribute, "1"}}},
          {" now", {}}}},
        {"one\ntwo\n\nthree `x`", {{"one two\nthree ", {}}, {"x", {{kCodeAttribute, "1"}}}}},
        {"[mail](mailto:a@b.example)", {{"mail", {{kLinkAttribute, "mailto:a@b.example"}}}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        auto text = markdownAttributedString(c.markdown);
        ASSERT_EQ(text.runs.size(), c.runs.size()) << c.markdown;
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            EXPECT_EQ(text.runs[i].text, c.runs[i].text) << c.markdown;
            EXPECT_EQ(text.runs[i].attributes, c.runs[i].attributes) << c.markdown;
        }
    }
    EXPECT_THROW(markdownAttributedString("see [here](/relative/path)"), MarkdownError);
}

class MarkdownLinkTest : public HostFixture {
protected:
    static constexpr const char* kPlain = "Read the Terms or the Policy";
    void SetUp() override { SystemURLOpener::shared().clear(); }
    void TearDown() override { SystemURLOpener::shared().clear(); }

    AnyView linkText() {
        return Text(markdownAttributedString(
                   "Read the [Terms](https://a.example/terms) or the [Policy](https://a.example/policy)")) |
               font(gfx::Font::system(20)) | tint(gfx::Color::red());
    }
    // The centre of the `index`th character in the window.
    Point characterCentre(std::size_t index) {
        Node* node = driver().findText(kPlain);
        const auto& layout = *std::get<TextContent>(node->content).layout;
        return node->transformToRoot().apply(layout.characterRect(index).center());
    }
    std::vector<std::string> opened;
    AnyView recording(AnyView content) {
        return std::move(content) | environment<OpenURLActionKey>(OpenURLAction([this](const URL& url) {
                   opened.push_back(url.absoluteString());
                   return OpenURLAction::Result::handled;
               }));
    }
};

TEST_F(MarkdownLinkTest, ATapOnALinkGoesToTheEnvironmentsActionAndNowhereElse) {
    int backgroundTaps = 0;
    host(recording(VStack({linkText() | onTapGesture([&] { ++backgroundTaps; })})));
    settle();
    driver().tap(characterCentre(10));  // "Terms"
    driver().tap(characterCentre(24));  // "Policy"
    EXPECT_EQ(opened, (std::vector<std::string>{"https://a.example/terms", "https://a.example/policy"}));
    EXPECT_TRUE(SystemURLOpener::shared().openedURLs().empty());
    EXPECT_EQ(backgroundTaps, 0);

    // Beside the links the tap is not a link's: it reaches the view's own tap.
    driver().tap(characterCentre(1));
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(backgroundTaps, 1);

    // A press that slides away from the link opens nothing.
    auto from = characterCentre(10);
    driver().drag(from, {from.x + 60, from.y});
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(MarkdownLinkTest, WithoutAnActionTheSystemOpensTheLinkAndLinksTakeTheTint) {
    host(linkText());
    settle();
    driver().tap(characterCentre(10));
    ASSERT_EQ(SystemURLOpener::shared().openedURLs().size(), 1u);
    EXPECT_EQ(SystemURLOpener::shared().openedURLs()[0].absoluteString(), "https://a.example/terms");

    // Some pixel of "Terms" is red, none of "Read" is.
    gfx::Image image = window.render();
    auto hasRed = [&](std::size_t first, std::size_t last) {
        Node* node = driver().findText(kPlain);
        const auto& layout = *std::get<TextContent>(node->content).layout;
        for (std::size_t i = first; i <= last; ++i) {
            Rect r = node->transformToRoot().apply(layout.characterRect(i));
            for (double y = r.minY(); y < r.maxY(); y += 1.0 / 3)
                for (double x = r.minX(); x < r.maxX(); x += 1.0 / 3) {
                    auto c = image.pixel(int(x * 3), int(y * 3));
                    if (c.r > 0.6 && c.g < 0.3 && c.a > 0.5) return true;
                }
        }
        return false;
    };
    EXPECT_TRUE(hasRed(9, 13));
    EXPECT_FALSE(hasRed(0, 3));
}

}  // namespace
}  // namespace platform::ui

#include <ChatUI/ChatInputBar.h>

#include <Graphics/Image.h>
#include <Reactive/ObservableObject.h>
#include <Runtime/ManualClock.h>
#include <UI/TestDriver.h>
#include <UI/UI.h>

#include <gtest/gtest.h>

#include <memory>

namespace mirevan::ChatUI {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

TEST(ChatInputBarRulesTest, SendNeedsMoreThanBlanks) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false}, {" ", false},    {"\n\n \t", false}, {"\u00a0\u2003\u3000", false},
        {"a", true}, {"  a  ", true}, {"\n.", true},      {"é", true},
    };
    for (const auto& [text, sends] : cases) EXPECT_EQ(ChatInputBar::canSend(text), sends) << text;
}

TEST(ChatInputBarRulesTest, PreviewIsTheFirstNonEmptyLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Start typing"},
        {"\n\nhello\nworld", "hello"},
        {"one line", "one line"},
        {"\n\n", "Start typing"},
        {" \nx", " "},  // a blank line is not an empty one
    };
    for (const auto& [text, preview] : cases) EXPECT_EQ(ChatInputBar::previewText(text), preview) << text;
}

// The caller's side of the bar: owns the text, the mode and the focus, clears the text on send.
struct BarModel : platform::ObservableObject {
    std::string text;
    bool isActive = false;
    bool isFocused = false;
    int sends = 0;
    std::vector<std::string> sent;
};

struct BarHost {
    ui::ObservedObject<BarModel> model;
    ui::AnyView body() const {
        std::shared_ptr<BarModel> m = model.get();
        ChatInputBar bar(
            ui::Binding<std::string>([m] { return m->text; },
                                     [m](std::string t) {
                                         m->objectWillChange.send();
                                         m->text = std::move(t);
                                     }),
            ui::Binding<bool>([m] { return m->isActive; },
                              [m](bool v) {
                                  m->objectWillChange.send();
                                  m->isActive = v;
                              }),
            ui::Binding<bool>([m] { return m->isFocused; },
                              [m](bool v) {
                                  m->objectWillChange.send();
                                  m->isFocused = v;
                              }),
            [m] {
                ++m->sends;
                m->sent.push_back(m->text);
            },
            [] {
                return ui::AnyView(ui::Color(gfx::Color::red()) | ui::frame(34, 34) |
                                   ui::accessibilityIdentifier("leading"));
            },
            [] {
                return ui::AnyView(ui::Color(gfx::Color::green()) | ui::frame(34, 34) |
                                   ui::accessibilityIdentifier("trailing"));
            });
        return ui::ZStack(ui::Alignment::bottom(), {ui::Color(gfx::Color::black()) | ui::ignoresSafeArea(),
                                                    ui::AnyView(bar) | ui::accessibilityIdentifier("bar")});
    }
};

class ChatInputBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = std::make_unique<ui::ViewHost>(window_, BarHost{model_});
        driver_ = std::make_unique<ui::TestDriver>(*host_);
        driver_->settle();
    }
    void TearDown() override {
        driver_.reset();
        host_.reset();
    }
    void change(std::function<void(BarModel&)> edit) {
        model_->objectWillChange.send();
        edit(*model_);
        driver_->settle();
    }
    // The opacity a node is drawn with: its own times its ancestors'.
    double drawnOpacity(std::string_view id) {
        double opacity = 1;
        for (auto* node = driver_->find(id); node; node = node->parent()) opacity *= node->opacity;
        return opacity;
    }
    gfx::Color pixel(ui::Point p) {
        gfx::Image image = window_.render();
        return image.pixel(int(p.x * image.scale()), int(p.y * image.scale()));
    }

    platform::ManualClockScope clock_;
    ui::Window window_;
    std::shared_ptr<BarModel> model_ = std::make_shared<BarModel>();
    std::unique_ptr<ui::ViewHost> host_;
    std::unique_ptr<ui::TestDriver> driver_;
};

TEST_F(ChatInputBarTest, InactivePreviewActivatesWhenTapped) {
    EXPECT_TRUE(driver_->findText("Start typing"));
    EXPECT_FALSE(model_->isActive);
    driver_->tap("chatInputBar.preview");
    EXPECT_TRUE(model_->isActive);
    EXPECT_TRUE(driver_->exists("chatInputBar.text"));
    EXPECT_FALSE(driver_->exists("chatInputBar.preview"));
}

TEST_F(ChatInputBarTest, SendComesWithTextAndSendsWithoutClearing) {
    change([](BarModel& m) { m.text = " \n "; });
    EXPECT_TRUE(driver_->exists("trailing"));
    EXPECT_FALSE(driver_->exists("chatInputBar.send"));

    change([](BarModel& m) { m.text = "hi "; });
    ASSERT_TRUE(driver_->exists("chatInputBar.send"));
    EXPECT_FALSE(driver_->exists("trailing"));
    driver_->advance(1);
    auto send = driver_->frame("chatInputBar.send");
    EXPECT_NEAR(send.width(), 34, 0.5);
    EXPECT_NEAR(send.height(), 44, 0.5) << "the 34-point button centred in the bar's 44-point slot";
    // The send button sits at the bar's trailing end, 5 in from the edge.
    EXPECT_NEAR(send.maxX(), 390 - 5, 0.5);
    driver_->tap("chatInputBar.send");
    EXPECT_EQ(model_->sends, 1);
    EXPECT_EQ(model_->sent.front(), "hi ");
    EXPECT_EQ(model_->text, "hi ");
}

TEST_F(ChatInputBarTest, SendButtonSpringsInAndShrinksOut) {
    change([](BarModel& m) { m.text = "a"; });
    driver_->advance(0.05);
    EXPECT_LT(drawnOpacity("chatInputBar.send"), 0.5);
    driver_->advance(1);
    EXPECT_NEAR(drawnOpacity("chatInputBar.send"), 1, 1e-6);

    change([](BarModel& m) { m.text = ""; });
    EXPECT_TRUE(driver_->exists("trailing"));
    driver_->advance(0.31);
    EXPECT_FALSE(driver_->exists("chatInputBar.send")) << "gone after its 0.3 s removal";
}

TEST_F(ChatInputBarTest, RowGrowsWithItsTextBetween44And100) {
    change([](BarModel& m) { m.isActive = true; });
    EXPECT_NEAR(driver_->frame("bar").height(), 44, 0.5);
    change([](BarModel& m) { m.text = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10"; });
    EXPECT_NEAR(driver_->frame("bar").height(), 100, 0.5);
}

TEST_F(ChatInputBarTest, DrawsTheSideViewsAndTheWhitePreview) {
    auto leading = driver_->frame("leading");
    auto trailing = driver_->frame("trailing");
    EXPECT_NEAR(leading.minX(), 5, 0.5);
    EXPECT_NEAR(trailing.maxX(), 385, 0.5);
    EXPECT_GT(pixel(leading.center()).r, 0.9);
    EXPECT_GT(pixel(trailing.center()).g, 0.7);
    // The placeholder preview is drawn in white, never dimmed.
    auto preview = driver_->frameOfText("Start typing");
    double brightest = 0;
    gfx::Image image = window_.render();
    for (double x = preview.minX(); x < preview.maxX(); x += 0.5)
        brightest = std::max(brightest, image.pixel(int(x * 3), int(preview.midY() * 3)).g);
    EXPECT_GT(brightest, 0.95);
    window_.writePNG(::testing::TempDir() + "chat_input_bar.png");
}

}  // namespace
}  // namespace mirevan::ChatUI

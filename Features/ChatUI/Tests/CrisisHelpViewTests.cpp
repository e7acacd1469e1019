#include <ChatUI/CrisisHelpView.h>

#include <Analytics/Analytics.h>
#include <Analytics/AnalyticsOutput.h>
#include <Runtime/ManualClock.h>
#include <UI/TestDriver.h>
#include <UI/UI.h>

#include <gtest/gtest.h>

namespace mirevan::ChatUI {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

TEST(CrisisHelpAddressTest, OnlyDialableNumbersBecomeCalls) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"1-800-273-8255", "tel://18002738255"},
        {"+44-116-123", "tel://+44116123"},
        {"*123#", "tel://*123#"},
        {"988", "tel://988"},
        {"1-800-273-TALK", std::nullopt},
        {"1 800 273 8255", std::nullopt},
        {"988;calls=evil", std::nullopt},
        {"---", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [number, expected] : cases) {
        auto url = CrisisHelpView::callURL(number);
        EXPECT_EQ(url ? std::optional(url->absoluteString()) : std::nullopt, expected) << number;
    }
}

TEST(CrisisHelpAddressTest, OnlyWebPagesOpen) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://help.example.com/chat", true},
        {"HTTP://help.example.com", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"tel://911", false},
        {"app-settings:", false},
    };
    for (const auto& [text, opens] : cases) {
        auto url = platform::URL::parse(text);
        ASSERT_TRUE(url) << text;
        EXPECT_EQ(CrisisHelpView::webURL(*url).has_value(), opens) << text;
    }
}

class CrisisEvents final : public AnalyticsOutput {
public:
    static std::shared_ptr<CrisisEvents> shared() {
        static auto events = [] {
            auto output = std::make_shared<CrisisEvents>();
            Analytics::addOutput(output);
            return output;
        }();
        return events;
    }
    void track(const AnalyticsEvent& event) override { names.push_back(event.name); }
    void setUserProperties(const std::map<std::string, std::optional<std::string>>&) override {}
    void identify(const std::optional<std::string>&) override {}
    std::vector<std::string> names;
};

class CrisisHelpViewTest : public ::testing::Test {
protected:
    void show(std::string phone, std::string chat) {
        closed_ = 0;
        model_ = std::make_shared<CrisisHelpViewModel>(
            "Chat with us", "Call 988", "Find a hotline", std::move(phone),
            *platform::URL::parse("https://findahelpline.example.com"), *platform::URL::parse(chat),
            CrisisHelpViewModel::Output{[this] { ++closed_; }});
        auto opened = opened_;
        driver_.reset();
        host_ = std::make_unique<ui::ViewHost>(
            window_,
            ui::AnyView(CrisisHelpView(model_)) |
                ui::environment<ui::OpenURLActionKey>(ui::OpenURLAction([opened](const platform::URL& url) {
                    opened->push_back(url.absoluteString());
                    return ui::OpenURLAction::Result::handled;
                })));
        driver_ = std::make_unique<ui::TestDriver>(*host_);
        driver_->settle();
        events_->names.clear();
    }
    void TearDown() override {
        driver_.reset();
        host_.reset();
    }

    platform::ManualClockScope clock_;
    ui::Window window_;
    std::shared_ptr<CrisisEvents> events_ = CrisisEvents::shared();
    std::shared_ptr<std::vector<std::string>> opened_ = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<CrisisHelpViewModel> model_;
    int closed_ = 0;
    std::unique_ptr<ui::ViewHost> host_;
    std::unique_ptr<ui::TestDriver> driver_;
};

TEST_F(CrisisHelpViewTest, ButtonsTrackAndOpenTheirAddresses) {
    show("1-800-273-8255", "https://chat.example.com/start");
    EXPECT_TRUE(driver_->findText("If you're in crisis"));
    EXPECT_TRUE(driver_->findText("If you're elsewhere, please call a local hotline"));
    driver_->tap("crisisHelp.call");
    driver_->tap("crisisHelp.chat");
    driver_->tap("crisisHelp.hotline");
    EXPECT_EQ(*opened_, (std::vector<std::string>{"tel://18002738255", "https://chat.example.com/start",
                                                  "https://findahelpline.example.com"}));
    EXPECT_EQ(events_->names,
              (std::vector<std::string>{"Need help - Hotline called", "Need help - Lifeline chat clicked",
                                        "Need help - Website clicked"}));
    window_.writePNG(::testing::TempDir() + "crisis_help.png");
}

TEST_F(CrisisHelpViewTest, ServerAddressesThatAreNotWebPagesOrNumbersOpenNothing) {
    show("1-800-273-TALK", "javascript:alert(document.cookie)");
    driver_->tap("crisisHelp.call");
    driver_->tap("crisisHelp.chat");
    EXPECT_TRUE(opened_->empty());
    EXPECT_EQ(events_->names.size(), 2u) << "each tap is tracked even when nothing opens";
}

TEST_F(CrisisHelpViewTest, TheCloseButtonClosesThroughTheModel) {
    show("988", "https://chat.example.com");
    // The close button is the navigation bar's trailing item: the top-right tappable area.
    EXPECT_TRUE(driver_->tap(ui::Point{390 - 32, 47 + 32}));
    EXPECT_EQ(closed_, 1);
}

}  // namespace
}  // namespace mirevan::ChatUI

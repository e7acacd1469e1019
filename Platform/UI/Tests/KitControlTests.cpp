#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIGestureRecognizer.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>
#include <Runtime/RunLoop.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;
using Kind = PointerEvent::Kind;

namespace {

class KitControlTests : public ::testing::Test {
protected:
    ManualClockScope clock;
    Window surface{Window::Configuration{{300, 400}, 2, {}}};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);

    void send(Kind kind, gfx::Point p) { window->sendPointer({kind, 0, p, clock->uptime()}); }
    void tap(gfx::Point p) {
        send(Kind::down, p);
        send(Kind::up, p);
        RunLoop::main()->runUntilIdle();
    }
};

}  // namespace

TEST(KitAttributedStringTests, RunsSplitMergeAndCarryTheirStyle) {
    NSMutableAttributedString text("Hello brave world",
                                   {{NSAttributedStringKey::font, gfx::Font::system(15)}});
    text.addAttribute("mark", NSNull{}, {6, 5});  // "brave"
    NSRange effective;
    EXPECT_NE(text.attribute("mark", 8, &effective), nullptr);
    EXPECT_EQ(effective, (NSRange{6, 5}));
    // The font runs across all three runs of other attributes.
    text.attribute(NSAttributedStringKey::font, 0, &effective);
    EXPECT_EQ(effective, (NSRange{0, 17}));

    // Inserted text takes the style of the character it replaces or follows.
    text.replaceCharacters({11, 0}, "st");  // "Hello bravest world"
    EXPECT_EQ(text.string(), "Hello bravest world");
    EXPECT_NE(text.attribute("mark", 12), nullptr);

    // The last run, found by a reverse enumeration that stops at once.
    text.addAttribute(NSAttributedStringKey::font, gfx::Font::system(15, gfx::FontWeight::bold), {14, 5});
    std::vector<NSRange> seen;
    text.enumerateAttributes({0, text.length()}, true, [&](const Attributes&, NSRange r, bool& stop) {
        seen.push_back(r);
        stop = true;
    });
    EXPECT_EQ(seen, std::vector<NSRange>{(NSRange{14, 5})});

    // Indices count characters, not bytes.
    NSAttributedString accented("café au lait");
    EXPECT_EQ(accented.length(), 12u);
    EXPECT_EQ(accented.attributedSubstring({3, 4}).string(), "é au");

    // Removing what was added merges the runs again.
    text.removeAttribute("mark", {0, text.length()});
    text.addAttribute(NSAttributedStringKey::font, gfx::Font::system(15), {0, text.length()});
    text.attribute(NSAttributedStringKey::font, 3, &effective);
    EXPECT_EQ(effective, (NSRange{0, text.length()}));
}

TEST_F(KitControlTests, LinkHitTestsOnWrappedTextMatchTheDrawnGlyphs) {
    auto label = std::make_shared<UILabel>(gfx::Rect{20, 20, 150, 200});
    label->setNumberOfLines(0);
    auto url = *URL::parse("https://example.com/help");
    NSMutableAttributedString text("Read the terms and then visit our help centre today",
                                   {{NSAttributedStringKey::font, gfx::Font::system(17)},
                                    {NSAttributedStringKey::foregroundColor, gfx::Color::black()}});
    NSRange link{34, 11};  // "help centre"
    text.addAttributes({{"app.link", url}, {NSAttributedStringKey::foregroundColor, gfx::Color::red()}},
                       link);
    label->setAttributedText(text);
    window->addSubview(label);
    // A width at which the link breaks across two lines (font metrics vary by machine).
    auto spans = [&] {
        auto l = label->textLayout();
        return l->characterRect(link.end() - 1).minY() > l->characterRect(link.location).minY();
    };
    for (double width = 100; width < 260 && !spans(); width += 5) label->setFrame({20, 20, width, 200});
    ASSERT_TRUE(spans());
    window->layoutAndDisplay();

    auto layout = label->textLayout();
    ASSERT_GE(layout->lineCount(), 3);  // the text wraps
    gfx::Point origin = label->textOrigin();
    auto image = surface.render();
    bool linkSpansLines = false;
    double firstLinkLine = layout->characterRect(link.location).minY();
    for (std::size_t i = link.location; i < link.end(); ++i) {
        gfx::Rect box = layout->characterRect(i).offsetBy(origin.x, origin.y);
        if (text.string()[i] == ' ') continue;  // nothing drawn
        linkSpansLines = linkSpansLines || box.minY() > firstLinkLine + origin.y;
        gfx::Point centre = box.center();
        auto* value = label->attribute("app.link", centre);
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(std::get<URL>(*value), url);
        // The glyph drawn in that box is the link's colour.
        bool red = false;
        for (double x = box.minX(); x < box.maxX() && !red; x += 0.5) {
            auto px = image.pixel(int((x + 20) * 2), int((centre.y + 20) * 2));
            red = px.r > 0.8 && px.g < 0.5;
        }
        EXPECT_TRUE(red) << "character " << i;
    }
    EXPECT_TRUE(linkSpansLines);

    // Beside the short last line, and below the text, there is nothing, though the nearest
    // character belongs to a text.
    std::size_t last = text.length() - 1;
    gfx::Rect lastBox = layout->characterRect(last).offsetBy(origin.x, origin.y);
    EXPECT_FALSE(label->characterIndex({lastBox.maxX() + 20, lastBox.midY()}));
    EXPECT_FALSE(label->characterIndex({lastBox.midX(), lastBox.maxY() + 10}));
    EXPECT_FALSE(label->characterIndex({-5, origin.y + 5}));

    // The text system sees the same lines in a container of the label's size.
    NSTextContainer container;
    container.size = label->bounds().size;
    container.lineFragmentPadding = 0;
    NSLayoutManager manager(text, container);
    gfx::Rect used = manager.usedRect();
    EXPECT_NEAR(used.height(), layout->size().height, 1e-9);
    gfx::Rect linkBox = layout->characterRect(link.location);
    gfx::Point inContainer = linkBox.center();
    std::size_t glyph = manager.glyphIndex(inContainer);
    EXPECT_EQ(glyph, link.location);
    EXPECT_TRUE(manager.boundingRect({glyph, 1}).contains(inContainer));
}

TEST_F(KitControlTests, TextFieldDelegateRefusesEditsAndDecidesAboutFocusAndReturn) {
    struct Digits : UITextFieldDelegate {
        bool mayBegin = true;
        int returns = 0;
        std::vector<NSRange> asked;
        bool textFieldShouldBeginEditing(UITextField&) override { return mayBegin; }
        bool shouldChangeCharacters(UITextField&, NSRange range, const std::string& replacement) override {
            asked.push_back(range);
            return replacement.find_first_of("0123456789") == std::string::npos;
        }
        bool textFieldShouldReturn(UITextField&) override {
            ++returns;
            return false;
        }
    } delegate;
    auto field = std::make_shared<UITextField>(gfx::Rect{10, 10, 200, 40});
    field->delegate = &delegate;
    int changes = 0;
    field->addTarget(UIControlEvents::editingChanged, [&](UIControl&) { ++changes; });
    window->addSubview(field);

    delegate.mayBegin = false;
    tap({50, 30});
    EXPECT_FALSE(field->isFirstResponder());
    field->insertText("x");  // no edits while not editing
    EXPECT_EQ(field->text(), "");

    delegate.mayBegin = true;
    tap({50, 30});
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(window->keyboard().isVisible());
    for (auto piece : {"a", "1", "é", "2b"}) field->insertText(piece);
    EXPECT_EQ(field->text(), "aé");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(delegate.asked.back(), (NSRange{2, 0}));  // characters, not bytes
    field->deleteBackward();
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(delegate.asked.back(), (NSRange{1, 1}));

    field->returnKey();
    EXPECT_EQ(delegate.returns, 1);
    EXPECT_TRUE(field->isFirstResponder());
    field->resignFirstResponder();
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(KitControlTests, ButtonsSendTargetActionsAndKeepTheirTapsFromAncestors) {
    auto container = std::make_shared<UIView>(gfx::Rect{0, 0, 300, 400});
    auto button = std::make_shared<UIButton>(gfx::Rect{100, 100, 100, 44});
    button->setTitle("Send");
    button->setTitle("Sending", UIControlState::disabled);
    container->addSubview(button);
    window->addSubview(container);
    std::vector<std::string> events;
    button->addTarget(UIControlEvents::touchUpInside, [&](UIControl&) { events.push_back("up inside"); });
    button->addTarget(UIControlEvents::touchUpOutside, [&](UIControl&) { events.push_back("up outside"); });
    int backgroundTaps = 0;
    auto backgroundTap =
        std::make_shared<UITapGestureRecognizer>([&](UIGestureRecognizer&) { ++backgroundTaps; });
    container->addGestureRecognizer(backgroundTap);

    send(Kind::down, {150, 120});
    EXPECT_TRUE(button->isHighlighted());
    send(Kind::move, {150, 200});  // within reach: still inside
    EXPECT_TRUE(button->isHighlighted());
    send(Kind::up, {150, 200});
    send(Kind::down, {150, 120});
    send(Kind::move, {150, 300});
    EXPECT_FALSE(button->isHighlighted());
    send(Kind::up, {150, 300});
    RunLoop::main()->runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"up inside", "up outside"}));
    EXPECT_EQ(backgroundTaps, 0);  // the button keeps its tap

    tap({20, 20});
    EXPECT_EQ(backgroundTaps, 1);

    button->setEnabled(false);
    EXPECT_EQ(button->titleLabel()->text(), "Sending");
    events.clear();
    tap({150, 120});
    EXPECT_TRUE(events.empty());
}

// A row as cells write one: a title label pinned in the constructor; it counts its layout passes.
class TitleRow : public UIView {
public:
    TitleRow() {
        title->setText("Saved to your memories");
        addSubview(title);
        makeConstraints(*title,
                        [](ConstraintMaker& make) { make.left().top().right().equalToSuperview().inset(8); });
    }
    void layoutSubviews() override {
        UIView::layoutSubviews();
        ++passes;
    }
    std::shared_ptr<UILabel> title = std::make_shared<UILabel>();
    int passes = 0;
};

TEST_F(KitControlTests, ALabelAsksForAnotherLayoutOnlyWhenItsNaturalSizeChanges) {
    auto row = std::make_shared<TitleRow>();
    window->addSubview(row);
    row->setFrame({0, 0, 300, 44});
    RunLoop::main()->runUntilIdle();

    int passes = row->passes;
    row->setFrame({0, 0, 250, 60});  // the label is resized; its natural size stays
    RunLoop::main()->runUntilIdle();
    EXPECT_EQ(row->title->frame().width(), 234);
    EXPECT_EQ(row->passes, passes + 1) << "no second pass for a label whose natural size did not change";

    passes = row->passes;
    double height = row->title->frame().height();
    row->title->setFont(gfx::Font::system(30));
    RunLoop::main()->runUntilIdle();
    EXPECT_EQ(row->passes, passes + 1);
    EXPECT_GT(row->title->frame().height(), height);

    // The wrapping width is set directly: the label's next layout reports the change.
    row->title->setNumberOfLines(0);
    RunLoop::main()->runUntilIdle();
    height = row->title->frame().height();
    row->title->preferredMaxLayoutWidth = 60;
    row->title->setNeedsLayout();
    RunLoop::main()->runUntilIdle();
    EXPECT_GT(row->title->frame().height(), height);
}

TEST_F(KitControlTests, ImageViewsTintTemplatesAndPlayFramesOnTheClock) {
    gfx::Image black(4, 4, 1), white(4, 4, 1);
    black.fill(gfx::Color::black());
    white.fill(gfx::Color::white());
    auto view = std::make_shared<UIImageView>(gfx::Rect{0, 0, 40, 40});
    view->setTintColor(gfx::Color::red());
    view->setImage(UIImage(black, UIImage::RenderingMode::alwaysTemplate));
    window->addSubview(view);
    EXPECT_EQ(surface.render().pixel(40, 40).rgba8(), gfx::Color::red().rgba8());

    view->setImage(UIImage::animated({black, white}, 1));
    auto shown = [&] { return surface.render().pixel(40, 40).rgba8(); };
    EXPECT_EQ(shown(), gfx::Color::black().rgba8());
    clock->advance(0.6);
    RunLoop::main()->runUntilIdle();
    EXPECT_EQ(shown(), gfx::Color::white().rgba8());
    clock->advance(0.5);
    RunLoop::main()->runUntilIdle();
    EXPECT_EQ(shown(), gfx::Color::black().rgba8());
}

TEST_F(KitControlTests, HighlightFadesASystemButtonsTitleButOnlyACustomButtonsImage) {
    UIImage dot(gfx::Image(4, 4, 1));
    struct Case {
        const char* what;
        UIButton::ButtonType type;
        bool ownHighlightedColour;
        double titleAlpha, imageAlpha;
    };
    for (auto c :
         {Case{"custom", UIButton::ButtonType::custom, false, 1, 0.5},
          Case{"system", UIButton::ButtonType::system, false, 0.5, 0.5},
          Case{"system with its own highlighted colour", UIButton::ButtonType::system, true, 1, 0.5}}) {
        auto button = std::make_shared<UIButton>(gfx::Rect{0, 0, 100, 44}, c.type);
        button->setTitle("Topic");
        button->setImage(dot);
        if (c.ownHighlightedColour) button->setTitleColor(gfx::Color::red(), UIControlState::highlighted);
        button->setHighlighted(true);
        EXPECT_EQ(button->titleLabel()->alpha(), c.titleAlpha) << c.what;
        EXPECT_EQ(button->imageView()->alpha(), c.imageAlpha) << c.what;
        button->setHighlighted(false);
        EXPECT_EQ(button->titleLabel()->alpha(), 1) << c.what;
        EXPECT_EQ(button->imageView()->alpha(), 1) << c.what;
    }
}

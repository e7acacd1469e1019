#include <Mirevan/GeneralEntities/Chat/ChatView/DisplayManagerFactory.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageBubbleView.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageCell.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageLabel.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/TextContentView.h>
#include <Mirevan/GeneralEntities/Chat/MessageModelBuilder.h>
#include <Mirevan/Model/Entities/QZMessageEntity.h>

#include <Runtime/ManualClock.h>
#include <UI/Gesture.h>
#include <UI/Kit/CAAnimation.h>
#include <UI/Kit/CAShapeLayer.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/UIWindow.h>
#include <UI/Window.h>

#include <gtest/gtest.h>

using namespace mirevan;
using namespace mirevan::Chat;
using namespace mirevan::Chat::DialogMessage;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {
namespace MessageCellTesting {

using Grouping = Model::GroupingPosition;
constexpr auto kAbove = Grouping::joinedAbove;
constexpr auto kBelow = Grouping::joinedBelow;

struct RadiiCase {
    const char* name;
    BubbleView::ShapeType shape;
    std::int64_t grouping;
    BubbleView::CornerRadii radii;  // top-left, top-right, bottom-right, bottom-left
};

// Records what a text bubble reports.
class RecordingContentDelegate final : public ChatMessageCellTextContentDelegate {
public:
    int taps = 0, longPresses = 0;
    std::vector<std::string> links;
    void contentTapped() override { ++taps; }
    void contentLongPressed() override { ++longPresses; }
    void linkTapped(const platform::URL& url) override { links.push_back(url.absoluteString()); }
};

}  // namespace MessageCellTesting
}  // namespace

using namespace MessageCellTesting;

TEST(MessageBubbleTests, CornersFollowTheSideAndTheRun) {
    const std::vector<RadiiCase> cases{
        {"lone bot", BubbleView::ShapeType::bot, 0, {5, 19, 19, 19}},
        {"bot above its control row", BubbleView::ShapeType::bot, kBelow, {5, 19, 19, 5}},
        {"bot after a bot message only", BubbleView::ShapeType::bot, kAbove, {5, 19, 19, 19}},
        {"bot inside a run", BubbleView::ShapeType::bot, kAbove | kBelow, {5, 19, 19, 5}},
        {"lone user", BubbleView::ShapeType::user, 0, {19, 19, 5, 19}},
        {"user after a user message", BubbleView::ShapeType::user, kAbove, {19, 5, 5, 19}},
        {"user before a user message only", BubbleView::ShapeType::user, kBelow, {19, 19, 5, 19}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BubbleView::cornerRadii(c.shape, Grouping{c.grouping}), c.radii);
        // The outline has those corners: a rounded corner leaves its corner point outside the path,
        // and a point just inside a sharp corner is inside it.
        const gfx::Rect rect{0, 0, 100, 60};
        const auto path = BubbleView::outline({rect, c.shape, c.grouping});
        const auto inset = [](double radius) { return radius == 5 ? 2.5 : 4.0; };
        EXPECT_EQ(path.contains({inset(c.radii.topLeft), inset(c.radii.topLeft)}), c.radii.topLeft == 5);
        EXPECT_EQ(path.contains({100 - inset(c.radii.topRight), inset(c.radii.topRight)}),
                  c.radii.topRight == 5);
        EXPECT_EQ(path.contains({100 - inset(c.radii.bottomRight), 60 - inset(c.radii.bottomRight)}),
                  c.radii.bottomRight == 5);
        EXPECT_EQ(path.contains({inset(c.radii.bottomLeft), 60 - inset(c.radii.bottomLeft)}),
                  c.radii.bottomLeft == 5);
    }
}

TEST(MessageBubbleTests, TheMaskIsRebuiltOnlyWhenBoundsShapeOrGroupingChange) {
    platform::ManualClockScope clock;
    auto bubble = std::make_shared<BubbleView>();
    std::vector<gfx::Path> outlines;
    bubble->onShapeUpdated = [&outlines](const gfx::Path& path) { outlines.push_back(path); };
    bubble->setFrame({0, 0, 120, 40});
    bubble->layoutIfNeeded();
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(bubble->layer().mask(), bubble->maskLayer());
    EXPECT_EQ(bubble->maskLayer()->path(), outlines.back());
    EXPECT_EQ(bubble->maskLayer()->frame(), (gfx::Rect{0, 0, 120, 40}));

    bubble->setNeedsLayout();
    bubble->layoutIfNeeded();
    EXPECT_EQ(outlines.size(), 1u);

    bubble->groupingType = Grouping{kBelow};
    bubble->setNeedsLayout();
    bubble->layoutIfNeeded();
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_NE(outlines[1], outlines[0]);
    EXPECT_EQ(bubble->maskLayer()->path(), outlines[1]);

    bubble->shapeType = BubbleView::ShapeType::user;
    bubble->setNeedsLayout();
    bubble->layoutIfNeeded();
    EXPECT_EQ(outlines.size(), 3u);
    EXPECT_EQ(bubble->maskContext()->shapeType, BubbleView::ShapeType::user);
}

TEST(MessageBubbleTests, AnAnimatedResizeMorphsTheOutlineAndFinishesTheAnimationOnce) {
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 844}, 1, {}}};
    auto window = std::make_shared<ui::UIWindow>(surface);
    window->setRootView(std::make_shared<ui::UIView>());
    auto bubble = std::make_shared<BubbleView>();
    window->rootView()->addSubview(bubble);
    bubble->setFrame({10, 10, 120, 40});
    window->layoutAndDisplay();
    const auto small = *bubble->maskLayer()->path();

    int completions = 0;
    bool finished = false;
    ui::UIView::animate(
        0.3,
        [&] {
            bubble->setFrame({10, 10, 200, 90});
            bubble->layoutIfNeeded();
        },
        [&](bool done) {
            ++completions;
            finished = done;
        });
    const auto morph =
        std::dynamic_pointer_cast<ui::CABasicAnimation>(bubble->maskLayer()->animation("path"));
    ASSERT_TRUE(morph);
    EXPECT_DOUBLE_EQ(morph->duration, 0.3);
    ASSERT_TRUE(morph->fromValue && morph->toValue);
    EXPECT_EQ(std::get<gfx::Path>(*morph->fromValue), small);
    EXPECT_EQ(std::get<gfx::Path>(*morph->toValue), *bubble->maskLayer()->path());

    clock->advance(1);
    window->layoutAndDisplay();
    clock->advance(1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(finished);

    // Outside an animation block the outline changes at once.
    bubble->setFrame({10, 10, 150, 60});
    bubble->layoutIfNeeded();
    EXPECT_FALSE(bubble->maskLayer()->animation("path"));
    EXPECT_EQ(bubble->maskContext()->bounds, (gfx::Rect{0, 0, 150, 60}));
}

// A text bubble in a window, touched through the window as a finger would.
class TextBubbleTests : public ::testing::Test {
protected:
    void SetUp() override {
        window->setRootView(std::make_shared<ui::UIView>());
        window->rootView()->addSubview(content);
        ui::makeConstraints(*content, [](auto& make) { make.top().left().equalToSuperview().offset(20); });
        content->setDelegate(delegate);
    }
    void show(const std::string& text, std::vector<AttributedText::Link> links) {
        AttributedText attributed;
        attributed.string = text;
        attributed.links = std::move(links);
        content->configure({attributedString(attributed), std::nullopt, std::nullopt});
        window->layoutAndDisplay();
    }
    static AttributedText::Link link(std::size_t location, std::size_t length, const std::string& url) {
        return {location, length, *platform::URL::parse(url), true};
    }
    // A point of the label in window coordinates, from a point in the drawn text's own frame.
    gfx::Point inText(double x, double y) {
        auto& label = content->textLabel();
        const auto origin = label.textOrigin();
        return label.convert(gfx::Point{origin.x + x, origin.y + y}, window.get());
    }
    double textWidth() { return content->textLabel().textLayout()->size().width; }
    double lineHeight() { return content->textLabel().textLayout()->size().height; }
    void press(gfx::Point at) { window->sendPointer({ui::PointerEvent::Kind::down, 0, at, clock->uptime()}); }
    void lift(gfx::Point at) {
        window->sendPointer({ui::PointerEvent::Kind::up, 0, at, clock->uptime()});
        clock->advance(1);
    }
    void tap(gfx::Point at) {
        press(at);
        lift(at);
    }

    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 844}, 1, {}}};
    std::shared_ptr<ui::UIWindow> window = std::make_shared<ui::UIWindow>(surface);
    std::shared_ptr<TextContentView> content = std::make_shared<TextContentView>();
    std::shared_ptr<RecordingContentDelegate> delegate = std::make_shared<RecordingContentDelegate>();
};

TEST_F(TextBubbleTests, ALinkTapOpensTheLinkAndAPlainTapCountsAsAContentTap) {
    show("mirevan.example is here", {link(0, 15, "https://mirevan.example")});
    const double mid = lineHeight() / 2;

    tap(inText(4, mid));
    EXPECT_EQ(delegate->links, std::vector<std::string>{"https://mirevan.example"});
    EXPECT_EQ(delegate->taps, 0);

    tap(inText(textWidth() - 4, mid));
    EXPECT_EQ(delegate->links.size(), 1u);
    EXPECT_EQ(delegate->taps, 1);

    // Starting on the link and lifting over plain text opens nothing.
    press(inText(4, mid));
    lift(inText(textWidth() - 4, mid));
    EXPECT_EQ(delegate->links.size(), 1u);
    EXPECT_FALSE(content->textLabel().activeURL());
}

TEST_F(TextBubbleTests, TwoRangesOfOneURLCountAsOneLinkAndDifferentURLsDoNot) {
    show("aaaa bbbb cccc", {link(0, 4, "https://one.example"), link(5, 4, "https://one.example"),
                            link(10, 4, "https://two.example")});
    const double mid = lineHeight() / 2;
    const double charWidth = textWidth() / 14;
    press(inText(charWidth * 1.5, mid));
    lift(inText(charWidth * 6.5, mid));
    EXPECT_EQ(delegate->links, std::vector<std::string>{"https://one.example"});
    press(inText(charWidth * 6.5, mid));
    lift(inText(charWidth * 11.5, mid));
    EXPECT_EQ(delegate->links.size(), 1u);
}

TEST_F(TextBubbleTests, NothingBesideOrBelowTheTextAndNoInertLinkIsHit) {
    show("short link\nand a much longer second line", {link(6, 4, "https://mirevan.example")});
    auto& label = content->textLabel();
    const auto origin = label.textOrigin();
    const double firstLine = lineHeight() / 4;
    // Over "link", past its end on the short first line, and under the last line.
    std::optional<gfx::Point> onLink;
    for (double x = 0; x < textWidth() && !onLink; x += 1)
        if (label.characterIndex({origin.x + x, origin.y + firstLine}) == 7u)
            onLink = gfx::Point{origin.x + x, origin.y + firstLine};
    ASSERT_TRUE(onLink);
    EXPECT_TRUE(label.url(*onLink));
    EXPECT_FALSE(label.url({origin.x + textWidth() - 2, origin.y + firstLine}));
    EXPECT_FALSE(label.url({onLink->x, origin.y + lineHeight() + 4}));
    EXPECT_FALSE(label.url({-5, onLink->y}));

    label.linkAttributeName.reset();
    EXPECT_FALSE(label.url(*onLink));
    label.linkAttributeName = Chat::linkAttributeName;

    // A mark whose value is text rather than a URL is no link.
    auto marked = label.attributedText();
    marked.addAttribute(Chat::linkAttributeName, std::string("https://mirevan.example"), {6, 4});
    label.setAttributedText(marked);
    EXPECT_FALSE(label.url(*onLink));

    label.setAttributedText(ui::NSAttributedString());
    EXPECT_FALSE(label.url(*onLink));
}

TEST_F(TextBubbleTests, ALongPressOnALinkShowsTheMenuAndOpensNothing) {
    show("mirevan.example", {link(0, 15, "https://mirevan.example")});
    const auto at = inText(4, lineHeight() / 2);
    press(at);
    clock->advance(0.6);
    EXPECT_EQ(delegate->longPresses, 1);
    lift(at);
    EXPECT_TRUE(delegate->links.empty());
    EXPECT_EQ(delegate->taps, 0);
    EXPECT_FALSE(content->textLabel().activeURL());
}

TEST_F(TextBubbleTests, TheCaptionSitsUnderTheTextAndTheBubbleWrapsAt196Points) {
    show("hi", {});
    const auto bare = content->frame();
    EXPECT_NEAR(bare.height(), 8 + content->textLabel().frame().height() + 10, 0.5);
    EXPECT_NEAR(bare.width(), content->textLabel().frame().width() + 24, 0.5);

    content->configure({content->textLabel().attributedText(), std::string("Remembered"), std::nullopt});
    window->layoutAndDisplay();
    EXPECT_FALSE(content->tagLabel().isHidden());
    EXPECT_NEAR(content->tagLabel().frame().minY(), content->textLabel().frame().maxY() + 4, 0.5);
    content->configure({content->textLabel().attributedText(), std::nullopt, std::nullopt});
    window->layoutAndDisplay();
    EXPECT_TRUE(content->tagLabel().isHidden());
    EXPECT_NEAR(content->frame().height(), bare.height(), 0.5);

    std::string longText;
    for (int i = 0; i < 12; ++i) longText += "words that go on ";
    show(longText, {});
    // Word wrapping at 196 points leaves the bubble at most 220 wide.
    EXPECT_LE(content->textLabel().frame().width(), 196.5);
    EXPECT_GT(content->frame().width(), 150);
    EXPECT_LE(content->frame().width(), 220.5);
    EXPECT_GT(content->textLabel().frame().height(), 3 * 16);
}

TEST(MessageCellTests, AReusedCellDropsTheLastMessagesBadgeTintAndSide) {
    platform::ManualClockScope clock;
    auto cell = std::make_shared<MessageCell>();
    cell->setFrame({0, 0, 390, 60});
    cell->contentView().setFrame({0, 0, 390, 60});
    auto content = std::make_shared<TextContentView>();
    cell->setContentView(content);
    AttributedText text;
    text.string = "A remembered thing";
    content->configure({attributedString(text), std::nullopt, std::nullopt});

    Model remembered;
    remembered.author = Model::Author::bot;
    remembered.rememberedMemoryItemId = MemoryItemID{};
    remembered.reaction = Reaction::love;
    cell->configure(remembered);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->rememberedCheckmark().alpha(), 1);
    EXPECT_EQ(cell->bubbleView().opaqueColor(), gfx::Color::hex(0xC1F2FF));
    EXPECT_FALSE(cell->reactionView().isHidden());
    EXPECT_NEAR(cell->bubbleView().frame().minX(), 8, 0.5);
    EXPECT_NEAR(cell->rememberedCheckmark().frame().minX(), -8, 0.5);

    Model plain;
    plain.author = Model::Author::user;
    cell->configure(plain);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->rememberedCheckmark().alpha(), 0);
    EXPECT_EQ(cell->bubbleView().opaqueColor(), std::nullopt);
    EXPECT_TRUE(cell->reactionView().isHidden());
    EXPECT_NEAR(cell->bubbleView().frame().maxX(), 390 - 14, 0.5);
    // The hidden badge is scaled to nothing about its centre, over the top-right corner.
    EXPECT_NEAR(cell->rememberedCheckmark().center().x, cell->bubbleView().frame().width() + 8 - 10, 0.5);
    EXPECT_EQ(cell->bubbleView().shapeType, BubbleView::ShapeType::user);

    Model bot = plain;
    bot.author = Model::Author::bot;
    cell->configure(bot);
    EXPECT_EQ(cell->bubbleView().opaqueColor(), gfx::Color::white());
}

TEST(MessageCellTests, AnAnimatedHideShrinksTheBadgeAwayAndHidingTwiceDoesNothing) {
    platform::ManualClockScope clock;
    auto cell = std::make_shared<MessageCell>();
    cell->showReaction(Reaction::upvote);
    cell->hideReaction(true);
    EXPECT_FALSE(cell->reactionView().isHidden());
    clock->advance(1);
    EXPECT_TRUE(cell->reactionView().isHidden());
    cell->hideReaction(true);
    EXPECT_TRUE(cell->reactionView().isHidden());

    cell->showReaction(Reaction::upvote);
    cell->hideReaction(false);
    EXPECT_TRUE(cell->reactionView().isHidden());
}

TEST(MessageCellTests, AReusedCellFitsItsBubbleToTheNewText) {
    platform::ManualClockScope clock;
    auto cell = std::make_shared<MessageCell>();
    cell->setFrame({0, 0, 390, 200});
    cell->contentView().setFrame({0, 0, 390, 200});
    auto content = std::make_shared<TextContentView>();
    cell->setContentView(content);
    const auto show = [&](const std::string& string) {
        AttributedText text;
        text.string = string;
        content->configure({attributedString(text), std::nullopt, std::nullopt});
        cell->layoutIfNeeded();
        cell->bubbleView().layoutIfNeeded();
    };
    Model bot;
    bot.author = Model::Author::bot;
    cell->configure(bot);
    show("hi");
    const double narrow = cell->bubbleView().frame().width();
    show("a reply long enough to fill the whole bubble across");
    EXPECT_GT(cell->bubbleView().frame().width(), narrow + 100);
    EXPECT_NEAR(cell->bubbleView().frame().width(), content->frame().width(), 0.5);
    // The mask follows the new size.
    EXPECT_EQ(cell->bubbleView().maskContext()->bounds.width(), cell->bubbleView().frame().width());
}

TEST(MessageControlRowTests, TheReactionPillTakesTheSharpCornerTowardsItsMessageAndTheRowItsSide) {
    platform::ManualClockScope clock;
    DisplayManagerFactory factory;
    struct Case {
        Model::Author author;
        MessageControl::BubbleView::Style style;
        bool pinnedLeft;
    };
    for (const auto& c : {Case{Model::Author::bot, MessageControl::BubbleView::Style::leading, true},
                          Case{Model::Author::user, MessageControl::BubbleView::Style::trailing, false}}) {
        MessageControl::Model row;
        row.messageServerId = "S1";
        row.messageAuthor = c.author;
        row.reactionControl = MessageControl::ReactionControl{QZMessageActions::upvote};
        const auto item = makeChatItem(row);
        auto manager = factory.makeMessageControl(item);
        EXPECT_DOUBLE_EQ(manager->height({390, 844}), 34);

        auto cell = std::make_shared<MessageControl::Cell>();
        cell->setFrame({0, 0, 390, 34});
        cell->contentView().setFrame({0, 0, 390, 34});
        manager->configure(*cell, item);
        cell->layoutIfNeeded();
        auto& pill = cell->reactionView().bubble();
        EXPECT_EQ(pill.style(), c.style);
        const auto frame = cell->reactionView().convert(cell->reactionView().bounds(), &cell->contentView());
        if (c.pinnedLeft)
            EXPECT_NEAR(frame.minX(), 8, 0.5);
        else
            EXPECT_NEAR(frame.maxX(), 390 - 15, 0.5);
        // The sharp corner is the one towards the message: a point just inside it is in the outline.
        pill.layoutIfNeeded();
        const auto outline = *pill.maskLayer()->path();
        const auto b = pill.bounds();
        EXPECT_EQ(outline.contains({b.minX() + 2, b.minY() + 2}), c.pinnedLeft);
        EXPECT_EQ(outline.contains({b.maxX() - 2, b.minY() + 2}), !c.pinnedLeft);

        // The reaction sent, the control goes.
        row.reactionControl.reset();
        manager->configure(*cell, makeChatItem(row));
        clock->advance(1);
        EXPECT_TRUE(cell->reactionView().isHidden());
    }
}

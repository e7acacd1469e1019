#include <Mirevan/GeneralEntities/Chat/ChatView/DisplayManagerFactory.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/MessageCell.h>
#include <Mirevan/GeneralEntities/Chat/ChatView/VoiceContentView.h>
#include <Mirevan/GeneralEntities/Chat/VoiceMessages/VoiceMessagePlaying.h>

#include <MirevanUIKit/SpinnerView.h>
#include <Reactive/CurrentValueSubject.h>
#include <Runtime/ManualClock.h>
#include <UI/Kit/UIWindow.h>
#include <UI/Window.h>

#include <gtest/gtest.h>

using namespace mirevan;
using namespace mirevan::Chat;
using namespace mirevan::Chat::DialogMessage;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {
namespace VoiceContentTesting {

using State = VoiceContentView::MessageState;

// A player that records what it is asked and publishes what the test sets.
class ScriptedPlayer final : public VoiceMessagePlaying {
public:
    platform::CurrentValueSubject<VoiceMessagePlaybackState> playback{VoiceMessagePlaybackState{}};
    platform::CurrentValueSubject<std::optional<std::string>> playing{std::nullopt};
    std::vector<std::string> calls;
    platform::AnyPublisher<VoiceMessagePlaybackState> state() override {
        return platform::eraseToAnyPublisher(playback);
    }
    platform::AnyPublisher<std::optional<std::string>> playingMessageID() override {
        return platform::eraseToAnyPublisher(playing);
    }
    void play(const std::string& id, const VoiceContentModel::Source& source) override {
        calls.push_back("play " + id +
                        (std::holds_alternative<VoiceContentModel::Remote>(source) ? " remote" : " local"));
    }
    void resume() override { calls.push_back("resume"); }
    void pause() override { calls.push_back("pause"); }
    void seek(double progress) override { calls.push_back("seek " + std::to_string(progress)); }
    void stop() override { calls.push_back("stop"); }
};

class ScriptedDownloader final : public VoiceMessageDownloading {
public:
    std::map<std::string, platform::CurrentValueSubject<VoiceMessageDownloadState>> states;
    std::vector<std::string> cancelled;
    platform::CurrentValueSubject<VoiceMessageDownloadState>& subject(const std::string& id) {
        return states.try_emplace(id, VoiceMessageDownloadState{}).first->second;
    }
    platform::AnyPublisher<VoiceMessageDownloadState> statePublisher(const std::string& id) override {
        return platform::eraseToAnyPublisher(subject(id));
    }
    void download(const std::string&, const platform::URL&, bool) override {}
    void cancelDownload(const std::string& id) override {
        cancelled.push_back(id);
        subject(id).send(VoiceMessageDownloadState{});
    }
};

class QuietChat final : public ChatMessageItemDelegate {
public:
    void messageTapped(ChatItemDisplayManager&) override {}
    void showMessageMenu(ChatItemDisplayManager&) override {}
    void reactionBadgeTapped(ChatItemDisplayManager&) override {}
    void reactionSelected(std::int64_t, const std::string&) override {}
    void openLink(const platform::URL&) override {}
    void reloadItem(const std::string&) override {}
};

Model voiceMessage(const std::string& id, double duration) {
    Model message;
    message.id = id;
    message.author = Model::Author::bot;
    message.content = VoiceContentModel{
        VoiceContentModel::Remote{*platform::URL::parse("https://files.example/v.ogg"), true}, duration};
    return message;
}

}  // namespace VoiceContentTesting
}  // namespace

using namespace VoiceContentTesting;

class VoiceRowTests : public ::testing::Test {
protected:
    void SetUp() override {
        factory.voiceMessagePlayer = player;
        factory.voiceMessageDownloader = downloader;
        factory.messageItemDelegate = chat;
    }
    // The row's cell as the list shows it, with its voice view.
    std::pair<std::shared_ptr<ChatItemDisplayManager>, std::shared_ptr<MessageCell>> showRow(
        const Model& message) {
        auto row = factory.makeDialogMessage(makeChatItem(message));
        auto cell = std::make_shared<MessageCell>();
        const double height = row->height({390, 844});
        cell->setFrame({0, 0, 390, height});
        cell->contentView().setFrame({0, 0, 390, height});
        row->configure(*cell, row->item());
        clock->settle();
        return {row, cell};
    }
    static VoiceContentView& voiceView(MessageCell& cell) {
        return dynamic_cast<VoiceContentView&>(*cell.messageContentView());
    }

    platform::ManualClockScope clock;
    std::shared_ptr<ScriptedPlayer> player = std::make_shared<ScriptedPlayer>();
    std::shared_ptr<ScriptedDownloader> downloader = std::make_shared<ScriptedDownloader>();
    std::shared_ptr<QuietChat> chat = std::make_shared<QuietChat>();
    DisplayManagerFactory factory;
};

TEST_F(VoiceRowTests, TheBubbleFollowsThePlayerAndTheDownloadAndItsButtonDoesWhatItShows) {
    using Playback = VoiceMessagePlaybackState;
    using Download = VoiceMessageDownloadState;
    struct Case {
        const char* name;
        Playback playback;
        std::optional<std::string> playing;
        Download download;
        State state;
        double remaining;
        bool canSeek;
        std::string tap;
    };
    const std::vector<Case> cases{
        {"playing", {Playback::Playing{0.25}}, "V1", {}, State::playing, 30, true, "pause"},
        {"paused", {Playback::Paused{0.5}}, "V1", {}, State::readyToPlay, 20, true, "resume"},
        {"downloading",
         {},
         std::nullopt,
         {Download::Downloading{0.3}},
         State::loading,
         40,
         false,
         "cancel V1"},
        {"downloaded",
         {},
         std::nullopt,
         {Download::Downloaded{platform::URL::fileURL("/tmp/v.ogg")}},
         State::readyToPlay,
         40,
         false,
         "play V1 remote"},
        {"failed",
         {},
         std::nullopt,
         {Download::Failed{"offline"}},
         State::notLoaded,
         40,
         false,
         "play V1 remote"},
        {"never loaded", {}, std::nullopt, {}, State::readyToPlay, 40, false, "play V1 remote"},
        // Another message plays: this one shows its own download, with no seeking.
        {"another plays",
         {Playback::Playing{0.5}},
         "V9",
         {},
         State::readyToPlay,
         40,
         false,
         "play V1 remote"},
    };
    auto [row, cell] = showRow(voiceMessage("V1", 40));
    auto& view = voiceView(*cell);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player->calls.clear();
        downloader->cancelled.clear();
        player->playing.send(c.playing);
        player->playback.send(c.playback);
        downloader->subject("V1").send(c.download);
        clock->settle();
        ASSERT_TRUE(view.viewModel());
        EXPECT_EQ(view.viewModel()->state, c.state);
        EXPECT_DOUBLE_EQ(view.viewModel()->remainingDuration, c.remaining);
        EXPECT_DOUBLE_EQ(view.viewModel()->fullDuration, 40);
        EXPECT_EQ(view.viewModel()->canSeek, c.canSeek);
        EXPECT_EQ(view.waveformView().panGesture()->isEnabled(), c.canSeek);
        EXPECT_EQ(view.viewModel()->waveformValues.size(), 21u);
        ASSERT_TRUE(view.onAction);
        view.onAction();
        const std::string did = downloader->cancelled.empty()
                                    ? (player->calls.empty() ? "" : player->calls[0])
                                    : "cancel " + downloader->cancelled[0];
        EXPECT_EQ(did, c.tap);
    }
    // A cancelled download shows ready to play again.
    downloader->subject("V1").send(VoiceMessageDownloadState{VoiceMessageDownloadState::Downloading{0.1}});
    player->playing.send(std::nullopt);
    player->playback.send(VoiceMessagePlaybackState{});
    clock->settle();
    view.onAction();
    clock->settle();
    EXPECT_EQ(view.viewModel()->state, State::readyToPlay);
    // The row keeps its waveform for its life.
    const auto wave = view.viewModel()->waveformValues;
    row->configure(*cell, row->item());
    clock->settle();
    EXPECT_EQ(view.viewModel()->waveformValues, wave);
    for (double bar : wave) {
        EXPECT_GE(bar, 0.05);
        EXPECT_LE(bar, 1.0);
    }
}

TEST_F(VoiceRowTests, AReusedViewFollowsOnlyItsNewMessageAndMeasuringSubscribesToNothing) {
    auto [first, cell] = showRow(voiceMessage("V1", 40));
    auto second = factory.makeDialogMessage(makeChatItem(voiceMessage("V2", 10)));
    EXPECT_GT(second->height({390, 844}), 0);
    EXPECT_EQ(downloader->states.count("V2"), 0u) << "measuring subscribes to nothing";
    second->configure(*cell, second->item());
    clock->settle();
    auto& view = voiceView(*cell);
    EXPECT_EQ(view.viewModel()->messageID, "V2");
    // The first row's state no longer reaches the view it lent out.
    downloader->subject("V1").send(VoiceMessageDownloadState{VoiceMessageDownloadState::Downloading{0.5}});
    clock->settle();
    EXPECT_EQ(view.viewModel()->messageID, "V2");
    EXPECT_EQ(view.viewModel()->state, State::readyToPlay);
    EXPECT_EQ(view.playbackTimeLabel().text(), "0:10");
}

TEST(VoiceContentViewTests, TimeIsRoundedToTheSecondAndTheStateSwapsOnlyTheButtonAndSpinner) {
    platform::ManualClockScope clock;
    struct Case {
        double seconds;
        const char* text;
    };
    for (const auto& c : {Case{65.5, "1:06"}, Case{0.4, "0:00"}, Case{59.5, "1:00"}, Case{600, "10:00"}})
        EXPECT_EQ(VoiceContentView::formattedTime(c.seconds), c.text) << c.seconds;

    auto player = std::make_shared<ScriptedPlayer>();
    auto view = VoiceContentView::make(player, nullptr);
    VoiceContentView::ViewModel model{"V1", State::loading, {0.2, 0.9}, 12, 12, false};
    view->configure(model);
    EXPECT_FALSE(view->spinnerView().isHidden());
    EXPECT_TRUE(view->spinnerView().isCycling());
    const auto image = view->actionButton().image(ui::UIControlState::normal);
    model.remainingDuration = 11;
    view->configure(model);
    EXPECT_EQ(view->actionButton().image(ui::UIControlState::normal), image);
    EXPECT_EQ(view->playbackTimeLabel().text(), "0:11");
    model.state = State::playing;
    model.canSeek = true;
    model.remainingDuration = 3;
    view->configure(model);
    EXPECT_TRUE(view->spinnerView().isHidden());
    EXPECT_FALSE(view->spinnerView().isCycling());
    EXPECT_NEAR(view->waveformView().progress(), 0.75, 1e-9);
    EXPECT_EQ(view->waveformView().waves(), (std::vector<double>{0.2, 0.9}));
    model.waveformValues.clear();
    view->configure(model);
    EXPECT_TRUE(view->waveformView().waveViews().empty());
    // The end of a seeking drag moves the player there.
    view->waveformViewDidEndSeeking(view->waveformView(), 0.4);
    EXPECT_EQ(player->calls, std::vector<std::string>{"seek " + std::to_string(0.4)});
    // A message of no length has nothing played.
    view->configure({"V2", State::readyToPlay, {0.5}, 0, 0, false});
    EXPECT_EQ(view->waveformView().progress(), 0);
}

TEST(VoiceContentViewTests, TheVoiceBubbleIsDrawnWithItsButtonBarsAndTime) {
    platform::ManualClockScope clock;
    ui::Window surface{ui::Window::Configuration{{390, 200}, 2, {}}};
    auto window = std::make_shared<ui::UIWindow>(surface);
    window->setRootView(std::make_shared<ui::UIView>());
    const auto background = gfx::Color::hex(0x1B1B3A);
    window->rootView()->setBackgroundColor(background);
    DisplayManagerFactory factory;
    auto row = factory.makeDialogMessage(makeChatItem(voiceMessage("V1", 42)));
    auto cell = std::make_shared<MessageCell>();
    const double height = row->height({390, 844});
    window->rootView()->addSubview(cell);
    cell->setFrame({0, 20, 390, height});
    cell->contentView().setFrame({0, 0, 390, height});
    row->configure(*cell, row->item());
    window->layoutAndDisplay();
    auto image = surface.render();
    image.writePNG(::testing::TempDir() + "chat_voice_bubble.png");
    auto& view = dynamic_cast<VoiceContentView&>(*cell->messageContentView());
    EXPECT_NEAR(height, 34 + 10, 0.5);
    EXPECT_EQ(view.playbackTimeLabel().text(), "0:42");
    const auto pixel = [&](const ui::UIView& v, gfx::Point p) {
        const auto at = v.convert(p, window.get());
        return image.pixel(int(at.x * 2), int(at.y * 2));
    };
    // A white bot bubble with the button's faint grey tile and the unplayed bars in faded grey.
    EXPECT_EQ(pixel(view, {2, 2}), gfx::Color::white());
    const auto tile = pixel(view.actionButton(), {3, 17});
    EXPECT_LT(tile.r, 0.99);
    EXPECT_GT(tile.r, 0.85);
    bool darkBar = false;
    for (const auto& bar : view.waveformView().waveViews())
        if (bar->frame().height() > 10 && pixel(*bar, {bar->bounds().midX(), bar->bounds().midY()}).r < 0.9)
            darkBar = true;
    EXPECT_TRUE(darkBar);
}

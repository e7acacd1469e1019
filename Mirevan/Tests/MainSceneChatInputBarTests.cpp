#include <Mirevan/GeneralEntities/Chat/InputBar/MainSceneChatInputBar.h>
#include <Mirevan/GeneralEntities/Chat/VoiceMessages/AudioIO.h>
#include <Mirevan/GeneralEntities/Chat/VoiceMessages/VoiceMessagesCache.h>
#include <Mirevan/Services/Chat/TypingController.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Utilities/DefaultsStorage.h>

#include <CoreTesting/TemporaryHome.h>
#include <Media/AudioFile.h>
#include <Media/MediaAccess.h>
#include <Runtime/ManualClock.h>
#include <UI/OpenURL.h>
#include <UI/TestDriver.h>
#include <UI/UI.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace mirevan {
namespace {

namespace fs = std::filesystem;
namespace gfx = platform::gfx;
namespace ui = platform::ui;
namespace media = platform::media;
using BarModel = MainSceneChatInputBarViewModel;

class TypingCounter final : public ChatTypingController {
public:
    void userDidType() override { ++typed; }
    bool showTyping() const override { return false; }
    void setOnBotTypingChanged(std::function<void()>) override {}
    void botDidAnswer() override {}
    int typed = 0;
};

struct BarSent {
    std::vector<std::string> texts;
    std::vector<VoiceMessage> voiceMessages;
    int gallery = 0;
};

// The main scene's part: the bar at the bottom of a dark screen, active while the chat is open.
struct BarScene {
    std::shared_ptr<BarModel> model;
    bool buttonShapes = false;
    ui::State<bool> chatOpen{false};
    ui::AnyView body() const {
        return ui::ZStack(ui::Alignment::bottom(),
                          {ui::Color(gfx::Color::hex(0x202040)) | ui::ignoresSafeArea(),
                           ui::AnyView(MainSceneChatInputBar(model, chatOpen.binding())) |
                               ui::padding(ui::EdgeInsets{0, 8, 0, 8})}) |
               ui::environment<ShowButtonShapesKey>(buttonShapes) | alertPresentationContext();
    }
};

class MainSceneChatInputBarTest : public ::testing::Test {
protected:
    void TearDown() override {
        driver_.reset();
        host_.reset();
        AudioIO::setMicrophoneSource(std::nullopt);
        media::MediaAccess::setPresetAnswer(std::nullopt);
        media::MediaAccess::setPrompt({});
        media::MediaAccess::reset();
        ui::SystemURLOpener::shared().clear();
    }
    void allowMicrophone(std::optional<bool> allowed) {
        media::MediaAccess::reset();
        if (!allowed) return;
        media::MediaAccess::setPresetAnswer(*allowed);
        media::MediaAccess::request(media::MediaAccessKind::microphone, [](media::MediaAccessStatus) {});
        media::MediaAccess::setPresetAnswer(std::nullopt);
    }
    void show(bool buttonShapes = false) {
        driver_.reset();
        host_.reset();
        std::map<AppFeature, FeatureAvailabilityService::Rule> rules{{AppFeature::voiceCall, {}},
                                                                     {AppFeature::voiceMessages, {}}};
        auto features = std::make_shared<FeatureAvailabilityService>(
            nullptr, std::make_shared<LanguageService>(Mirevan::DefaultsStorage::make()), rules);
        auto sent = sent_;
        BarModel::Output output;
        output.onSendText = [sent](std::string text) { sent->texts.push_back(std::move(text)); };
        output.onSendVoiceMessage = [sent](VoiceMessage message) { sent->voiceMessages.push_back(message); };
        output.onGallerySelection = [sent] { ++sent->gallery; };
        model_ = BarModel::make(typing_, nullptr, output, features);
        host_ = std::make_unique<ui::ViewHost>(window_, BarScene{model_, buttonShapes});
        driver_ = std::make_unique<ui::TestDriver>(*host_);
        driver_->settle();
    }
    double drawnOpacity(std::string_view id) {
        double opacity = 1;
        for (auto* node = driver_->find(id); node; node = node->parent()) opacity *= node->opacity;
        return opacity;
    }
    std::optional<BarModel::VoiceRecordingHint> hint() const {
        return model_->hint() ? std::optional(model_->hint()->voiceRecording) : std::nullopt;
    }
    std::size_t voiceFiles() {
        std::size_t n = 0;
        std::error_code ec;
        for (fs::directory_iterator it(VoiceMessagesCache::shared().directory(), ec), end; !ec && it != end;
             ++it)
            ++n;
        return n;
    }
    void flushFiles() {
        VoiceMessagesCache::shared().whenIdle([] {});
        driver_->advance(0);
    }
    ui::Point microphone() { return driver_->frame("voiceRecording.microphone").center(); }
    gfx::Color pixel(ui::Point p) {
        gfx::Image image = window_.render();
        return image.pixel(int(p.x * image.scale()), int(p.y * image.scale()));
    }

    platform::ManualClockScope clock_;
    platform::TemporaryHome home_;
    ui::Window window_;
    std::shared_ptr<TypingCounter> typing_ = std::make_shared<TypingCounter>();
    std::shared_ptr<BarSent> sent_ = std::make_shared<BarSent>();
    std::shared_ptr<BarModel> model_;
    std::unique_ptr<ui::ViewHost> host_;
    std::unique_ptr<ui::TestDriver> driver_;
};

TEST_F(MainSceneChatInputBarTest, TypingInTheBarSendsAndKeepsFocus) {
    allowMicrophone(true);
    show();
    driver_->tap("chatInputBar.preview");
    EXPECT_TRUE(model_->isFocused()) << "activating asks for the keyboard";
    ASSERT_TRUE(driver_->exists("chatInputBar.text"));
    driver_->focus("chatInputBar.text");
    EXPECT_TRUE(driver_->typeText("  "));
    EXPECT_EQ(typing_->typed, 0);
    EXPECT_FALSE(driver_->exists("chatInputBar.send"));
    EXPECT_TRUE(driver_->typeText("hi"));
    EXPECT_EQ(model_->text(), "  hi");
    EXPECT_EQ(typing_->typed, 1);
    driver_->advance(1);
    ASSERT_TRUE(driver_->exists("chatInputBar.send"));
    driver_->tap("chatInputBar.send");
    ASSERT_EQ(sent_->texts.size(), 1u);
    EXPECT_EQ(sent_->texts[0], "  hi");
    EXPECT_EQ(model_->text(), "");
    EXPECT_TRUE(model_->isFocused());
    driver_->advance(1);
    EXPECT_FALSE(driver_->exists("chatInputBar.send"));
    EXPECT_TRUE(driver_->exists("inputBar.gallery"));
}

TEST_F(MainSceneChatInputBarTest, AHeldMicrophoneRecordsAFileFedMessageAndSendsItOnRelease) {
    allowMicrophone(true);
    auto input = home_.path() / "hello.wav";
    media::AudioPCMBuffer tone;
    for (int i = 0; i < 16000 * 4; ++i) tone.samples.push_back(std::int16_t(8000 * std::sin(i / 7.0)));
    media::AudioFile::writeWAV(input, {tone});
    AudioIO::setMicrophoneSource(media::Microphone::File{input});
    show();

    const auto at = microphone();
    driver_->pointer(ui::PointerEvent::Kind::down, at);
    driver_->advance(0.5);
    EXPECT_EQ(hint(), BarModel::VoiceRecordingHint::cancel);
    driver_->advance(0.1);
    EXPECT_LT(drawnOpacity("inputBar.input"), 0.01) << "the text row is gone within 0.1 s";
    EXPECT_TRUE(driver_->findText("Slide left to cancel"));
    driver_->advance(2.9);
    EXPECT_TRUE(driver_->findText("0:03"));
    EXPECT_NEAR(drawnOpacity("voiceRecording.microphone"), 1, 0.01);
    driver_->pointer(ui::PointerEvent::Kind::up, at);
    flushFiles();

    ASSERT_EQ(sent_->voiceMessages.size(), 1u);
    const auto& message = sent_->voiceMessages[0];
    EXPECT_NEAR(message.duration, 3.0, 0.21);
    auto written = media::AudioFile::readAsMono16k(message.url.filePath());
    EXPECT_NEAR(written.duration(), message.duration, 1e-6);
    EXPECT_EQ(hint(), std::nullopt);
    driver_->advance(0.2);
    EXPECT_LT(drawnOpacity("inputBar.input"), 0.5) << "the text row waits 0.3 s before it comes back";
    driver_->advance(0.5);
    EXPECT_NEAR(drawnOpacity("inputBar.input"), 1, 0.01);
}

TEST_F(MainSceneChatInputBarTest, SlidingIntoTheBinDeletesTheRecording) {
    allowMicrophone(true);
    AudioIO::setMicrophoneSource(media::Microphone::Silence{});
    show();
    const auto at = microphone();
    driver_->pointer(ui::PointerEvent::Kind::down, at);
    driver_->advance(1.5);
    const ui::Point probe{200, at.y - 15};
    const auto recording = pixel(probe);
    EXPECT_NEAR(driver_->frame("inputBar.area").height(), 45, 1.5);
    window_.writePNG(::testing::TempDir() + "input_bar_recording.png");
    // Past 70 % of the bar to the left, short of the bin: the bar turns red and a release would delete.
    driver_->pointer(ui::PointerEvent::Kind::move, {at.x - 130, at.y});
    driver_->pointer(ui::PointerEvent::Kind::move, {100, at.y});
    driver_->advance(0.5);
    const auto cancelling = pixel(probe);
    EXPECT_GT(cancelling.r - cancelling.b, recording.r - recording.b + 0.05) << "the red wash of cancelling";
    EXPECT_EQ(hint(), BarModel::VoiceRecordingHint::cancel);
    window_.writePNG(::testing::TempDir() + "input_bar_cancelling.png");
    for (double x = 100; x > 0; x -= 20) driver_->pointer(ui::PointerEvent::Kind::move, {x, at.y});
    driver_->pointer(ui::PointerEvent::Kind::up, {0, at.y});
    flushFiles();
    driver_->advance(1);
    flushFiles();
    EXPECT_TRUE(sent_->voiceMessages.empty());
    EXPECT_EQ(voiceFiles(), 0u) << "no file of a cancelled recording is left";
    EXPECT_EQ(hint(), std::nullopt);
}

TEST_F(MainSceneChatInputBarTest, HeldPastTheLimitItStopsAndWaitsForSend) {
    allowMicrophone(true);
    AudioIO::setMicrophoneSource(media::Microphone::Silence{});
    show();
    const auto at = microphone();
    driver_->pointer(ui::PointerEvent::Kind::down, at);
    driver_->advance(21);
    flushFiles();
    EXPECT_EQ(hint(), BarModel::VoiceRecordingHint::limitReached);
    EXPECT_TRUE(driver_->findText("Message length limit reached"));
    EXPECT_TRUE(driver_->findText("0:20"));
    EXPECT_NEAR(drawnOpacity("voiceRecording.send"), 1, 0.01);
    driver_->advance(4);
    driver_->pointer(ui::PointerEvent::Kind::up, at);
    flushFiles();
    EXPECT_TRUE(sent_->voiceMessages.empty()) << "letting go after the limit sends nothing by itself";
    EXPECT_EQ(hint(), std::nullopt) << "the limit hint hides after 3 s";
    driver_->tap("voiceRecording.send");
    ASSERT_EQ(sent_->voiceMessages.size(), 1u);
    EXPECT_NEAR(sent_->voiceMessages[0].duration, 20.2, 1e-9);
}

TEST_F(MainSceneChatInputBarTest, TheMicrophoneAsksAtTouchDownAndARefusalLeadsToSettings) {
    int asked = 0;
    media::MediaAccess::setPrompt([&](media::MediaAccessKind, std::function<void(bool)> answer) {
        ++asked;
        answer(false);
    });
    show();
    auto at = driver_->frame("inputBar.microphone").center();
    driver_->pointer(ui::PointerEvent::Kind::down, at);
    EXPECT_EQ(asked, 1) << "asked as the finger touches down";
    driver_->pointer(ui::PointerEvent::Kind::up, at);
    driver_->advance(0.5);
    ASSERT_TRUE(std::holds_alternative<BarModel::VoiceRecordingItem::Denied>(
        model_->voiceRecordingItem()->recordPermission));

    at = driver_->frame("inputBar.microphone").center();
    driver_->pointer(ui::PointerEvent::Kind::down, at);
    driver_->pointer(ui::PointerEvent::Kind::up, at);
    driver_->advance(1);
    ASSERT_TRUE(driver_->findText("Allow Mirevan to Access to Your Voice"));
    EXPECT_TRUE(driver_->findText("Please turn on access to microphone and voice recognizer in Settings."));
    driver_->tapText("Settings");
    driver_->advance(1);
    EXPECT_FALSE(driver_->findText("Allow Mirevan to Access to Your Voice"));
    ASSERT_EQ(ui::SystemURLOpener::shared().openedURLs().size(), 1u);
    EXPECT_EQ(ui::SystemURLOpener::shared().openedURLs()[0].absoluteString(), "app-settings:");
    EXPECT_EQ(asked, 1);
}

TEST_F(MainSceneChatInputBarTest, ButtonShapesSpaceTheSideButtonsAndGiveThemABackdrop) {
    allowMicrophone(true);
    std::vector<double> cornerRed;
    for (bool shapes : {false, true}) {
        show(shapes);
        auto call = driver_->frame("inputBar.voiceCall");
        auto gallery = driver_->frame("inputBar.gallery");
        auto mic = driver_->frame("inputBar.microphone");
        EXPECT_NEAR(gallery.minX() - call.maxX(), shapes ? 5 : 0, 0.5);
        EXPECT_NEAR(mic.minX() - gallery.maxX(), shapes ? 5 : 0, 0.5);
        EXPECT_NEAR(driver_->frame("inputBar.area").height(), 45, 1.5)
            << "one row: the recorder beneath takes no height";
        // A corner of the gallery button's touch area: the white backdrop, or the bar's own blur.
        cornerRed.push_back(pixel({gallery.minX() + 3, gallery.midY()}).r);
        window_.writePNG(::testing::TempDir() + (shapes ? "input_bar_shapes.png" : "input_bar.png"));
    }
    EXPECT_GT(cornerRed[1], cornerRed[0] + 0.1) << "the white backdrop behind the button";
    driver_->tap("inputBar.gallery");
    EXPECT_EQ(sent_->gallery, 1);
}

}  // namespace
}  // namespace mirevan

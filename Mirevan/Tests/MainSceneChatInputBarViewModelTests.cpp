#include <Mirevan/GeneralEntities/Chat/InputBar/MainSceneChatInputBarViewModel.h>
#include <Mirevan/Services/Chat/TypingController.h>
#include <Mirevan/Services/Language/LanguageService.h>
#include <Mirevan/Services/RemoteConfig/FeatureAvailabilityService.h>
#include <Mirevan/Utilities/DefaultsStorage.h>

#include <CoreTesting/TemporaryHome.h>
#include <Media/MediaAccess.h>
#include <Reactive/PassthroughSubject.h>
#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

namespace mirevan {
namespace {

using Model = MainSceneChatInputBarViewModel;
using RecordingState = Model::VoiceRecordingItem::RecordingState;
using platform::media::MediaAccess;
using platform::media::MediaAccessKind;
using platform::media::MediaAccessStatus;

class CountingTypingController final : public ChatTypingController {
public:
    void userDidType() override { ++typed; }
    bool showTyping() const override { return false; }
    void setOnBotTypingChanged(std::function<void()>) override {}
    void botDidAnswer() override {}
    int typed = 0;
};

class SubjectAskInteractor final : public MainSceneChatInputBarAskMirevanInteracting {
public:
    platform::AnyPublisher<bool, platform::Never> hasNotificationPublisher() const override {
        return platform::eraseToAnyPublisher(badges);
    }
    platform::PassthroughSubject<bool> badges;
};

struct BarOutputs {
    std::vector<std::string> sentTexts;
    int gallery = 0, voiceCalls = 0, asks = 0, chats = 0;
};

class InputBarModelTest : public ::testing::Test {
protected:
    void TearDown() override {
        MediaAccess::setPresetAnswer(std::nullopt);
        MediaAccess::reset();
    }

    std::shared_ptr<Model> make(bool voiceCall = true, bool voiceMessages = true) {
        std::map<AppFeature, FeatureAvailabilityService::Rule> rules;
        if (voiceCall) rules[AppFeature::voiceCall] = {};
        if (voiceMessages) rules[AppFeature::voiceMessages] = {};
        auto features = std::make_shared<FeatureAvailabilityService>(
            nullptr, std::make_shared<LanguageService>(Mirevan::DefaultsStorage::make()), rules);
        auto out = outputs_;
        Model::Output output{
            [out] { ++out->asks; },    [out] { ++out->voiceCalls; },
            [out] { ++out->gallery; }, [out](std::string text) { out->sentTexts.push_back(std::move(text)); },
            [](VoiceMessage) {},       [out] { ++out->chats; }};
        return Model::make(typing_, interactor_, output, features);
    }

    static std::optional<Model::VoiceRecordingHint> hintOf(const Model& model) {
        if (!model.hint()) return std::nullopt;
        return model.hint()->voiceRecording;
    }
    static const Model::VoiceRecordingItem::Granted& granted(const Model& model) {
        return std::get<Model::VoiceRecordingItem::Granted>(model.voiceRecordingItem()->recordPermission);
    }

    platform::ManualClockScope clock_;
    platform::TemporaryHome home_;
    std::shared_ptr<CountingTypingController> typing_ = std::make_shared<CountingTypingController>();
    std::shared_ptr<SubjectAskInteractor> interactor_ = std::make_shared<SubjectAskInteractor>();
    std::shared_ptr<BarOutputs> outputs_ = std::make_shared<BarOutputs>();
};

TEST_F(InputBarModelTest, ItemsFollowTheFeaturesAskedOnce) {
    struct Case {
        bool voiceCall, voiceMessages;
    };
    for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        auto model = make(c.voiceCall, c.voiceMessages);
        EXPECT_EQ(model->voiceCallItem().has_value(), c.voiceCall);
        EXPECT_EQ(model->voiceRecordingItem().has_value(), c.voiceMessages);
        ASSERT_TRUE(model->galleryItem() && model->askMirevanItem());
        EXPECT_FALSE(model->askMirevanItem()->hasNotification) << "set, without badge, before any value";
        model->galleryItem()->onSelection();
    }
    EXPECT_EQ(outputs_->gallery, 4);
}

TEST_F(InputBarModelTest, AskBadgeFollowsTheInteractorOnMain) {
    auto model = make();
    interactor_->badges.send(true);
    clock_->advance(0);
    EXPECT_TRUE(model->askMirevanItem()->hasNotification);
    model->askMirevanItem()->onSelection();
    EXPECT_EQ(outputs_->asks, 1);
    interactor_->badges.send(false);
    clock_->advance(0);
    EXPECT_FALSE(model->askMirevanItem()->hasNotification);
}

TEST_F(InputBarModelTest, TypingIsReportedOnlyForTextBeyondBlanks) {
    auto model = make();
    const std::vector<std::pair<std::string, int>> edits = {
        {" ", 0}, {" \n\t", 0}, {"\u00a0\u3000", 0}, {" a", 1}, {"", 1}, {"hi", 2},
    };
    for (const auto& [text, reported] : edits) {
        model->setText(text);
        EXPECT_EQ(typing_->typed, reported) << "after \"" << text << "\"";
    }
}

TEST_F(InputBarModelTest, SendHandsTheTextOnAsItIsAndClearsIt) {
    auto model = make();
    model->setFocused(true);
    model->setText("hello ");
    model->sendText();
    ASSERT_EQ(outputs_->sentTexts.size(), 1u);
    EXPECT_EQ(outputs_->sentTexts[0], "hello ");
    EXPECT_EQ(model->text(), "");
    EXPECT_TRUE(model->isFocused());

    MainSceneChatInputBarResponder responder{model};
    responder.setFocused(false);
    EXPECT_FALSE(model->isFocused());
    EXPECT_FALSE(responder.isFocused());
}

TEST_F(InputBarModelTest, PermissionRequestTurnsTheMicrophoneGrantedOrDenied) {
    for (bool allow : {true, false}) {
        MediaAccess::reset();
        MediaAccess::setPresetAnswer(allow);
        auto model = make();
        auto* undetermined = std::get_if<Model::VoiceRecordingItem::Undetermined>(
            &model->voiceRecordingItem()->recordPermission);
        ASSERT_TRUE(undetermined);
        undetermined->onRequest();
        EXPECT_TRUE(std::holds_alternative<Model::VoiceRecordingItem::Undetermined>(
            model->voiceRecordingItem()->recordPermission))
            << "refreshed on the main actor, not inside the request";
        clock_->advance(0);
        if (allow)
            EXPECT_TRUE(std::holds_alternative<Model::VoiceRecordingItem::Granted>(
                model->voiceRecordingItem()->recordPermission));
        else
            EXPECT_TRUE(std::holds_alternative<Model::VoiceRecordingItem::Denied>(
                model->voiceRecordingItem()->recordPermission));
    }
}

// Hints over time: microphone taps restart the 3 s start hint; a recording's cancel hint stays until
// idle; the limit hint hides after 3 s or at once on idle.
TEST_F(InputBarModelTest, RecordingHintsFollowTheirTimers) {
    MediaAccess::setPresetAnswer(true);
    MediaAccess::request(MediaAccessKind::microphone, [](MediaAccessStatus) {});
    auto model = make();
    const auto& item = granted(*model);

    item.onMicrophoneTap();
    clock_->advance(2);
    item.onMicrophoneTap();
    clock_->advance(2.5);
    EXPECT_EQ(hintOf(*model), Model::VoiceRecordingHint::start) << "3 s from the second tap";
    clock_->advance(0.6);
    EXPECT_EQ(hintOf(*model), std::nullopt);

    item.onMicrophoneTap();
    item.onRecordingStateChange(RecordingState::recording);
    clock_->advance(10);
    EXPECT_EQ(hintOf(*model), Model::VoiceRecordingHint::cancel) << "the start hint's timer was cancelled";
    item.onRecordingStateChange(RecordingState::cancelling);
    EXPECT_EQ(hintOf(*model), Model::VoiceRecordingHint::cancel);

    item.onRecordingStateChange(RecordingState::limitReached);
    EXPECT_EQ(hintOf(*model), Model::VoiceRecordingHint::limitReached);
    clock_->advance(1);
    item.onRecordingStateChange(RecordingState::idle);
    EXPECT_EQ(hintOf(*model), std::nullopt);

    item.onRecordingStateChange(RecordingState::limitReached);
    clock_->advance(3.01);
    EXPECT_EQ(hintOf(*model), std::nullopt);

    item.onRecordedMessageTap();
    EXPECT_EQ(outputs_->chats, 1);
}

TEST_F(InputBarModelTest, CallbacksOutlivingTheModelDoNothing) {
    MediaAccess::setPresetAnswer(true);
    MediaAccess::request(MediaAccessKind::microphone, [](MediaAccessStatus) {});
    auto model = make();
    auto item = granted(*model);
    std::weak_ptr<Model> weak = model;
    model.reset();
    EXPECT_TRUE(weak.expired());
    item.onMicrophoneTap();
    item.onRecordingStateChange(RecordingState::limitReached);
    clock_->advance(5);
}

}  // namespace
}  // namespace mirevan

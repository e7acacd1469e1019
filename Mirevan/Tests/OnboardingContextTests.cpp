#include <Mirevan/GeneralEntities/Onboarding/OnboardingContext.h>
#include <Mirevan/GeneralEntities/Onboarding/OnboardingContextStore.h>
#include <Mirevan/GeneralEntities/Onboarding/OnboardingStepsOrderFactory.h>

#include <KeyValueStorage/PersonalDefaultsStorage.h>

#include <Core/JSONDecoder.h>
#include <Core/JSONEncoder.h>
#include <CoreTesting/TemporaryHome.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

namespace mirevan {
namespace {

using S = OnboardingStepID;
using Tracking = platform::services::TrackingAuthorization::Status;

struct OrderCase {
    const char* name;
    std::optional<QZPronoun> pronoun;
    std::set<AppFeature> features;
    Tracking tracking;
    OnboardingStepsOrder expected;
};

OnboardingStepsOrder onboardingOrderFor(const OrderCase& c) {
    OnboardingStepsOrderFactory factory({
        .currentPronoun = [&] { return c.pronoun; },
        .isFeatureAvailable = [&](AppFeature feature) { return c.features.contains(feature); },
        .trackingStatus = [&] { return c.tracking; },
    });
    return factory.makeStepsOrder();
}

TEST(OnboardingStepsOrderTest, PronounFlagsAndTrackingDecideTheOrder) {
    using F = AppFeature;
    const std::set<F> bothQuestionnaires{F::onboardingPersonalization, F::onboardingPersonalizationV2};
    const OrderCase cases[] = {
        {"he, both questionnaires: the first wins",
         QZPronoun::he,
         bothQuestionnaires,
         Tracking::notDetermined,
         {S::ageGate, S::personalization, S::selectAvatar, S::changeName, S::customize, S::appTracking,
          S::meetMirevan}},
        {"he, second questionnaire, disclaimer and ablation do not matter",
         QZPronoun::he,
         {F::onboardingPersonalizationV2, F::onboardingDisclaimer, F::onboardingInterestsAblation},
         Tracking::denied,
         {S::ageGate, S::personalizationV2, S::selectAvatar, S::changeName, S::customize, S::meetMirevan}},
        {"she never gets a questionnaire",
         QZPronoun::she,
         bothQuestionnaires,
         Tracking::authorized,
         {S::ageGate, S::interests, S::selectAvatar, S::changeName, S::customize}},
        {"they, disclaimer on",
         QZPronoun::they,
         {F::onboardingDisclaimer},
         Tracking::notDetermined,
         {S::ageGate, S::interests, S::selectAvatar, S::changeName, S::customize, S::appTracking,
          S::fteDisclaimer}},
        {"he without questionnaires, ablation and disclaimer",
         QZPronoun::he,
         {F::onboardingInterestsAblation, F::onboardingDisclaimer},
         Tracking::restricted,
         {S::ageGate, S::selectAvatar, S::changeName, S::customize, S::fteDisclaimer}},
        {"ablation alone",
         QZPronoun::she,
         {F::onboardingInterestsAblation},
         Tracking::notDetermined,
         {S::ageGate, S::selectAvatar, S::changeName, S::customize, S::appTracking}},
        {"no stored user",
         std::nullopt,
         bothQuestionnaires,
         Tracking::denied,
         {S::ageGate, S::interests, S::selectAvatar, S::changeName, S::customize}},
    };
    for (const auto& c : cases) EXPECT_EQ(onboardingOrderFor(c), c.expected) << c.name;
}

TEST(OnboardingStepsOrderTest, AFailingUserLookupBuildsTheOrderWithoutAPronoun) {
    OnboardingStepsOrderFactory factory({
        .currentPronoun = []() -> std::optional<QZPronoun> { throw std::runtime_error("no database"); },
        .isFeatureAvailable = [](AppFeature) { return true; },
        .trackingStatus = [] { return Tracking::denied; },
    });
    EXPECT_EQ(factory.makeStepsOrder(), (OnboardingStepsOrder{S::ageGate, S::selectAvatar, S::changeName,
                                                              S::customize, S::fteDisclaimer}));
}

const OnboardingStepsOrder kOrderWithTracking{S::ageGate,   S::interests,   S::selectAvatar, S::changeName,
                                              S::customize, S::appTracking, S::fteDisclaimer};
const OnboardingStepsOrder kOrderWithoutTracking{S::ageGate,    S::interests, S::selectAvatar,
                                                 S::changeName, S::customize, S::fteDisclaimer};

TEST(OnboardingContextTest, ResumesOnlyWhereTheStoredOrderStillApplies) {
    struct Case {
        const char* name;
        std::optional<OnboardingContext> stored;
        OnboardingStepsOrder fresh;
        std::optional<S> lastStep;
        OnboardingStepsOrder order;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, kOrderWithTracking, std::nullopt, kOrderWithTracking},
        {"same order", OnboardingContext{.lastStep = S::customize, .steps = kOrderWithTracking},
         kOrderWithTracking, S::customize, kOrderWithTracking},
        {"no stored order", OnboardingContext{.lastStep = S::customize}, kOrderWithTracking, std::nullopt,
         kOrderWithTracking},
        {"another order",
         OnboardingContext{
             .lastStep = S::customize,
             .steps = OnboardingStepsOrder{S::ageGate, S::selectAvatar, S::changeName, S::customize}},
         kOrderWithTracking, std::nullopt, kOrderWithTracking},
        // Answering the tracking prompt drops the step from every later order: the run goes on.
        {"asked for tracking since",
         OnboardingContext{.lastStep = S::appTracking, .steps = kOrderWithTracking}, kOrderWithoutTracking,
         S::appTracking, kOrderWithTracking},
        {"tracking and another change",
         OnboardingContext{.lastStep = S::appTracking, .steps = kOrderWithTracking},
         OnboardingStepsOrder{S::ageGate, S::selectAvatar, S::changeName, S::customize}, std::nullopt,
         (OnboardingStepsOrder{S::ageGate, S::selectAvatar, S::changeName, S::customize})},
        {"tracking newly undetermined is a changed order",
         OnboardingContext{.lastStep = S::customize, .steps = kOrderWithoutTracking}, kOrderWithTracking,
         std::nullopt, kOrderWithTracking},
    };
    for (const auto& c : cases) {
        const auto resumed = OnboardingContext::resume(c.stored, c.fresh);
        EXPECT_EQ(resumed.context.lastStep, c.lastStep) << c.name;
        EXPECT_EQ(resumed.stepsOrder, c.order) << c.name;
        EXPECT_EQ(resumed.context.steps, c.order) << c.name;
    }
}

TEST(OnboardingContextTest, AChangedOrderKeepsTheAnswers) {
    const OnboardingContext stored{.lastStep = S::customize,
                                   .steps = OnboardingStepsOrder{S::ageGate},
                                   .gender = QZGender::nonbinary,
                                   .name = "Rin",
                                   .preferredAvatarGender = OnboardingAvatarGender::female};
    const auto resumed = OnboardingContext::resume(stored, kOrderWithTracking).context;
    EXPECT_EQ(resumed.gender, QZGender::nonbinary);
    EXPECT_EQ(resumed.name, "Rin");
    EXPECT_EQ(resumed.preferredAvatarGender, OnboardingAvatarGender::female);
}

AvatarModel onboardingSampleAvatar() {
    AvatarModel avatar;
    avatar.id = "a-17";
    avatar.avatarType = "realistic";
    avatar.gender = QZGender::female;
    avatar.availableBodyCustomizations = {"chest", "leg_top"};
    avatar.bodyCustomizations = {{"chest", 0.25}, {"leg_top", 0.5}};
    avatar.age = 24;
    avatar.itemsJSON = R"([{"id":"dress"}])";
    return avatar;
}

TEST(OnboardingContextTest, CodedFormMatchesTheStoredRecord) {
    const auto onlyProgress = nlohmann::json::parse(platform::JSONEncoder().encodeToString(OnboardingContext{
        .lastStep = S::changeName, .steps = OnboardingStepsOrder{S::ageGate, S::changeName}}));
    EXPECT_EQ(onlyProgress,
              nlohmann::json::parse(R"({"lastStep":"changeName","steps":["ageGate","changeName"]})"));

    const auto full = nlohmann::json::parse(R"({
        "lastStep": "customize",
        "steps": ["ageGate", "personalizationV2", "selectAvatar", "changeName", "customize", "meetMirevan"],
        "gender": 3,
        "name": "Rin",
        "avatar": {"id": "a-17", "avatarType": "realistic", "gender": 2,
                   "availableBodyCustomizations": ["chest", "leg_top"],
                   "bodyCustomizations": ["chest", 0.25, "leg_top", 0.5], "age": 24.0,
                   "items": [{"id": "dress"}]},
        "preferredAvatarGender": {"nonBinary": {}}
    })");
    const auto decoded = platform::JSONDecoder().decodeValue<OnboardingContext>(full);
    EXPECT_EQ(decoded.avatar, onboardingSampleAvatar());
    EXPECT_EQ(decoded.gender, QZGender::nonbinary);
    EXPECT_EQ(decoded.preferredAvatarGender, OnboardingAvatarGender::nonBinary);
    EXPECT_EQ(nlohmann::json::parse(platform::JSONEncoder().encodeToString(decoded)), full);
}

TEST(OnboardingContextTest, HostileStoredFormsDoNotDecode) {
    const char* bad[] = {
        R"({"lastStep":"pronouns"})",
        R"({"steps":["ageGate","relationship"]})",
        R"({"gender":7})",
        R"({"avatar":{"id":"a","avatarType":"t","gender":1,"availableBodyCustomizations":[],"bodyCustomizations":["chest"],"age":1,"items":[]}})",
        R"({"avatar":{"id":"a","avatarType":"t","gender":1,"availableBodyCustomizations":[],"bodyCustomizations":[1,"chest"],"age":1,"items":[]}})",
        R"({"preferredAvatarGender":{"male":{},"female":{}}})",
    };
    for (const char* text : bad) {
        EXPECT_ANY_THROW(platform::JSONDecoder().decodeValue<OnboardingContext>(nlohmann::json::parse(text)))
            << text;
    }
}

TEST(OnboardingContextStoreTest, StoresChangesOnlyAndDropsWhatNoLongerDecodes) {
    platform::TemporaryHome home;
    auto storage = std::make_shared<PersonalDefaultsStorage>();
    auto& defaults = *platform::UserDefaults::suite(PersonalDefaultsStorage::suiteName);
    const std::string key = "ai.mirevan.onboardingContext";

    defaults.set(key, platform::Data(std::string(R"({"lastStep":"pronouns","name":"Old"})")));
    OnboardingContextStore store(storage);
    EXPECT_EQ(store.start(kOrderWithTracking), kOrderWithTracking);
    EXPECT_EQ(store.context(), (OnboardingContext{.steps = kOrderWithTracking}));
    EXPECT_EQ(store.stored(), store.context());

    // An equal value writes nothing: a marker written behind the store's back survives it.
    const platform::Data marker(std::string(R"({"name":"marker"})"));
    defaults.set(key, marker);
    store.update(store.context());
    EXPECT_EQ(defaults.dataForKey(key), marker);

    auto next = store.context();
    next.lastStep = S::selectAvatar;
    store.update(next);
    EXPECT_EQ(store.stored(), next);

    // The tracking question was answered since: the run goes on where it was.
    OnboardingContextStore restarted(storage);
    EXPECT_EQ(restarted.start(kOrderWithoutTracking), kOrderWithTracking);
    EXPECT_EQ(restarted.context().lastStep, S::selectAvatar);

    const OnboardingStepsOrder another{S::ageGate, S::selectAvatar, S::changeName, S::customize};
    OnboardingContextStore changed(storage);
    EXPECT_EQ(changed.start(another), another);
    EXPECT_EQ(changed.context().lastStep, std::nullopt);

    restarted.clear();
    EXPECT_FALSE(defaults.dataForKey(key).has_value());
}

}  // namespace
}  // namespace mirevan

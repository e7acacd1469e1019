#pragma once

#include <Experiments/RemoteConfigReading.h>

#include <Core/Coding.h>
#include <KeyValueStorage/DevStorage.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mirevan {

// The remote-configuration experiments. An experiment is on when the developer configuration says
// so; else when the remote configuration's Bool under its key says so; else by its built-in default.
class ExperimentsService {
public:
    // Raw values are the remote-configuration keys. Declaration order is the experiments screen's order.
    enum class ExperimentFeature {
        localization,
        localizationSwitch,
        whatsNew,
        meetMirevanStageAblation,
        storeFilters,
        dailyRewards,
        roleplayHotPopupV3Police,
        roleplayHotPopupV3Harley,
        wheelOfFortune,
        voiceCallRoleplay,
    };

    static const std::vector<ExperimentFeature>& allFeatures();
    static bool builtInDefault(ExperimentFeature feature);

    // The remote-configuration key of the experiment name, and the user property it is reported as.
    static constexpr std::string_view experimentNameKey = "experiment_name";
    static constexpr std::string_view experimentNameProperty = "Experiment name";

    static std::shared_ptr<ExperimentsService> shared();

    explicit ExperimentsService(std::shared_ptr<const RemoteConfigReading> remoteConfig = nullptr);

    // The remote configuration read from then on (the shared instance gets it at start-up).
    void setRemoteConfig(std::shared_ptr<const RemoteConfigReading> remoteConfig);

    bool isEnabled(ExperimentFeature feature) const;
    // The object layer's questions.
    bool isWheelOfFortuneEnabled() const { return isEnabled(ExperimentFeature::wheelOfFortune); }
    bool isVoiceCallRoleplayEnabled() const { return isEnabled(ExperimentFeature::voiceCallRoleplay); }

    // Sets the analytics user property "Experiment name" to the remote "experiment_name", or to
    // "no experiment" when there is none.
    void reportExperimentName() const;

    // The developer overrides (suite "DevConfig", key "experiments"). Stored as one flat JSON array
    // of alternating raw values and Booleans; a stored value that does not decode (an experiment
    // this version does not know) is dropped whole.
    static DevStorage<std::map<ExperimentFeature, bool>>& overrides();

private:
    std::shared_ptr<const RemoteConfigReading> remoteConfig_;
};

constexpr auto codingRawValues(ExperimentsService::ExperimentFeature) {
    using F = ExperimentsService::ExperimentFeature;
    return platform::rawValues<F>({
        {F::localization, "feature_localization"},
        {F::localizationSwitch, "feature_localization_switch"},
        {F::whatsNew, "feature_whats_new"},
        {F::meetMirevanStageAblation, "feature_meet_mirevan_stage_ablation"},
        {F::storeFilters, "feature_store_filters"},
        {F::dailyRewards, "feature_daily_rewards"},
        {F::roleplayHotPopupV3Police, "feature_roleplay_hot_popup_v3_police"},
        {F::roleplayHotPopupV3Harley, "feature_roleplay_hot_popup_v3_harley"},
        {F::wheelOfFortune, "feature_wheel_of_fortune"},
        {F::voiceCallRoleplay, "feature_voice_call_roleplay"},
    });
}

using QZExperimentsService = ExperimentsService;

}  // namespace mirevan

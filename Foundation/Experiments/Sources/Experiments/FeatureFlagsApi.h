#pragma once

#include <MirevanApi/MirevanApiRequest.h>
#include <Utilities/ValueWrappers.h>

#include <string>
#include <vector>

namespace mirevan {

// The user's remote feature flags and backend cohorts.
struct FeatureFlagsApi {
    struct FeatureDTO {
        std::string featureName;
        bool featureValue = false;

        template <class Coder>
        void coding(Coder& c) {
            c("feature_name", featureName);
            c("feature_value", featureValue);
        }
    };

    // Also the experiments part of the sign-in and sign-up answers. Both keys are required; an
    // element that does not decode is kept as a failure and skipped by its readers.
    struct FeatureFlagsResponse {
        std::vector<FailableDecodable<FeatureDTO>> features;
        std::vector<std::string> backendCohortIDs;

        template <class Coder>
        void coding(Coder& c) {
            c("features", features);
            c("backend_cohort_ids", backendCohortIDs);
        }
    };

    // GetFeatureFlags::Response is FeatureFlagsResponse.
    struct GetFeatureFlags final : MirevanApiRequest<FeatureFlagsResponse> {
        std::string path() const override { return "feature_flags"; }
    };
};

using GetFeatureFlagsResponse = FeatureFlagsApi::FeatureFlagsResponse;

}  // namespace mirevan

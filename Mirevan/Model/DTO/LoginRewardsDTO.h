#pragma once

#include <Core/Coding.h>

#include <cstdint>
#include <vector>

namespace mirevan {

// Coins and gems paid out by a daily reward. Read only.
struct CurrencyRewardDTO {
    static constexpr std::string_view codingTypeName = "CurrencyRewardDTO";

    std::int64_t coinsCount = 0;
    std::int64_t gemsCount = 0;

    template <class Coder>
    void coding(Coder& c) {
        c("coins_count", coinsCount);
        c("gems_count", gemsCount);
    }
};

// The daily-reward list. Read only.
struct LoginRewardsDTO {
    static constexpr std::string_view codingTypeName = "LoginRewardsDTO";

    struct RegulardDayReward {
        std::int64_t day = 0;
        CurrencyRewardDTO baseReward;
        CurrencyRewardDTO proReward;

        template <class Coder>
        void coding(Coder& c) {
            c("day", day);
            c("base_bonus", baseReward);
            c("subscription_bonus", proReward);
        }
    };

    struct SpecialReward {
        std::int64_t day = 0;

        template <class Coder>
        void coding(Coder& c) {
            c("day", day);
        }
    };

    enum class ClaimStatus { available, skipped, claimed };

    std::int64_t daysInRow = 0;
    std::vector<RegulardDayReward> dayRewards;
    SpecialReward specialReward;
    ClaimStatus claimStatus = ClaimStatus::available;

    template <class Coder>
    void coding(Coder& c) {
        c("days_in_a_row", daysInRow);
        c("day_rewards", dayRewards);
        c("special_reward", specialReward);
        c("claim_status", claimStatus);
    }
};

constexpr auto codingRawValues(LoginRewardsDTO::ClaimStatus) {
    using S = LoginRewardsDTO::ClaimStatus;
    return platform::rawValues<S>(
        {{S::available, "Available"}, {S::skipped, "Skipped"}, {S::claimed, "Claimed"}});
}

}  // namespace mirevan

#pragma once

#include <Core/JSONValue.h>
#include <Runtime/Error.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mirevan {

// What the bot has earned or unlocked, as one element of the "notifications" array of the
// "personal_bot_stats" event carries it. Read only.
struct LevelUpNotification {
    std::int64_t level = 0;
    std::int64_t nextLevelXp = 0;
};

struct RewardExplainPopup {
    std::string title;
    std::string description;
    std::string iconURL;
    std::string actionTitle;
};

struct CurrencyEarn {
    std::int64_t coinsCount = 0;
    std::int64_t gemsCount = 0;
};

// A personality card granted by a reward, with the cards it may be exchanged for; the card records
// are kept as their JSON text.
struct RewardPersonalityCard {
    std::string selectedCard;
    std::vector<std::string> cards;
};

struct RewardNotificationType {
    struct ExplainPopup {
        RewardExplainPopup popup;
    };
    struct VirtualCurrency {
        CurrencyEarn earn;
        RewardExplainPopup popup;
    };
    struct PersonalityCards {
        RewardPersonalityCard reward;
        std::int64_t level = 0;
    };
    struct SendPhoto {};
    struct Info {};
    struct Background {};
    struct MirevanSkill {};
    struct MirevanTrait {};
    std::variant<ExplainPopup, VirtualCurrency, PersonalityCards, SendPhoto, Info, Background, MirevanSkill,
                 MirevanTrait>
        kind;
};

struct RewardNotification {
    RewardNotificationType type;
    std::string description;
    std::string actionTitle;
    std::optional<std::string> iconURL;
    std::optional<std::string> sysName;
};

// A "type" outside the known ones, with that type.
class BotNotificationDecodeError : public platform::Error {
public:
    enum class Kind { unknownNotificationType, unknownRewardType };
    BotNotificationDecodeError(Kind kind, std::string type);
    Kind kind() const { return kind_; }
    const std::string& type() const { return type_; }

private:
    Kind kind_;
    std::string type_;
};

struct BotNotification {
    std::variant<LevelUpNotification, RewardNotification> value;

    // Throws platform::DecodingError for a missing, null or mistyped required key and
    // BotNotificationDecodeError for an unknown type.
    static BotNotification decode(const platform::JSONValue& element);
};

}  // namespace mirevan

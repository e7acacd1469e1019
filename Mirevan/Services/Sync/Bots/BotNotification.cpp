#include <Mirevan/Services/Sync/Bots/BotNotification.h>

#include <Core/Decoder.h>
#include <Core/JSONDecoder.h>

#include <nlohmann/json.hpp>

#include <charconv>

namespace mirevan {

namespace {

using platform::KeyedDecodingContainer;

RewardExplainPopup decodePopup(const KeyedDecodingContainer& reward) {
    const auto popup = reward.nestedContainer("popup");
    return {popup.decode<std::string>("title"), popup.decode<std::string>("description"),
            popup.decode<std::string>("icon_url"), popup.decode<std::string>("action_title")};
}

// A decimal text with an optional sign; anything else, or a number beyond 64 bits, is 0.
std::int64_t levelFromText(const std::string& text) {
    std::string_view digits = text;
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    std::int64_t level = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    return error == std::errc() && end == digits.data() + digits.size() && !digits.empty() ? level : 0;
}

RewardNotificationType decodeRewardType(const KeyedDecodingContainer& reward) {
    using T = RewardNotificationType;
    const auto type = reward.decode<std::string>("type");
    if (type == "explain_popup") return {T::ExplainPopup{decodePopup(reward)}};
    if (type == "virtual_currency") {
        const auto earn = reward.nestedContainer("currency_earn");
        CurrencyEarn currency{earn.decode<std::int64_t>("coins_count"),
                              earn.decode<std::int64_t>("gems_count")};
        return {T::VirtualCurrency{currency, decodePopup(reward)}};
    }
    if (type == "personality_card") {
        const auto cardReward = reward.nestedContainer("personality_card_reward");
        RewardPersonalityCard card{cardReward.nestedContainer("default_variant").decoder().value().dump(),
                                   {}};
        auto exchanges = cardReward.nestedUnkeyedContainer("possible_exchanges");
        for (const auto& element : exchanges.decoder().value()) card.cards.push_back(element.dump());
        return {T::PersonalityCards{std::move(card), levelFromText(reward.decode<std::string>("levels"))}};
    }
    if (type == "send_photo") return {T::SendPhoto{}};
    if (type == "info") return {T::Info{}};
    if (type == "background") return {T::Background{}};
    if (type == "mirevan_skill") return {T::MirevanSkill{}};
    if (type == "mirevan_trait") return {T::MirevanTrait{}};
    throw BotNotificationDecodeError(BotNotificationDecodeError::Kind::unknownRewardType, type);
}

}  // namespace

BotNotificationDecodeError::BotNotificationDecodeError(Kind kind, std::string type)
    : platform::Error(
          (kind == Kind::unknownNotificationType ? "Unknown notification type: " : "Unknown reward type: ") +
          type),
      kind_(kind),
      type_(std::move(type)) {}

BotNotification BotNotification::decode(const platform::JSONValue& element) {
    const platform::JSONDecodingOptions options;
    const platform::Decoder decoder(element, options);
    const auto container = decoder.container();
    const auto type = container.decode<std::string>("type");
    if (type == "level_up")
        return {LevelUpNotification{container.decode<std::int64_t>("level"),
                                    container.decode<std::int64_t>("next_level_xp")}};
    if (type != "reward")
        throw BotNotificationDecodeError(BotNotificationDecodeError::Kind::unknownNotificationType, type);
    const auto reward = container.nestedContainer("reward");
    RewardNotification notification{decodeRewardType(reward), {}, {}, {}, {}};
    notification.description = reward.decode<std::string>("description");
    notification.actionTitle = reward.decode<std::string>("action_title");
    notification.iconURL = reward.decodeIfPresent<std::string>("icon_url");
    notification.sysName = reward.decodeIfPresent<std::string>("reward_sys_name");
    return {std::move(notification)};
}

}  // namespace mirevan

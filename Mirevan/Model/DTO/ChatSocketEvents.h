#pragma once

#include <Core/Coding.h>

#include <cstdint>

namespace mirevan {

namespace Chat::AdvancedAISocketClient {

// The body of "advanced_ai_messages": how many advanced-AI messages are left. Read only.
struct AvailableMessagesDTO {
    static constexpr std::string_view codingTypeName = "AvailableMessagesDTO";

    std::int64_t availableMessages = 0;

    template <class Coder>
    void coding(Coder& c) {
        c("available_messages", availableMessages);
    }
};

}  // namespace Chat::AdvancedAISocketClient

namespace DiaryUnreadStateRepository {

// The body of "diary_unread_update". Read only.
struct UnreadState {
    static constexpr std::string_view codingTypeName = "UnreadState";

    std::int64_t count = 0;

    template <class Coder>
    void coding(Coder& c) {
        c("unread_diaries", count);
    }
};

}  // namespace DiaryUnreadStateRepository

}  // namespace mirevan

#pragma once

#include <Core/Coding.h>

namespace mirevan {

// Whether the first meeting with the bot is still to be offered. Stored as its raw value; other
// raw values do not decode.
enum class BotMeetingState { undefined = 0, askForMeeting = 1, meetingSkipped = 2, botIsMet = 3 };

constexpr auto codingRawValues(BotMeetingState) {
    return platform::intRawValues<BotMeetingState>({
        {BotMeetingState::undefined, 0},
        {BotMeetingState::askForMeeting, 1},
        {BotMeetingState::meetingSkipped, 2},
        {BotMeetingState::botIsMet, 3},
    });
}

}  // namespace mirevan

#pragma once

#include <MirevanUIKit/HapticEvent.h>

namespace mirevan {

// The voice recorder's touch feedback, each made once on first use.
// Recording starts: a soft impact, silent.
const HapticEvent& voiceRecordingStarted();
// Sliding into or out of the cancel zone: a copy of the selection tick.
const HapticEvent& voiceRecordingCancelling();
// A recording thrown away: the delete sound, no vibration.
const HapticEvent& voiceRecordingDeleted();
// The time limit reached: the success pattern, silent.
const HapticEvent& voiceRecordingLimitReached();

}  // namespace mirevan

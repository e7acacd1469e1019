#pragma once

#include <string_view>

namespace platform {

// Moments of the program's start, for a benchmark that launched it: when the environment variable
// MIREVAN_LAUNCH_MARKS_FD names an open file descriptor (a pipe the launcher reads), each mark's
// name goes there as one line, the first time it is marked; the launcher takes the time as it reads.
// Without the variable nothing is written. Safe from any thread.
void markLaunch(std::string_view name);

}  // namespace platform

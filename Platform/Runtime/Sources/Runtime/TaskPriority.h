#pragma once

namespace platform {

// Carried by tasks and inherited by their children; executors here run all priorities alike.
enum class TaskPriority {
    background = 9,
    utility = 17,
    low = utility,
    medium = 21,
    userInitiated = 25,
    high = userInitiated,
};

}  // namespace platform

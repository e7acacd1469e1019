#pragma once

namespace platform {

// The failure type of publishers and producers that cannot fail: no value of it can be made.
struct Never {
    Never() = delete;
    bool operator==(const Never&) const = default;
};

// The one value of streams that only tell that something happened.
struct Void {
    bool operator==(const Void&) const = default;
};

}  // namespace platform

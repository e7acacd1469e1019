#pragma once

#include <Core/ErrorObject.h>
#include <Core/JSONValue.h>
#include <Reactive/Scheduler.h>
#include <Reactive/SignalProducer.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace mirevan {

// How one upload request of the media upload services ended: the link the server answered, or
// the failure. An answer without a link is a failure too: a message must not go out without its media.
struct QZUploadOutcome {
    std::optional<std::string> link;
    std::optional<platform::ErrorObject> error;

    bool succeeded() const { return link && !link->empty(); }
};

// The retry rule and timing the media upload services share: answers 500 and 504 are retried after
// 1, 2, 4, 8 and 16 seconds; anything else fails at once.
struct QZUploadAttempt {
    static constexpr std::int64_t initialBackoffSeconds = 1;
    static constexpr std::int64_t retryAttempts = 5;

    using LinkSignal = platform::SignalProducer<platform::JSONValue, platform::ErrorObject>;

    // True when the failure carries the answer's HTTP status and it is 500 or 504.
    static bool shouldRetryForError(const std::optional<platform::ErrorObject>& error);

    // Starts the request `makeRequest` builds on the main queue and hands its outcome to `done` on
    // `scheduler`.
    static void run(std::function<LinkSignal()> makeRequest, platform::SchedulerPtr scheduler,
                    std::function<void(QZUploadOutcome)> done);

    // Runs `work` on `scheduler` once `seconds` have passed, timed on the main queue.
    static void after(double seconds, platform::SchedulerPtr scheduler, std::function<void()> work);
};

}  // namespace mirevan

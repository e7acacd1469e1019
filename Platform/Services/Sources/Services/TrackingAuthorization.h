#pragma once

#include <functional>
#include <mutex>

namespace platform::services {

// The app-tracking authorization the platform asks the person for, once. Nobody is asked here: the
// first request turns the status into the answer given with setAnswer (denied unless told
// otherwise), and later requests answer the status as it stands. Answers are delivered on the
// global queue, as the platform does. Safe to call from any thread.
class TrackingAuthorization {
public:
    enum class Status { notDetermined, restricted, denied, authorized };

    static TrackingAuthorization& shared();

    Status status() const;
    void requestAuthorization(std::function<void(Status)> completion);

    // The answer the next undetermined request gets.
    void setAnswer(Status answer);
    int requestCount() const;
    // Back to undetermined, with no request made (tests).
    void reset();

private:
    mutable std::mutex mutex_;
    Status status_ = Status::notDetermined;
    Status answer_ = Status::denied;
    int requests_ = 0;
};

}  // namespace platform::services

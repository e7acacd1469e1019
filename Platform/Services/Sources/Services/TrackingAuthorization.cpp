#include <Services/TrackingAuthorization.h>

#include <Runtime/DispatchQueue.h>

namespace platform::services {

TrackingAuthorization& TrackingAuthorization::shared() {
    static TrackingAuthorization authorization;
    return authorization;
}

TrackingAuthorization::Status TrackingAuthorization::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void TrackingAuthorization::requestAuthorization(std::function<void(Status)> completion) {
    Status answer;
    {
        std::lock_guard lock(mutex_);
        ++requests_;
        if (status_ == Status::notDetermined) status_ = answer_;
        answer = status_;
    }
    if (!completion) return;
    DispatchQueue::global()->async([completion = std::move(completion), answer] { completion(answer); });
}

void TrackingAuthorization::setAnswer(Status answer) {
    std::lock_guard lock(mutex_);
    answer_ = answer;
}

int TrackingAuthorization::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void TrackingAuthorization::reset() {
    std::lock_guard lock(mutex_);
    status_ = Status::notDetermined;
    requests_ = 0;
}

}  // namespace platform::services

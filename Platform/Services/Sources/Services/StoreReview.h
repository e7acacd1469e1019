#pragma once

#include <atomic>

namespace platform::ui {
class UIWindowScene;
}

namespace platform::services {

// The system's app-review prompt. Whether and when it shows is the system's choice, so nothing is
// drawn here: each request is counted, with the scene it was asked in, for the log and for tests.
class StoreReviewController {
public:
    static StoreReviewController& shared();

    void requestReview(ui::UIWindowScene& scene);

    int requestCount() const { return requests_.load(); }
    // The scene of the last request; none before the first.
    const ui::UIWindowScene* lastScene() const { return lastScene_.load(); }
    // No requests made (tests).
    void reset();

private:
    std::atomic<int> requests_ = 0;
    std::atomic<const ui::UIWindowScene*> lastScene_ = nullptr;
};

}  // namespace platform::services

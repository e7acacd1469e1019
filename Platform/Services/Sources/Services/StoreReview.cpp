#include <Services/StoreReview.h>

namespace platform::services {

StoreReviewController& StoreReviewController::shared() {
    static StoreReviewController controller;
    return controller;
}

void StoreReviewController::requestReview(ui::UIWindowScene& scene) {
    lastScene_ = &scene;
    ++requests_;
}

void StoreReviewController::reset() {
    requests_ = 0;
    lastScene_ = nullptr;
}

}  // namespace platform::services

#include <Mirevan/Services/Session/NativeFeedbackPrompt.h>

#include <Mirevan/Services/Session/QZSettingsService.h>
#include <Mirevan/Utilities/Categories/ApplicationExtras.h>

#include <Services/StoreReview.h>
#include <UI/Kit/UIApplication.h>
#include <UI/Kit/UIWindowScene.h>

namespace mirevan {

void requestReviewInCurrentScene() {
    for (const auto& scene : platform::ui::UIApplication::shared().connectedScenes()) {
        if (auto windowScene = std::dynamic_pointer_cast<platform::ui::UIWindowScene>(scene)) {
            platform::services::StoreReviewController::shared().requestReview(*windowScene);
            return;
        }
    }
}

void showNativeFeedbackAlert(QZSettingsService& settings) {
    if (settings.hasUserGoneToAppstoreForReview()) return;
    resignFirstResponder(platform::ui::UIApplication::shared());
    requestReviewInCurrentScene();
    settings.setHasUserGoneToAppstoreForReview(true);
}

}  // namespace mirevan

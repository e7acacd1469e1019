#pragma once

namespace mirevan {

class QZSettingsService;

// Asks for the system's review prompt in the current window scene (the first connected one);
// nothing happens without one.
void requestReviewInCurrentScene();

// Asks for the review prompt at most once per installation: not at all once the settings say the
// user has gone to the store for a review; otherwise the keyboard is put away, the prompt asked for
// and the settings record it. Main thread.
void showNativeFeedbackAlert(QZSettingsService& settings);

}  // namespace mirevan

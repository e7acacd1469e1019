#pragma once

namespace mirevan {

// From now on the system font, in every weight and slant, is drawn in the app's own face: the
// platform's "System" family becomes the family of the app's regular face, whose medium face is
// registered beside it for heavier requests. Installed once per process; later calls do nothing.
// Main thread, at start-up.
void overrideInitialize();

}  // namespace mirevan

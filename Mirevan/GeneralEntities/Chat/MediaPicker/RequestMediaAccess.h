#pragma once

#include <Reactive/Never.h>
#include <Reactive/SignalProducer.h>

#include <variant>

namespace mirevan {

// Settles the photo library's and the camera's permissions before the gallery opens: asks for
// each whose status is not yet decided (both when `force` is set), the photo library first, the
// camera once that is answered. Sends no value and never fails; completes on main once the camera
// is settled. Statuses are read now, the questions asked when it starts; an answer that comes after
// it was disposed is dropped.
platform::SignalProducer<std::monostate, platform::Never> requestMediaAccess(bool force = false);

}  // namespace mirevan

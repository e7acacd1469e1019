#pragma once

#include <Reactive/AnyCancellable.h>
#include <Reactive/ObservableObject.h>

#include <memory>

namespace mirevan {

// Makes `object` announce a change whenever `source` does, while it exists (it is held weakly);
// cancelling the returned cancellable ends the relay. Delivered on the thread of the source's signal.
platform::AnyCancellable relayObjectWillChange(const std::shared_ptr<platform::ObservableObject>& object,
                                               const platform::ObservableObject& source);

}  // namespace mirevan

#include <Utilities/RelayObjectWillChange.h>

#include <Reactive/Sink.h>
#include <Runtime/Guard.h>

namespace mirevan {

platform::AnyCancellable relayObjectWillChange(const std::shared_ptr<platform::ObservableObject>& object,
                                               const platform::ObservableObject& source) {
    return source.objectWillChange |
           platform::sink(platform::guard(
               std::weak_ptr<platform::ObservableObject>(object),
               [](platform::ObservableObject& relay, platform::Void) { relay.objectWillChange.send(); }));
}

}  // namespace mirevan

#include <Utilities/RelayObjectWillChange.h>

#include <Reactive/Sink.h>

namespace mirevan {

platform::AnyCancellable relayObjectWillChange(const std::shared_ptr<platform::ObservableObject>& object,
                                               const platform::ObservableObject& source) {
    std::weak_ptr<platform::ObservableObject> weak = object;
    return source.objectWillChange | platform::sink([weak](platform::Void) {
               if (auto strong = weak.lock()) strong->objectWillChange.send();
           });
}

}  // namespace mirevan

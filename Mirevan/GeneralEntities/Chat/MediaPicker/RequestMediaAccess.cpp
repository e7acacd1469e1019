#include <Mirevan/GeneralEntities/Chat/MediaPicker/RequestMediaAccess.h>

#include <Media/MediaAccess.h>
#include <Reactive/Scheduler.h>

namespace mirevan {

using platform::media::MediaAccess;
using platform::media::MediaAccessKind;
using platform::media::MediaAccessStatus;

platform::SignalProducer<std::monostate, platform::Never> requestMediaAccess(bool force) {
    const bool askLibrary =
        force || MediaAccess::status(MediaAccessKind::photoLibrary) == MediaAccessStatus::notDetermined;
    const bool askCamera =
        force || MediaAccess::status(MediaAccessKind::camera) == MediaAccessStatus::notDetermined;
    using Operation = platform::SignalProducer<std::monostate, platform::Never>;
    return Operation([askLibrary, askCamera](platform::Observer<std::monostate, platform::Never> observer,
                                             platform::Lifetime lifetime) {
               const std::function<void()> cameraStep = [observer, lifetime, askCamera] {
                   if (!askCamera) return observer.sendCompleted();
                   MediaAccess::request(MediaAccessKind::camera, [observer, lifetime](MediaAccessStatus) {
                       if (!lifetime.hasEnded()) observer.sendCompleted();
                   });
               };
               if (!askLibrary) return cameraStep();
               MediaAccess::request(MediaAccessKind::photoLibrary, [cameraStep, lifetime](MediaAccessStatus) {
                   if (!lifetime.hasEnded()) cameraStep();
               });
           })
        .observeOn(platform::Scheduler::main());
}

}  // namespace mirevan

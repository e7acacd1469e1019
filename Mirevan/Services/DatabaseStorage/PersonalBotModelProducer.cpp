#include <Mirevan/Services/DatabaseStorage/PersonalBotModelProducer.h>

#include <Mirevan/Services/DatabaseStorage/DatabaseInstanceCategories.h>
#include <Mirevan/Services/DatabaseStorage/QZPrivateThreadScheduler.h>

namespace mirevan {

platform::SignalProducer<platform::Void, platform::Never> databaseChanges() {
    using Observer = platform::Observer<platform::Void, platform::Never>;
    return platform::SignalProducer<platform::Void, platform::Never>(
        [](Observer observer, platform::Lifetime lifetime) {
            // The observation keeps the private thread's database instance open while it lasts: an
            // instance observes nothing once it is gone.
            lifetime += qz_addNotificationBlock([observer] { observer.send(platform::Void{}); },
                                                QZPrivateThreadScheduler::defaultScheduler());
        });
}

}  // namespace mirevan

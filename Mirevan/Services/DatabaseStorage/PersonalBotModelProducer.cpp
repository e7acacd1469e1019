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

platform::SignalProducer<platform::Void, platform::Never> databaseChangeSignal(
    std::optional<std::string> schedulerSuffix) {
    const platform::SchedulerPtr scheduler =
        schedulerSuffix ? std::make_shared<QZPrivateThreadScheduler>(*schedulerSuffix)
                        : QZPrivateThreadScheduler::defaultScheduler();
    return qz_changesSignalOnScheduler(scheduler);
}

}  // namespace mirevan

#include <Mirevan/Utilities/PersonalBotModelProducer.h>

#include <Mirevan/Services/DatabaseStorage/QZPrivateThreadScheduler.h>

#include <ObjectStore/DatabaseInstance.h>

#include <optional>

namespace mirevan {

platform::SignalProducer<platform::Void, platform::Never> databaseChanges() {
    using Observer = platform::Observer<platform::Void, platform::Never>;
    return platform::SignalProducer<platform::Void, platform::Never>([](Observer observer, platform::Lifetime lifetime) {
        // The database instance and its observation belong to the private thread: made there, ended
        // there. Both steps run in order on that thread, so an end always follows the start.
        const auto scheduler = QZPrivateThreadScheduler::defaultScheduler();
        auto token = std::make_shared<std::optional<platform::db::NotificationToken>>();
        scheduler->schedule([observer, lifetime, token] {
            if (lifetime.hasEnded()) return;
            token->emplace(platform::db::DatabaseInstance::defaultInstance()->observe(
                [observer] { observer.send(platform::Void{}); }));
        });
        lifetime.observeEnded([scheduler, token] { scheduler->schedule([token] { token->reset(); }); });
    });
}

}  // namespace mirevan

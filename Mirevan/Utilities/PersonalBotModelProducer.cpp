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
        // The observation holds its instance only weakly, so the instance is kept with it.
        struct Observation {
            std::shared_ptr<platform::db::DatabaseInstance> database;
            platform::db::NotificationToken token;
        };
        auto observation = std::make_shared<std::optional<Observation>>();
        scheduler->schedule([observer, lifetime, observation] {
            if (lifetime.hasEnded()) return;
            auto database = platform::db::DatabaseInstance::defaultInstance();
            auto token = database->observe([observer] { observer.send(platform::Void{}); });
            observation->emplace(Observation{std::move(database), std::move(token)});
        });
        lifetime.observeEnded([scheduler, observation] { scheduler->schedule([observation] { observation->reset(); }); });
    });
}

}  // namespace mirevan

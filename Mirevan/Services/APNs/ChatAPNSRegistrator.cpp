#include <Mirevan/Services/APNs/ChatAPNSRegistrator.h>

#include <Mirevan/Model/Entities/QZMessageEntity.h>
#include <Mirevan/Services/APNs/APNService.h>
#include <Mirevan/Services/DatabaseStorage/PersonalBotModelProducer.h>

#include <ObjectStore/DatabaseInstance.h>
#include <Reactive/AnyCancellable.h>
#include <Reactive/CompositeDisposable.h>
#include <Reactive/MapOperators.h>
#include <Reactive/Scheduler.h>
#include <Reactive/Sink.h>
#include <Runtime/Guard.h>

namespace mirevan::Chat {

namespace {

// Which of the two conditions has held at least once; read and written on the main thread.
struct Conditions {
    bool shown = false;
    bool wroteMessage = false;
    bool asked = false;
};

}  // namespace

APNSRegistrator::APNSRegistrator(std::shared_ptr<APNService> apnsService)
    : apnsService_(std::move(apnsService)) {}

APNSRegistrator::~APNSRegistrator() {
    if (observing) observing->dispose();
}

platform::DisposablePtr APNSRegistrator::observe(platform::AnyPublisher<bool> visible) {
    auto conditions = std::make_shared<Conditions>();
    auto observation = platform::CompositeDisposable::make();
    auto askOnce = platform::guard(weak_from_this(), [conditions, observation](APNSRegistrator& self) {
        if (conditions->asked || !conditions->shown || !conditions->wroteMessage) return;
        conditions->asked = true;
        observation->dispose();
        self.apnsService_->registerForRemoteNotifications();
    });

    auto shown = std::make_shared<platform::AnyCancellable>(
        visible | platform::filter([](bool isVisible) { return isVisible; }) |
        platform::sink([conditions, askOnce](bool) {
            conditions->shown = true;
            askOnce();
        }));
    observation->add(platform::AnyDisposable::make([shown] { shown->cancel(); }));

    // Counted on the store's private thread, where the change notifications arrive (the first count
    // on the calling thread).
    // Once at the start, then after every change of the store.
    auto changes = platform::SignalProducer<platform::Void, platform::Never>::value(platform::Void{})
                       .then(databaseChanges());
    observation->add(changes
                         .map([](const platform::Void&) {
                             auto database = platform::db::DatabaseInstance::defaultInstance();
                             database->refresh();
                             return database->objects<QZMessageEntity>()
                                 .where("authorship = %@", QZMessageEntity::authorshipOwn)
                                 .count();
                         })
                         .filter([](std::size_t own) { return own > 0; })
                         .take(1)
                         .observeOn(platform::Scheduler::main())
                         .startWithValues([conditions, askOnce](std::size_t) {
                             conditions->wroteMessage = true;
                             askOnce();
                         }));
    return observation;
}

}  // namespace mirevan::Chat

#include <Mirevan/GeneralEntities/Session/SessionInteractor.h>

#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Model/Entities/QZChatEntity.h>
#include <Mirevan/Services/DatabaseStorage/DatabaseStorage.h>

#include <Reactive/CompositeDisposable.h>

namespace mirevan {

namespace {

class BotIDBuilder final : public Database::EntityMapper<QZBotEntity, std::string> {
public:
    std::optional<std::string> map(const QZBotEntity& entity) const override { return entity.id; }
};

class ChatIDBuilder final : public Database::EntityMapper<QZChatEntity, std::string> {
public:
    std::optional<std::string> map(const QZChatEntity& entity) const override { return entity.id; }
};

// The first id of an observation's current list; none for an empty list.
template <class Event>
std::optional<std::string> firstId(const Event& event) {
    for (const auto& id : items(event))
        if (id && !id->empty()) return id;
    return std::nullopt;
}

// The latest id of each stream. Both observations deliver on the storage's one worker thread.
struct LatestIds {
    std::optional<std::string> botId;
    std::optional<std::string> chatId;
};

}  // namespace

SessionInteractor::SessionInteractor(std::shared_ptr<Database::Storage> databaseStorage, std::string userId)
    : databaseStorage_(std::move(databaseStorage)), userId_(std::move(userId)) {}

platform::AnyPublisher<MainSceneModel> SessionInteractor::mainSceneModel() const {
    using Effect = Publishers::SideEffect<MainSceneModel, platform::Never>;
    return Effect::erasedPublisher(
        [storage = databaseStorage_, userId = userId_](Effect::Observer observer,
                                                       std::shared_ptr<Effect::Lifetime> lifetime) {
            auto latest = std::make_shared<LatestIds>();
            auto deliver = [observer, latest, userId] {
                if (latest->botId && latest->chatId)
                    observer.sendNext({userId, *latest->botId, *latest->chatId});
            };
            auto observations = platform::CompositeDisposable::make();
            observations->add(storage->observeAll(std::make_shared<BotIDBuilder>())
                                  .startWithValues([latest, deliver](auto event) {
                                      if (auto id = firstId(event)) {
                                          latest->botId = std::move(id);
                                          deliver();
                                      }
                                  }));
            observations->add(storage->observeAll(std::make_shared<ChatIDBuilder>())
                                  .startWithValues([latest, deliver](auto event) {
                                      if (auto id = firstId(event)) {
                                          latest->chatId = std::move(id);
                                          deliver();
                                      }
                                  }));
            lifetime->setOnCancel([observations] { observations->dispose(); });
        });
}

}  // namespace mirevan

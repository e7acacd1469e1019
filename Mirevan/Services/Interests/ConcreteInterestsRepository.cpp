#include <Mirevan/Services/Interests/ConcreteInterestsRepository.h>

#include <Mirevan/Model/DTO/UserInterestsDTO.h>
#include <Mirevan/Networking/NetworkLoader/NetworkLoader.h>

#include <KeyValueStorage/PersonalDefaultsStorage.h>
#include <Utilities/SideEffectPublisher.h>

#include <algorithm>
#include <map>

namespace mirevan {
namespace {

using CachedInterests = std::optional<UserInterestsDTO>;

PersonalDefaultsStorage::KeyWrapper<CachedInterests>& cachedInterests(PersonalDefaultsStorage& storage) {
    return storage.entry<CachedInterests>(PersonalDefaultsStorage::Keys::interests, std::nullopt);
}

std::vector<UserInterest> userInterests(const UserInterestsDTO& dto) {
    std::vector<UserInterest> interests;
    interests.reserve(dto.interests.size());
    for (const auto& item : dto.interests) {
        std::optional<platform::URL> imageURL;
        if (item.imageURL) imageURL = platform::URL::parse(*item.imageURL);
        interests.push_back({item.id, item.name, std::move(imageURL), item.chosen});
    }
    return interests;
}

}  // namespace

ConcreteInterestsRepository::ConcreteInterestsRepository(
    std::shared_ptr<NetworkLoader> networkLoader, std::shared_ptr<PersonalDefaultsStorage> personalStorage)
    : networkLoader_(std::move(networkLoader)), personalStorage_(std::move(personalStorage)) {}

InterestsRepository::InterestsPublisher ConcreteInterestsRepository::interests() {
    using Effect = Publishers::SideEffect<std::vector<UserInterest>, std::exception_ptr>;
    auto load = networkLoader_->load<UserInterestsDTO>(
        [](QZHTTPClient& client) { return client.getUserInterests(); },
        [](const QZHTTPResult& answer) { return NetworkParser::parseJSON<UserInterestsDTO>(answer); });
    const CachedInterests cached = cachedInterests(*personalStorage_).value();
    auto storage = personalStorage_;
    return Effect::erasedPublisher([load, cached, storage](Effect::Observer observer,
                                                           std::shared_ptr<Effect::Lifetime> lifetime) {
        auto deliver = [storage, observer](const UserInterestsDTO& dto) {
            cachedInterests(*storage).set(dto);
            observer.sendNext(userInterests(dto));
        };
        if (cached) deliver(*cached);
        auto running = load.start([deliver,
                                   observer](platform::Event<UserInterestsDTO, std::exception_ptr> event) {
            if (event.isValue())
                deliver(event.get());
            else if (event.kind() == platform::Event<UserInterestsDTO, std::exception_ptr>::Kind::failed)
                observer.sendError(event.error());
            else if (event.kind() == platform::Event<UserInterestsDTO, std::exception_ptr>::Kind::completed)
                observer.sendCompleted();
        });
        lifetime->setOnCancel([running] { running->dispose(); });
    });
}

InterestsRepository::UpdatePublisher ConcreteInterestsRepository::updateInterests(
    std::vector<std::string> chosenIds) {
    using Effect = Publishers::SideEffect<platform::Never, std::exception_ptr>;
    const std::map<std::string, std::vector<std::string>> body{{"interests", chosenIds}};
    auto send = networkLoader_->sendJSONData(
        body,
        [](QZHTTPClient& client, const platform::Data& json) { return client.updateUserInterests(json); },
        [](const QZHTTPResult& answer) { NetworkParser::parseOK(answer); });
    auto storage = personalStorage_;
    return Effect::erasedPublisher([send, storage, chosenIds](Effect::Observer observer,
                                                              std::shared_ptr<Effect::Lifetime> lifetime) {
        auto running = send.start([storage, chosenIds,
                                   observer](platform::Event<platform::Void, std::exception_ptr> event) {
            using Kind = platform::Event<platform::Void, std::exception_ptr>::Kind;
            if (event.kind() == Kind::failed) return observer.sendError(event.error());
            if (event.kind() != Kind::completed) return;
            auto& cache = cachedInterests(*storage);
            if (auto dto = cache.value()) {
                for (auto& item : dto->interests)
                    item.chosen = std::find(chosenIds.begin(), chosenIds.end(), item.id) != chosenIds.end();
                cache.set(std::move(dto));
            }
            observer.sendCompleted();
        });
        lifetime->setOnCancel([running] { running->dispose(); });
    });
}

}  // namespace mirevan

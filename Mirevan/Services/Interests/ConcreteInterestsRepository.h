#pragma once

#include <Mirevan/Services/Interests/InterestsRepository.h>

#include <memory>

namespace mirevan {

class NetworkLoader;
class PersonalDefaultsStorage;

// Interests from "user_interests": the list cached in the personal defaults ("interests") first,
// when there is one, then the server's. Every list emitted is cached again; a successful update
// marks the cached items the user chose. Both publishers deliver on the main thread.
class ConcreteInterestsRepository final : public InterestsRepository {
public:
    ConcreteInterestsRepository(std::shared_ptr<NetworkLoader> networkLoader,
                                std::shared_ptr<PersonalDefaultsStorage> personalStorage);

    InterestsPublisher interests() override;
    UpdatePublisher updateInterests(std::vector<std::string> chosenIds) override;

private:
    std::shared_ptr<NetworkLoader> networkLoader_;
    std::shared_ptr<PersonalDefaultsStorage> personalStorage_;
};

}  // namespace mirevan

#pragma once

#include <Mirevan/GeneralEntities/Flows/MainSceneModel.h>

#include <Reactive/AnyPublisher.h>

#include <memory>
#include <string>

namespace mirevan::Database {
class Storage;
}

namespace mirevan {

// The main scene model from the stored bot and chat.
class SessionInteractor {
public:
    SessionInteractor(std::shared_ptr<Database::Storage> databaseStorage, std::string userId);

    // Cold: nothing until a bot and a chat are stored, then a model for every change of either.
    platform::AnyPublisher<MainSceneModel> mainSceneModel() const;

private:
    std::shared_ptr<Database::Storage> databaseStorage_;
    std::string userId_;
};

}  // namespace mirevan

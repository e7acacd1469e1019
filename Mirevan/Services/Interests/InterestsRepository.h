#pragma once

#include <Mirevan/Services/Interests/UserInterest.h>

#include <Reactive/AnyPublisher.h>
#include <Reactive/Never.h>

#include <exception>
#include <string>
#include <vector>

namespace mirevan {

// The user's interests for the interests screen, and the user's choice sent back.
class InterestsRepository {
public:
    using InterestsPublisher = platform::AnyPublisher<std::vector<UserInterest>, std::exception_ptr>;
    using UpdatePublisher = platform::AnyPublisher<platform::Never, std::exception_ptr>;

    virtual ~InterestsRepository() = default;

    // Each emission is a whole list; the last known one may come before the server's.
    virtual InterestsPublisher interests() = 0;
    // Finishes when the server took the whole choice (`chosenIds` in the user's order).
    virtual UpdatePublisher updateInterests(std::vector<std::string> chosenIds) = 0;

    // The names the interests screen's interactor calls them by.
    InterestsPublisher loadInterests() { return interests(); }
    UpdatePublisher saveInterests(std::vector<std::string> chosenIds) {
        return updateInterests(std::move(chosenIds));
    }
};

}  // namespace mirevan

#pragma once

#include <memory>

namespace mirevan {

class MainSceneCoordinator;

// How a hosted screen reaches the main scene: a weak way to the coordinator. Each screen adds the
// operations it asks of the main scene as its own operations over `coordinator()`.
class MainSceneRouting {
public:
    virtual ~MainSceneRouting() = default;
    // None once the main scene is gone.
    virtual std::shared_ptr<MainSceneCoordinator> coordinator() const = 0;
};

}  // namespace mirevan

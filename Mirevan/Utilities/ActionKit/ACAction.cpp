#include <Mirevan/Utilities/ActionKit/ACAction.h>

namespace mirevan {

const std::shared_ptr<ACAction>& ACAction::shared() {
    static const auto action = std::make_shared<ACAction>();
    return action;
}

void sendAction() {
    ACAction::shared();
}

}  // namespace mirevan

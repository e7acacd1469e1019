#pragma once

#include <Reactive/Cancellable.h>
#include <Reactive/Demand.h>

namespace platform {

// The link between one publisher and one subscriber. The subscriber asks for values with request();
// cancel() stops the upstream work and releases what the chain holds.
class Subscription : public Cancellable {
public:
    virtual void request(Demand demand) = 0;
};

}  // namespace platform

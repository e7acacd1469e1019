#pragma once

#include <Core/UUID.h>

#include <memory>

namespace mirevan {

// An action a cell can run, identified by a random UUID: two actions are equal when their UUIDs are.
class ACAction {
public:
    ACAction() = default;

    // The one shared action, created on first use.
    static const std::shared_ptr<ACAction>& shared();

    const platform::UUID& hash() const { return hash_; }

    friend bool operator==(const ACAction& a, const ACAction& b) { return a.hash_ == b.hash_; }

private:
    platform::UUID hash_;
};

class ACActionCell;

// Told when a cell ran its action.
class ACActionDelegate {
public:
    virtual ~ACActionDelegate() = default;
    virtual void didRun(const ACAction& action, ACActionCell& cell) = 0;
};

// A cell that carries an action and can run it.
class ACActionCell {
public:
    virtual ~ACActionCell() = default;
    virtual std::shared_ptr<ACAction> action() const = 0;
    virtual void run() = 0;
};

// The table cell class's sendAction: makes sure the shared action exists, nothing else.
void sendAction();

}  // namespace mirevan

#pragma once

#include <Core/URL.h>

#include <functional>
#include <vector>

namespace platform::ui {

// What a view does with an address the user opens (a tapped link in a text): the environment's
// action decides. Its handler says whether it dealt with the address; the system opens what is left.
struct OpenURLAction {
    enum class Result { handled, discarded, systemAction };

    OpenURLAction() = default;
    explicit OpenURLAction(std::function<Result(const URL&)> handler) : handler_(std::move(handler)) {}

    // Runs the handler; an address it hands back to the system (or any, without a handler) goes to
    // the system opener.
    Result operator()(const URL& url) const;

private:
    std::function<Result(const URL&)> handler_;
};

struct OpenURLActionKey {
    using Value = OpenURLAction;
    static Value defaultValue() { return {}; }
};

// The system's own opening of addresses (the outside browser). Nothing leaves the process: each
// address is recorded in order, so tests see what would have opened. Main thread only.
class SystemURLOpener {
public:
    static SystemURLOpener& shared();
    void open(const URL& url) { opened_.push_back(url); }
    const std::vector<URL>& openedURLs() const { return opened_; }
    void clear() { opened_.clear(); }

private:
    std::vector<URL> opened_;
};

}  // namespace platform::ui
